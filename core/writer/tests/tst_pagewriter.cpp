/*
 * Tests the writers through their public functions, under Qt Test, which runs each private slot
 * and gives a slot the rows of its _data twin one by one. sv and qb carry bytes between Qt's
 * arrays and the writer's strings. The page tests share the JSON built by exerciseText, and some
 * of them kTemplate. They compare a page's policy with content_policy's own result, while
 * contentPolicy checks that function against a fixed text. The archives are taken apart by
 * read_zip, which borrows only crc32 from the writer.
 */
#include "model/exerciseloader.h"
#include "model/textcodec.h"
#include "writer/html.h"
#include "writer/packagewriter.h"
#include "writer/pagemarkup.h"
#include "writer/pagewriter.h"
#include "writer/sha256.h"
#include "writer/zipwriter.h"

#include <QTest>

#include <cstdint>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

// The page's and the package's writer: the hash and the zip against known values and a reader
// of our own, the page's steps over tables of cases.
class TestPageWriter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its table by the name plus "_data", so both must be renamed
    // together. Inside the class these names hide the writer's functions, hence the writer:: in
    // the bodies.
    void sha256_data();
    void sha256();
    void base64_data();
    void base64();
    void crc32_data();
    void crc32();
    void escaped_data();
    void escaped();
    void fill_data();
    void fill();
    void svgText_data();
    void svgText();
    void pictureSymbol_data();
    void pictureSymbol();
    void contentPolicy();
    void page();
    void hostileExercise();
    void markup();
    void carriedPictures();
    void pageRefused_data();
    void pageRefused();
    void zipStructure();
    void package();
};

namespace {

// A view, not a copy: the array must outlive it. That matters for PageParts, whose views are read
// only when write_page runs. The explicit size keeps zero bytes inside the data.
std::string_view sv(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

// Copies, so the result may outlive the text; the explicit size keeps embedded zero bytes.
QByteArray qb(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Reads a little-endian number of at most 4 bytes, from its last byte down: 50 4b 05 06 gives
// 0x06054b50. The caller keeps the range inside the array. The cast stops a byte above 0x7f from
// being extended with sign bits.
std::uint32_t le(const QByteArray &bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

struct ZipEntry {
    QByteArray name;
    QByteArray bytes;
};

// The entries of a zip of stored entries, read from its central directory as readers do, each
// checked against its local header; fails the test on anything amiss.
QList<ZipEntry> read_zip(const QByteArray &zip)
{
    // An empty list stands for failure, so callers must compare the number of entries before they
    // index into it.
    QList<ZipEntry> entries;
    // The end record takes 22 bytes when the archive has no comment, so it must start exactly
    // there. A shorter input gives a negative position, which is tested before anything is read.
    const qsizetype end = zip.size() - 22;
    if (end < 0 || le(zip, end, 4) != 0x06054b50) {
        qWarning("no end record where a zip without comment has it");
        return {};
    }
    // In the end record the number of entries is at 10, the directory's size at 12 and its offset
    // at 16.
    const std::uint32_t count = le(zip, end + 10, 2);
    auto at = qsizetype(le(zip, end + 16, 4));
    // Start plus size must land on the end record, so a gap or a wrong offset is caught before the
    // entries are read.
    if (at + qsizetype(le(zip, end + 12, 4)) != end) {
        qWarning("the central directory does not end where the end record starts");
        return {};
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each directory entry opens with its signature. Method 0 means stored, so the bytes can
        // be compared without unpacking.
        if (le(zip, at, 4) != 0x02014b50 || le(zip, at + 10, 2) != 0) // stored
            return {};
        const std::uint32_t crc = le(zip, at + 16, 4);
        // The uncompressed size, which for a stored entry is also the number of bytes in the
        // archive.
        const std::uint32_t size = le(zip, at + 24, 4);
        const std::uint32_t nameSize = le(zip, at + 28, 2);
        // The lengths of the entry's extra field and comment, needed only to step over them.
        const std::uint32_t extra = le(zip, at + 30, 2) + le(zip, at + 32, 2);
        // Counted from the start of the archive.
        const auto local = qsizetype(le(zip, at + 42, 4));
        const QByteArray name = zip.mid(at + 46, nameSize);
        // The CRC must already be in the local header: an archive that left it zero there and
        // wrote it after the data would fail here.
        if (le(zip, local, 4) != 0x04034b50 || le(zip, local + 14, 4) != crc
            || zip.mid(local + 30, nameSize) != name) {
            qWarning("the local header of %s differs from its directory entry", name.constData());
            return {};
        }
        // The data follows the 30 fixed bytes, the name and the local extra field. That field's
        // length is taken from the local header, as it may differ from the directory's.
        const QByteArray bytes = zip.mid(local + 30 + nameSize + le(zip, local + 28, 2), size);
        // The writer's own function is used here, but the crc32 test holds it to known values.
        if (writer::crc32(sv(bytes)) != crc)
            return {};
        entries.append({name, bytes});
        // 46 is the fixed part of a directory entry; the sum is where the next one starts.
        at += 46 + nameSize + extra;
    }
    return entries;
}

// The policy must stay first: page() reads it from byte 52, the length of the text before @CSP@.
// Of the two script elements only the last counts for the policy, because the first is JSON data
// with attributes of its own.
const char *const kTemplate =
    R"x(<meta http-equiv="Content-Security-Policy" content="@CSP@">)x"
    "<title>@TITLE@</title><style>@STYLE@</style>"
    R"x(<meta name="description" content="@DESCRIPTION@">)x"
    R"x(<script type="application/json" id="exercise">@EXERCISE@</script>)x"
    "<svg>@PICTURES@</svg><script>@CORE@</script>";

// A small exercise the loader accepts, titled TITLE, listing PICTURES (a JSON array): the first
// one is its diagram and its arrow's two directions, and FILES, when given, its pictureFiles.
QByteArray exerciseText(const QByteArray &title, const QByteArray &pictures,
                        const QByteArray &files = {})
{
    // Cuts at the first comma and drops the brackets but keeps the quotes, so ["a.svg", "c.svg"]
    // gives "a.svg" as a complete JSON string. A file name with a comma or a bracket would be cut
    // wrongly.
    const QByteArray first = pictures.split(',').first().replace('[', "").replace(']', "");
    // The order of the elements matters: their places, 0 for "p" to 8 for "m", become the ids e0
    // to e8 and the z-indexes that markup() expects. The tests also look for these texts
    // literally, so rewording one means changing them too.
    QByteArray text =
        R"({"format": 1, "title": @T, "window": {"width": 200, "height": 100, "background": "#FFFFFF"},
"font": {"family": "Sans \"A\" </style>", "size": 9, "lineHeight": 15}, "lineWidth": 2,
"instructions": {"title": "Consignes <1>", "lines": ["Un & deux", "trois"]},
"pictures": @P,
"elements": [
 {"name": "p", "kind": "picture", "rect": [0, 0, 10, 10], "picture": @F},
 {"name": "level", "kind": "line", "from": [5, 1], "to": [1, 1]},
 {"name": "slanted", "kind": "line", "from": [0, 0], "to": [3, 4]},
 {"name": "a", "kind": "arrow", "rect": [20, 0, 10, 12], "spokenName": "Flèche"},
 {"name": "t", "kind": "label", "rect": [40, 0], "text": "<b>&", "fontSize": 8.5},
 {"name": "b", "kind": "answerBox", "rect": [40, 20, 50, 20], "spokenName": "Case 1"},
 {"name": "c", "kind": "label", "rect": [0, 60, 100, 20], "role": "pointsCaption",
  "colour": "#b00020", "background": "#FFFFFF"},
 {"name": "f", "kind": "button", "rect": [100, 60, 50, 20], "text": "Fini", "spokenName": "Fini",
  "role": "finishButton"},
 {"name": "m", "kind": "label", "rect": [0, 80, 100, 20], "role": "markCaption"}],
"boxes": [{"element": "b", "full": ["x"], "half": []}],
"arrows": [{"element": "a", "directions": [
  {"keyword": "n", "picture": @F, "description": "vers le haut"},
  {"keyword": "s", "picture": @F, "description": "vers le bas"}],
 "initial": "s", "scoring": "n"}],
"marking": {"scale": 2, "outOf": 10, "highlight": "#C0FFC0",
 "pointsCaption": "{points} sur {scale}", "markCaption": "{mark} / {outOf}"},
"tabOrder": ["b", "f", "a"]@X})"_ba;
    // Each replace changes every occurrence, which matters for @F, used three times. The title
    // goes in first, so a title holding "@P" or "@F" would be altered by the next steps.
    text.replace("@T", title).replace("@P", pictures).replace("@F", first);
    // The comma comes with the optional part, so the JSON stays valid without it. Being last, the
    // files' own text goes through no other replacement.
    return text.replace("@X", files.isEmpty() ? ""_ba : ", \"pictureFiles\": " + files);
}

} // namespace

// The digests are in lower-case hexadecimal, the form toHex gives.
void TestPageWriter::sha256_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("empty") << QByteArray()
                           << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_ba;
    QTest::newRow("abc") << "abc"_ba
                         << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_ba;
    // These 56 bytes leave no room for the padding in their first block.
    QTest::newRow("two blocks")
        << "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"_ba
        << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"_ba;
    // 55 bytes, the end marker's byte and the 8 bytes of the length make exactly 64, one block.
    QTest::newRow("55 bytes, the length still fits")
        << QByteArray(55, 'a')
        << "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"_ba;
    // One byte more makes 65, so the padding runs into a second block.
    QTest::newRow("56 bytes, the length in a block of its own")
        << QByteArray(56, 'a')
        << "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"_ba;
    // The data fills its block, and the padding makes up a whole second one.
    QTest::newRow("one whole block")
        << QByteArray(64, 'a')
        << "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"_ba;
    // 1000000 is 15625 times 64: a long run of full blocks, then a block of padding alone.
    QTest::newRow("a million a") << QByteArray(
        1000000, 'a') << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"_ba;
}

void TestPageWriter::sha256()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, digest);
    const auto ours = writer::sha256(sv(bytes));
    // The digest is raw bytes, possibly with zeros among them, so its length is given.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(ours.data()), 32).toHex(), digest);
}

// The rows cover each remainder of a division by three: one byte left over gives two "=", two give
// one, and none gives no padding.
void TestPageWriter::base64_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");
    // RFC 4648's own examples.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("f") << "f"_ba
                       << "Zg=="_ba;
    QTest::newRow("fo") << "fo"_ba
                        << "Zm8="_ba;
    QTest::newRow("foo") << "foo"_ba
                         << "Zm9v"_ba;
    QTest::newRow("foob") << "foob"_ba
                          << "Zm9vYg=="_ba;
    QTest::newRow("fooba") << "fooba"_ba
                           << "Zm9vYmE="_ba;
    QTest::newRow("foobar") << "foobar"_ba
                            << "Zm9vYmFy"_ba;
    // Bytes above 0x7f show a sign mistake in the shifts. ff fe fd splits into the six-bit values
    // 63, 63, 59 and 61, which are "/", "/", "7" and "9".
    QTest::newRow("high bytes") << "\xff\xfe\xfd"_ba
                                << "//79"_ba;
}

void TestPageWriter::base64()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    QCOMPARE(qb(exercise::to_base64(sv(bytes))), text);
    // The way back. If the decoder refuses the text, the fallback turns the empty optional into a
    // readable mismatch instead of an exception.
    QCOMPARE(exercise::from_base64(sv(text)).value_or("not base64"), std::string(sv(bytes)));
}

// The column's type and the one in QFETCH must be the same, here uint, or Qt Test stops the test.
void TestPageWriter::crc32_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("crc");
    QTest::newRow("empty") << QByteArray() << 0U;
    // The usual check input of this CRC; its result pins the polynomial, the bit order and the
    // final inversion together.
    QTest::newRow("check value") << "123456789"_ba << 0xCBF43926U;
    QTest::newRow("fox") << "The quick brown fox jumps over the lazy dog"_ba << 0x414FA339U;
}

void TestPageWriter::crc32()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, crc);
    QCOMPARE(writer::crc32(sv(bytes)), crc);
}

// One escaper for the page, in elements and attributes, and the manifest, between its tags.
void TestPageWriter::escaped_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("betweenTags");

    QTest::newRow("plain") << "Le cœur"_ba
                           << "Le cœur"_ba
                           << "Le cœur"_ba;
    // An entity in the input is plain text like the rest: its "&" is escaped again, so the reader
    // sees "&amp;" as it was written.
    QTest::newRow("markup") << "<b>&amp;</b>"_ba
                            << "&lt;b&gt;&amp;amp;&lt;/b&gt;"_ba
                            << "&lt;b&gt;&amp;amp;&lt;/b&gt;"_ba;
    // Inside an attribute a quote would end the value; between tags it can stay, which is what the
    // third column expects.
    QTest::newRow("quotes") << R"x("aorte")x"_ba
                            << "&quot;aorte&quot;"_ba
                            << R"x("aorte")x"_ba;
}

void TestPageWriter::escaped()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, betweenTags);

    QCOMPARE(qb(writer::html_escaped(text.toStdString())), html);
    // Only the handling of quotes differs between the two calls; "<", ">" and "&" are escaped in
    // both.
    QCOMPARE(qb(writer::html_escaped(text.toStdString(), writer::Quotes::Kept)), betweenTags);
}

void TestPageWriter::fill_data()
{
    QTest::addColumn<QByteArray>("pageTemplate");
    QTest::addColumn<QByteArray>("filled");
    QTest::addColumn<QByteArray>("error");
    // The parts: A is "x", B is "@A@", C is empty.
    QTest::newRow("each placeholder") << "<p>@A@</p>@C@<i>@A@</i>"_ba
                                      << "<p>x</p><i>x</i>"_ba << QByteArray();
    // B's text looks like a placeholder and must come out unchanged. A second pass over the result
    // would turn it into "x".
    QTest::newRow("a part is never searched") << "@B@"_ba
                                              << "@A@"_ba << QByteArray();
    // A placeholder needs capital letters and a closing sign. In "@@A@" the first sign has no name
    // after it and is copied, then "@A@" is filled in. The last "@A" is never closed and stays.
    QTest::newRow("at signs that name nothing") << "a@b.fr @ @@A@ @a@ @A"_ba
                                                << "a@b.fr @ @x @a@ @A"_ba << QByteArray();
    // The bytes are expected empty although "@A@" was already filled in: a failure gives no
    // partial page.
    QTest::newRow("a placeholder without a part")
        << "@A@ @D@"_ba << QByteArray() << "no part for the placeholder @D@"_ba;
}

void TestPageWriter::fill()
{
    QFETCH(QByteArray, pageTemplate);
    QFETCH(QByteArray, filled);
    QFETCH(QByteArray, error);
    // These three parts are what the rows above count on; a part added here could make the row
    // without a part pass for the wrong reason.
    const writer::Written written =
        writer::fill(sv(pageTemplate), {{"A", "x"}, {"B", "@A@"}, {"C", ""}});
    QCOMPARE(qb(written.bytes), filled);
    QCOMPARE(qb(written.error), error);
}

void TestPageWriter::svgText_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QByteArray>("text");
    // Comments go before whitespace is folded, so the breaks on either side of one join up and
    // vanish between elements. The break inside the path's data becomes a single space, as it
    // separates two numbers.
    QTest::newRow("declaration, comments and whitespace go")
        << "<?xml version=\"1.0\"?>\n<!-- drawn\nby us -->\n<svg "
           "xmlns=\"http://www.w3.org/2000/svg\""
           " viewBox=\"0 0 10 20\">\n  <path d=\"M0 0\n L10 20\"/><!-- <rect/> -->\n</svg>\n"_ba
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 20\"><path d=\"M0 0 L10 "
           "20\"/></svg>"_ba;
    // The space after <text> stays because a word follows it, not a "<"; only whitespace between
    // two elements disappears.
    QTest::newRow("text keeps one space between words")
        << "<svg viewBox=\"0 0 1 1\">\n <text>  deux\t mots </text>\n</svg>"_ba
        << R"x(<svg viewBox="0 0 1 1"><text> deux mots </text></svg>)x"_ba;
    // Its UTF-8 bytes aren't among the ASCII characters that count as whitespace.
    QTest::newRow("a no-break space stays") << "<svg><text>3\u00a0cm</text></svg>"_ba
                                            << "<svg><text>3\u00a0cm</text></svg>"_ba;
    // Without "-->" there is no end to cut to, so the opening is copied character by character.
    QTest::newRow("a comment never closed stays") << "<svg><!-- </svg>"_ba
                                                  << "<svg><!-- </svg>"_ba;
    // Nothing is refused at this step: the bytes pass through and only the line end is trimmed.
    QTest::newRow("not markup at all") << "\x89PNG\r\n"_ba
                                       << "\x89PNG"_ba;
}

void TestPageWriter::svgText()
{
    QFETCH(QByteArray, svg);
    QFETCH(QByteArray, text);
    QCOMPARE(qb(writer::svg_text(sv(svg))), text);
}

// A drawing is markup of the page, its ids its own; anything more is an image of its text.
void TestPageWriter::pictureSymbol_data()
{
    // Unless its row is about the viewBox, the name or the markup as a whole, each refused picture
    // has a valid viewBox and a single thing that isn't accepted, so that alone decides the
    // result.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QByteArray>("drawing"); // empty: an image
    // The root's width is dropped and its viewBox kept. The id "g" and its url(#g), like "p" and
    // its href, must change together; rgb() and rotate() show where parentheses are accepted.
    QTest::newRow("a drawing, its ids and every reference to them prefixed")
        << "up.svg"_ba
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" viewBox=\"0 0 10 20\">"
           "<defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" "
           "stop-color=\"rgb(1,2,3)\"/></linearGradient></defs><g transform=\"rotate(9)\">"
           "<path id=\"p\" d=\"M0 0\" fill=\"url(#g)\"/><use href=\"#p\"/></g></svg>"_ba
        << "<symbol id=\"picture-up\" viewBox=\"0 0 10 20\"><defs><linearGradient id=\"up-g\" "
           "gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" stop-color=\"rgb(1,2,3)\"/>"
           "</linearGradient></defs><g transform=\"rotate(9)\"><path id=\"up-p\" d=\"M0 0\" "
           "fill=\"url(#up-g)\"/><use href=\"#up-p\"/></g></symbol>"_ba;
    // The references are copied as written, neither decoded nor escaped a second time.
    QTest::newRow("text, its references kept")
        << "t.svg"_ba
        << R"x(<svg viewBox="0 0 1 1"><text x="0">a &amp; &#233;</text></svg>)x"_ba
        << "<symbol id=\"picture-t\" viewBox=\"0 0 1 1\"><text x=\"0\">a &amp; &#233;</text>"
           "</symbol>"_ba;
    // Gives the QByteArray that the column's type requires.
    const auto image = [](const char *svg) { return QByteArray(svg); };
    QTest::newRow("a script") << "x.svg"_ba
                              << image("<svg viewBox=\"0 0 1 1\"><script>alert(1)</script></svg>")
                              << QByteArray();
    QTest::newRow("a style") << "x.svg"_ba
                             << image("<svg viewBox=\"0 0 1 1\"><style>*{}</style></svg>")
                             << QByteArray();
    QTest::newRow("a link") << "x.svg"_ba
                            << image("<svg viewBox=\"0 0 1 1\"><a href=\"http://x/\"><rect/></a>"
                                     "</svg>")
                            << QByteArray();
    QTest::newRow("an image") << "x.svg"_ba
                              << image(
                                     R"x(<svg viewBox="0 0 1 1"><image href="http://x/"/></svg>)x")
                              << QByteArray();
    QTest::newRow("foreign content")
        << "x.svg"_ba
        << image("<svg viewBox=\"0 0 1 1\"><foreignObject><meta http-equiv=\"refresh\"/>"
                 "</foreignObject></svg>")
        << QByteArray();
    QTest::newRow("an event handler")
        << "x.svg"_ba << image("<svg viewBox=\"0 0 1 1\"><rect onclick=\"alert(1)\"/></svg>")
        << QByteArray();
    QTest::newRow("a style attribute")
        << "x.svg"_ba << image(R"x(<svg viewBox="0 0 1 1"><rect style="fill:red"/></svg>)x")
        << QByteArray();
    // The reference doesn't start with "#", so it isn't one of the picture's own parts.
    QTest::newRow("a use of another file")
        << "x.svg"_ba << image(R"x(<svg viewBox="0 0 1 1"><use href="other.svg#a"/></svg>)x")
        << QByteArray();
    QTest::newRow("a paint from elsewhere")
        << "x.svg"_ba << image("<svg viewBox=\"0 0 1 1\"><rect fill=\"url(http://x/#a)\"/></svg>")
        << QByteArray();
    // A width is on the list of attributes; it's the parenthesis in its value that is refused.
    QTest::newRow("a function where none belongs")
        << "x.svg"_ba << image("<svg viewBox=\"0 0 1 1\"><rect width=\"calc(1px)\"/></svg>")
        << QByteArray();
    QTest::newRow("an unknown entity")
        << "x.svg"_ba << image("<svg viewBox=\"0 0 1 1\"><text>&xxe;</text></svg>") << QByteArray();
    // After the "<" comes a "!", which can't be part of a name, so the empty tag name isn't on the
    // list.
    QTest::newRow("a CDATA section")
        << "x.svg"_ba << image("<svg viewBox=\"0 0 1 1\"><text><![CDATA[a]]></text></svg>")
        << QByteArray();
    QTest::newRow("text outside a text element")
        << "x.svg"_ba << image("<svg viewBox=\"0 0 1 1\"><g>hello</g></svg>") << QByteArray();
    // The end tag read inside g is svg's, and the names don't match.
    QTest::newRow("an element never closed")
        << "x.svg"_ba << image("<svg viewBox=\"0 0 1 1\"><g></svg>") << QByteArray();
    // The root is read to its end without fault; what remains after it is the reason for refusal.
    QTest::newRow("markup after the drawing")
        << "x.svg"_ba << image("<svg viewBox=\"0 0 1 1\"></svg><script>alert(1)</script>")
        << QByteArray();
    QTest::newRow("an svg inside") << "x.svg"_ba
                                   << image("<svg viewBox=\"0 0 1 1\"><svg viewBox=\"0 0 1 1\"/>"
                                            "</svg>")
                                   << QByteArray();
    QTest::newRow("no viewBox") << "x.svg"_ba << image("<svg><rect/></svg>") << QByteArray();
    // The value is well-formed XML text, but "&" and ";" don't belong to a plain name.
    QTest::newRow("an id that is not a plain name")
        << "x.svg"_ba << image(R"x(<svg viewBox="0 0 1 1"><rect id="a&quot;b"/></svg>)x")
        << QByteArray();
    // The drawing itself would be accepted. The name alone sends it to the image form, where it's
    // escaped for the id.
    QTest::newRow("a name that is not plain, escaped")
        << R"x(a"<b>.svg)x"_ba << image(R"x(<svg viewBox="0 0 1 1"/>)x") << QByteArray();
    QTest::newRow("not markup at all") << "x.svg"_ba << image("\x89PNG\r\n") << QByteArray();
}

void TestPageWriter::pictureSymbol()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, svg);
    QFETCH(QByteArray, drawing);
    const QByteArray symbol = qb(writer::picture_symbol(sv(name), sv(svg)));
    // An expected drawing is compared whole; from here on the row expects the image form.
    if (!drawing.isEmpty()) {
        QCOMPARE(symbol, drawing);
        return;
    }
    // The image's data: URL holds the picture's text in base64, decoded apart.
    QByteArray stem = name.chopped(4);
    // Escaped by hand rather than with html_escaped, which would hide a mistake common to both. No
    // name in the table holds "&", which would have to be replaced first.
    stem.replace("\"", "&quot;").replace("<", "&lt;").replace(">", "&gt;");
    // Qt does the base64 here, not the writer's to_base64. svg_text is the writer's own, held to
    // fixed texts by the svgText test.
    const QByteArray image = "<symbol id=\"picture-" + stem
                             + "\"><image width=\"100%\" height=\"100%\" "
                               "href=\"data:image/svg+xml;base64,"
                             + qb(writer::svg_text(sv(svg))).toBase64() + "\"/></symbol>";
    QCOMPARE(symbol, image);
}

// The expected text spells out every directive, so a change to the policy has to be made here as
// well. "b" is given both as a script and as a style and must give the same hash under each.
void TestPageWriter::contentPolicy()
{
    // The hashes of "a" and "b" (sha256, in base64), computed apart.
    QCOMPARE(qb(writer::content_policy({"a", "b"}, {"b"})),
             "default-src 'none'; script-src 'sha256-ypeBEsobvcr6wjGzmiPcTaeG7/gUfE5yuYB3ha/uSLs=' "
             "'sha256-PiPoFgA5WUoziU9lZOGxNIu9egCI1CxKy3PurtWcAJ0=' 'wasm-unsafe-eval'; "
             "style-src 'sha256-PiPoFgA5WUoziU9lZOGxNIu9egCI1CxKy3PurtWcAJ0='; img-src data:; "
             "font-src data:; "
             "base-uri 'none'; form-action 'none'"_ba);
}

void TestPageWriter::page()
{
    writer::PageParts parts;
    parts.pageTemplate = kTemplate;
    // The whitespace around a part must go before its hash is taken, as the expected policy below
    // shows.
    parts.style = "\n p{} \n";
    parts.core = "f(\"</script>\");\n";
    // A named variable, because parts.exercise only views it and write_page reads it later.
    const QByteArray exercise = exerciseText(R"("<A & 'B'>")", R"(["a.svg"])");
    parts.exercise = sv(exercise);
    parts.pictures.emplace("a.svg", R"x(<svg viewBox="0 0 1 1"><g id="x"/></svg>)x");
    // An extra picture is no error: only those the exercise lists are looked up.
    parts.pictures.emplace("unlisted.svg", R"x(<svg viewBox="0 0 1 1"/>)x");
    const writer::Written written = writer::write_page(parts);
    QVERIFY2(written.ok(), written.error.c_str());
    const QByteArray page = qb(written.bytes);
    // The apostrophe is escaped as well, as a numeric reference.
    QVERIFY(page.contains("<title>&lt;A &amp; &#x27;B&#x27;&gt;</title><style>p{}</style>"));
    // The instructions' lines, escaped, as one line.
    QVERIFY(page.contains(R"(<meta name="description" content="Un &amp; deux trois">)"));
    // In the data block only "<" is rewritten. A browser doesn't decode entities inside a script
    // element, so "&" and the rest must stay as they are for the JSON to read back the same.
    QVERIFY(page.contains(R"(id="exercise">{"format": 1, "title": "\u003cA & 'B'>")"));
    const QByteArray symbol =
        R"x(<svg><symbol id="picture-a" viewBox="0 0 1 1"><g id="a-x"/></symbol></svg>)x";
    QVERIFY(page.contains(symbol));
    // The core's final line break is gone and its closing tag is written with a backslash, which
    // inside a JavaScript string means the same.
    QVERIFY(page.endsWith(R"(<script>f("<\/script>");</script>)"));
    QVERIFY(!page.contains("unlisted"));
    const QByteArray start = "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                             "'none'; script-src 'sha256-";
    QVERIFY(page.startsWith(start));
    // The template's one script and one style, as the parts fill them.
    const std::string script = R"x(f("<\/script>");)x";
    const QByteArray policy = qb(writer::content_policy({script}, {"p{}"}));
    // 52 is the length of the template up to the policy. The policy quotes with apostrophes only,
    // so the next double quote ends it.
    QCOMPARE(page.mid(52, page.indexOf('"', 52) - 52), policy);
}

// A script in every text of the file and in every picture: the page holds no element of theirs,
// and its policy lists exactly the hashes of the writer's own scripts and styles, in order.
void TestPageWriter::hostileExercise()
{
    const QByteArray script = "<script>alert(1)</script>"_ba;
    // a.svg is given beside the file and c.svg inside it, so both ways a picture reaches the page
    // are covered. "@C" is filled in further down, once the picture's bytes are encoded.
    QByteArray exercise = exerciseText(R"("<script>alert(1)</script>")", R"(["a.svg", "c.svg"])",
                                       R"({"c.svg": "@C"})");
    // Each text is replaced together with its quotes, so only whole JSON strings match. A text
    // reworded in exerciseText must be reworded here too: replace does nothing, silently, when it
    // finds no match.
    for (const QByteArray &text :
         {"Consignes <1>"_ba, "Un & deux"_ba, "trois"_ba, "<b>&"_ba, "Fini"_ba, "Flèche"_ba,
          "Case 1"_ba, "vers le haut"_ba, "vers le bas"_ba, R"(Sans \"A\" </style>)"_ba})
        exercise.replace('"' + text + '"', '"' + script + '"');
    // These texts are replaced in part or with their key, so the loop above can't reach them. The
    // captions keep their fields in braces.
    exercise.replace(R"("full": ["x"])", R"("full": ["<script>alert(1)</script>"])")
        .replace(R"({points} sur {scale})", "{points}<script>alert(1)</script>{scale}")
        .replace(R"({mark} / {outOf})", "{mark}<style>body</style>{outOf}")
        .replace("@C", "<svg><script>alert(1)</script><style>*{}</style></svg>"_ba.toBase64());
    // Loaded apart first, so a refusal shows the loader's message, and because page_markup needs
    // the exercise for the expected layout below.
    const exercise::Loaded loaded = exercise::load_exercise(sv(exercise));
    QVERIFY2(loaded.exercise, loaded.errors.empty() ? "" : loaded.errors[0].text().c_str());

    writer::PageParts parts;
    // Four scripts and two styles, the numbers counted below. The text/plain script is one the
    // policy must name, the application/json one isn't.
    parts.pageTemplate =
        R"x(<meta http-equiv="Content-Security-Policy" content="@CSP@"><title>@TITLE@</title>)x"
        "<style>@STYLE@</style><style>@font-face{src:url(@FONT@)}@LAYOUT@</style>"
        "<svg>@PICTURES@</svg><main>@STAGE@</main><h2>@INSTRUCTIONSTITLE@</h2>"
        "<p>@INSTRUCTIONS@</p>"
        R"x(<script type="application/json" id="exercise">@EXERCISE@</script>)x"
        R"x(<script type="text/plain">@CORE@</script>)x"
        "<script>@SCORM@</script><script>@SCRIPT@</script>";
    // Each part has a text of its own, so a hash that is missing or out of place shows in the
    // comparison.
    parts.style = "p{}";
    parts.font = "AAAA";
    parts.scorm = "s()";
    parts.script = "e()";
    parts.core = "c()";
    parts.exercise = sv(exercise);
    // drawing_symbol refuses this picture, so it reaches the page as base64, where none of its
    // tags can be found as text.
    parts.pictures.emplace(
        "a.svg", R"x(<svg viewBox="0 0 1 1"><script>alert(1)</script><style>*{}</style>)x"
                 R"x(<foreignObject><meta http-equiv="refresh" content="0;url=http://x/">)x"
                 R"x(</foreignObject><a href="http://x/"><rect/></a></svg>)x");
    const writer::Written written = writer::write_page(parts);
    QVERIFY2(written.ok(), written.error.c_str());
    const QByteArray page = qb(written.bytes);

    QCOMPARE(page.count("<script"), 4);
    QCOMPARE(page.count("<style"), 2);
    // One <meta is the template's own; the "b" tag would come from a label's text, the others from
    // the picture a.svg.
    for (const char *const element : {"<meta", "<a ", "<foreignObject", "<b>", "http:"})
        QCOMPARE(page.count(element), element == "<meta"_L1 ? 1 : 0);
    // The second style is hashed as one text, the font rule and the layout together, exactly as
    // the template joins them.
    const std::string layout =
        "@font-face{src:url(AAAA)}" + writer::page_markup(*loaded.exercise).layout;
    // The core, which the page's script runs from its text later, is in the policy too.
    const QByteArray policy = qb(writer::content_policy({"c()", "s()", "e()"}, {"p{}", layout}));
    // The hashes must come in the template's order, the core's first since its element stands
    // before the other two.
    QCOMPARE(page.mid(52, page.indexOf('"', 52) - 52), policy);
    QVERIFY(!page.contains("<style>body"));
}

// The window as markup: the elements outside the tab order in drawing order, then the tab
// order's; texts escaped; the style sheet that places them, with nothing that ends it early.
void TestPageWriter::markup()
{
    const QByteArray exercise = exerciseText(R"("T")", R"(["a.svg"])");
    const exercise::Loaded loaded = exercise::load_exercise(sv(exercise));
    QVERIFY2(loaded.exercise, loaded.errors.empty() ? "" : loaded.errors[0].text().c_str());
    const writer::PageMarkup markup = writer::page_markup(*loaded.exercise);

    // The tab order b, f, a puts e5, e7 and e3 last. The slanted line from (0, 0) to (3, 4) has
    // the direction (0.6, 0.8): its start 0.2 is 0 + 0.5 - 0.3 and its end 3.8 is 3 + 0.5 + 0.3.
    // The long 0.09999999999999998 is 0.5 - 0.4 in doubles, so even reordering that sum can fail
    // this test. The arrow starts at "s", its second direction, so the first drawing is the hidden
    // one.
    QCOMPARE(
        qb(markup.stage),
        R"(<svg id="e0" class="picture" viewBox="0 0 10 10" aria-hidden="true">)"
        R"(<use href="#picture-a"/></svg>)"
        R"(<svg id="e1" class="line" aria-hidden="true" width="200" height="100">)"
        R"(<path d="M1 1h5v2h-5z"/></svg>)"
        R"(<svg id="e2" class="line" aria-hidden="true" width="200" height="100">)"
        R"(<path d="M0.2 0.09999999999999998L3.8 4.9" stroke="#000" stroke-width="2"/></svg>)"
        R"(<div id="e4" class="label caption">&lt;b&gt;&amp;</div>)"
        R"(<div id="e6" class="label" role="status" aria-atomic="true"></div>)"
        R"(<div id="e8" class="label" role="status" aria-atomic="true"></div>)"
        R"(<textarea id="e5" aria-label="Case 1" aria-describedby="result-0" )"
        R"(autocomplete="off" autocorrect="off" )"
        R"(autocapitalize="off" spellcheck="false"></textarea><span id="result-0" hidden></span>)"
        R"(<button id="e7" type="button" class="command">Fini</button>)"
        R"(<button id="e3" type="button" class="arrow" aria-label="Flèche" )"
        R"(aria-describedby="direction-0"><svg viewBox="0 0 10 12" aria-hidden="true" )"
        R"(focusable="false" hidden><use href="#picture-a"/></svg>)"
        R"(<svg viewBox="0 0 10 12" aria-hidden="true" focusable="false">)"
        R"(<use href="#picture-a"/></svg>)"
        R"(<span id="direction-0" hidden>vers le bas</span></button>)"_ba);
    // The z-index is the element's place in the file, so an element moved back for the tab order
    // is still stacked as drawn. The quotes and the "<" of the font's name become \22 and \3c,
    // each ended by a space that belongs to the escape. Colours come out in capitals, even where
    // the file has "#b00020".
    QCOMPARE(qb(markup.layout),
             R"(:root{--font-family:"Sans \22 A\22  \3c /style>";--font-size:9pt;)"
             R"(--line-height:15px;--background:#FFFFFF}.stage{width:200px;height:100px})"
             R"(#e0{left:0px;top:0px;width:10px;height:10px;z-index:0})"
             R"(#e1{left:0;top:0;z-index:1}#e2{left:0;top:0;z-index:2})"
             R"(#e3{left:20px;top:0px;width:10px;height:12px;z-index:3})"
             R"(#e4{left:40px;top:0px;z-index:4;font-size:8.5pt;color:#000000})"
             R"(#e5{left:40px;top:20px;width:50px;height:20px;z-index:5})"
             R"(#e6{left:0px;top:60px;width:100px;height:20px;z-index:6;color:#B00020;)"
             R"(background-color:#FFFFFF})"
             R"(#e7{left:100px;top:60px;width:50px;height:20px;z-index:7;color:#000000})"
             R"(#e8{left:0px;top:80px;width:100px;height:20px;z-index:8;color:#000000})"_ba);
    QCOMPARE(qb(markup.instructionsTitle), "Consignes &lt;1&gt;"_ba);
    // A line break between the lines and none after the last; write_page turns it into a space for
    // the page's description.
    QCOMPARE(qb(markup.instructionsText), "Un &amp; deux\ntrois"_ba);
}

// A picture the file carries makes no symbol: an image the page's script gives its bytes.
void TestPageWriter::carriedPictures()
{
    writer::PageParts parts;
    // No script, style or policy here: parts that a template doesn't ask for are left out without
    // an error.
    parts.pageTemplate = "<svg>@PICTURES@</svg>@STAGE@";
    // A PNG's signature and nothing else, in base64.
    const QByteArray exercise =
        exerciseText(R"("T")", R"(["b.png", "a.svg"])", R"({"b.png": "iVBORw0KGgo="})");
    parts.exercise = sv(exercise);
    // b.png isn't given here on purpose: if write_page didn't skip the pictures the file carries,
    // it would report this one as missing.
    parts.pictures.emplace("a.svg", R"(<svg viewBox="0 0 1 1"><g/></svg>)");
    const writer::Written written = writer::write_page(parts);
    QVERIFY2(written.ok(), written.error.c_str());
    const QByteArray page = qb(written.bytes);
    // a.svg gets its symbol although no element shows it: being listed is enough.
    QVERIFY(
        page.startsWith("<svg><symbol id=\"picture-a\" viewBox=\"0 0 1 1\"><g/></symbol></svg>"));
    // The image names its picture and type but has no address yet. The 10 by 10 is the size of the
    // diagram's rectangle.
    QVERIFY(page.contains(R"(<image width="10" height="10" preserveAspectRatio="xMinYMin meet" )"
                          R"(data-picture="b.png" data-type="image/png"/>)"));
}

// The messages are compared whole, the loader's French ones included, so rewording one there means
// changing it here. The core is given as a size, which keeps the 20 MiB out of the table.
void TestPageWriter::pageRefused_data()
{
    QTest::addColumn<QByteArray>("exercise");
    QTest::addColumn<QByteArray>("pageTemplate");
    QTest::addColumn<int>("coreSize");
    QTest::addColumn<QByteArray>("error");
    // The apostrophe as \047: moc reads a plain one as opening a character, and then loses its
    // way in the raw strings further down.
    QTest::newRow("not JSON") << "{"_ba << QByteArray(kTemplate) << 0
                              << "the exercise file is faulty: le texte n\047est pas du JSON "
                                 "correct à la ligne 1, colonne 2 (syntax error while parsing "
                                 "object key - unexpected end of input; expected string "
                                 "literal)"_ba;
    // The title is an empty JSON string: the file parses, and it's the loader's own check that
    // refuses it.
    QTest::newRow("a fault") << exerciseText(R"("")", R"(["a.svg"])") << QByteArray(kTemplate) << 0
                             << "the exercise file is faulty: title : le texte est vide"_ba;
    // pageRefused only ever gives a.svg, so any other listed name is missing.
    QTest::newRow("a picture not given")
        << exerciseText(R"("T")", R"(["b.svg"])") << QByteArray(kTemplate) << 0
        << "the picture b.svg is not given"_ba;
    // Refused before anything is hashed: the policy can't hold the hash of a text that contains
    // the policy itself.
    QTest::newRow("the policy inside a script")
        << exerciseText(R"("T")", R"(["a.svg"])") << "<script>@CSP@</script>"_ba << 0
        << "the policy's placeholder is inside a script or a style"_ba;
    // The template is the core alone and "x" needs no escaping, so the page weighs exactly
    // 20971520 + 1 bytes, the smallest size that is refused.
    QTest::newRow("over the limit")
        << exerciseText(R"("T")", R"(["a.svg"])") << "@CORE@"_ba << int(writer::PageLimit) + 1
        << "the page would be 20971521 bytes, over the 20971520 a page may weigh (are its "
           "pictures drawings, not photographs?)"_ba;
}

void TestPageWriter::pageRefused()
{
    QFETCH(QByteArray, exercise);
    QFETCH(QByteArray, pageTemplate);
    QFETCH(int, coreSize);
    QFETCH(QByteArray, error);
    // Named so that it outlives parts.core, which only views it; parentheses, because braces would
    // make a string of two characters.
    const std::string core(std::size_t(coreSize), 'x');
    writer::PageParts parts;
    parts.pageTemplate = sv(pageTemplate);
    parts.exercise = sv(exercise);
    parts.core = core;
    parts.pictures.emplace("a.svg", R"(<svg viewBox="0 0 1 1"></svg>)");
    const writer::Written written = writer::write_page(parts);
    QCOMPARE(qb(written.error), error);
    // A refused page must give no bytes that a caller could write out by mistake.
    QVERIFY(written.bytes.empty());
}

void TestPageWriter::zipStructure()
{
    writer::ZipWriter zip;
    zip.add("a.txt", "alpha");
    // An entry without bytes must still get its headers and a CRC of 0.
    zip.add("empty", "");
    // The length is given because the text starts with a zero byte, where a plain literal would
    // end at once.
    zip.add("dir/b.bin", std::string_view("\0\xff\n", 3));
    const QByteArray bytes = qb(zip.finish());
    const QList<ZipEntry> entries = read_zip(bytes);
    // Compared first, since read_zip answers a faulty archive with an empty list, which must not
    // be indexed.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].name, "a.txt"_ba);
    QCOMPARE(entries[0].bytes, "alpha"_ba);
    QCOMPARE(entries[1].name, "empty"_ba);
    QCOMPARE(entries[1].bytes, QByteArray());
    QCOMPARE(entries[2].name, "dir/b.bin"_ba);
    QCOMPARE(entries[2].bytes, QByteArray("\0\xff\n", 3));
    // The fixed time, 1980-01-01 00:00, in the first local header; the same bytes again.
    QCOMPARE(le(bytes, 10, 2), 0U);
    // The date packs the years since 1980, the month and the day: 0 << 9 | 1 << 5 | 1 is 0x21.
    QCOMPARE(le(bytes, 12, 2), 0x21U);
    // finish() must leave the writer as it was, so calling it again gives the same archive.
    QCOMPARE(qb(zip.finish()), bytes);
    // With no entries only the end record is left: 4 bytes of signature and 18 zeros, 22 in all.
    QCOMPARE(qb(writer::ZipWriter().finish()), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
}

void TestPageWriter::package()
{
    // The manifest has the two placeholders to fill and names each of the three files packed
    // beside it.
    const char *const manifest =
        R"x(<manifest identifier="@IDENTIFIER@"><title>@TITLE@</title>)x"
        R"x(<file href="legender-schema.html"/><file href="LICENSE.txt"/>)x"
        R"x(<file href="copyright.txt"/></manifest>)x";
    const std::string page =
        R"(<p><script type="application/json" id="exercise">{"title": "\u003cA & B>"}</script>)";
    const writer::Written written = writer::write_package(page, {manifest, "GPL", "(c)"});
    QVERIFY2(written.ok(), written.error.c_str());
    const QList<ZipEntry> entries = read_zip(qb(written.bytes));
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries[0].name, "imsmanifest.xml"_ba);
    // The identifier is made from the decoded title, the <title> from the same text escaped again.
    QCOMPARE(entries[0].bytes,
             R"x(<manifest identifier=")x" + qb(writer::package_identifier("<A & B>"))
                 + R"x("><title>&lt;A &amp; B&gt;</title>)x"
                   R"x(<file href="legender-schema.html"/><file href="LICENSE.txt"/>)x"
                   R"x(<file href="copyright.txt"/></manifest>)x");
    QCOMPARE(entries[1].name, "legender-schema.html"_ba);
    // The page must go in unchanged, or the hashes in its policy would no longer match.
    QCOMPARE(entries[1].bytes, qb(page));
    QCOMPARE(entries[2].bytes, "GPL"_ba);
    QCOMPARE(entries[3].bytes, "(c)"_ba);

    // Two exercises with different titles must not end up with the same identifier.
    QVERIFY(writer::package_identifier("Légender un schéma")
            != writer::package_identifier("Légender une fleur"));
    QVERIFY(writer::package_identifier("x").starts_with("fr.legender.schema."));
    // The manifest is a valid one, so only the page can be the cause.
    QCOMPARE(qb(writer::write_package("<p>no exercise</p>", {manifest, "", ""}).error),
             "no exercise inside the page"_ba);
    QCOMPARE(qb(writer::write_package(page, {R"x(<file href="LICENSE.txt"/>)x", "", ""}).error),
             "the manifest must list copyright.txt once"_ba);
}

// Runs the tests without creating an application object, so a test that needs an event loop would
// need another of Qt's main macros. The include below is required because a Q_OBJECT class is
// defined in this source file.
QTEST_APPLESS_MAIN(TestPageWriter)

#include "tst_pagewriter.moc"
