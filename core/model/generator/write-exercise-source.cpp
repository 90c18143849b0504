// Writes an exercise file as C++ source, for a program that shows one exercise compiled in: the
// file is read and checked when the program is built, not each time it starts, and a faulty file
// fails the build with its faults.
//   write-exercise-source EXERCISE.json FUNCTION OUTPUT.cpp
// OUTPUT.cpp defines `const exercise::Exercise &FUNCTION()`, the exercise as the loader reads it.
#include "model/exerciseloader.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using exercise::Element;

// Appended part by part: GCC 12's optimiser takes "text" + std::string for an overlapping copy.
std::string cat(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const std::string_view part : parts)
        out.append(part);
    // The parts may be views of temporaries in the caller's list, such as the string text()
    // returns: those live until the calling expression ends, and out holds its own copy by then.
    return out;
}
using exercise::Exercise;

// Three octal digits each: an escape never takes in the character after it.
void append_octal(std::string &out, unsigned byte)
{
    out += '\\';
    // The top digit is at most 3 for a byte: 0xE9 gives 3, 5 and 1, so \351.
    out += char('0' + ((byte >> 6) & 7));
    out += char('0' + ((byte >> 3) & 7));
    out += char('0' + (byte & 7));
}

// Written as itself: printable ASCII but the quote, the backslash and the question mark (two of
// them before another character would make a trigraph to a compiler that still reads them).
bool plain_ascii(unsigned unit)
{
    return unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\' && unit != '?';
}

// Writes exactly as many digits as asked, most significant first and padded with zeros; anything
// above them is dropped. 0x1F600 with 8 starts at shift 28 and gives 0001F600.
void append_hex(std::string &out, unsigned long value, int digits)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += Digits[(value >> shift) & 0xF];
}

// A UTF-16 literal of the exact text, with its length (the s suffix keeps any null in it).
std::string text(std::u16string_view value)
{
    std::string out = "u";
    out += '"';
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char16_t unit = value[at];
        if (plain_ascii(unit)) {
            out += char(unit);
        } else if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += char(unit);
        } else if (unit < 0x80) {
            append_octal(out, unit);
        } else if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < value.size()
                   && value[at + 1] >= 0xDC00 && value[at + 1] < 0xE000) {
            // Each half carries ten bits above its base: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600, written \U0001F600.
            const unsigned long code =
                0x10000 + ((unsigned long)(unit - 0xD800) << 10) + (value[at + 1] - 0xDC00);
            out += "\\U";
            append_hex(out, code, 8);
            // The second half is already in the code point; left for the next turn, it would be
            // taken for a lone surrogate and throw.
            ++at;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            // The loader decodes UTF-8: a lone half of a pair never reaches here.
            throw std::runtime_error("a lone surrogate in a text");
        } else {
            out += "\\u";
            append_hex(out, unit, 4);
        }
    }
    // The suffix compiles only because source() puts using namespace std::string_literals at the
    // head of the output.
    out += "\"s";
    return out;
}

// Writes any bytes, not just text, as a narrow literal: what plain_ascii refuses, the quote and
// the backslash included, goes out in octal, a null as \000.
std::string bytes(std::string_view value)
{
    std::string out(1, '"');
    for (const char byte : value) {
        // char may be signed: 0xE9 widened straight to unsigned would be 0xFFFFFFE9, and
        // append_octal would write \751, which no char holds.
        const auto unit = static_cast<unsigned char>(byte);
        if (plain_ascii(unit))
            out += byte;
        else
            append_octal(out, unit);
    }
    out += "\"s";
    return out;
}

// Writes a floating literal that reads back as the same finite double: 17 significant digits are
// enough for that, so 0.1 comes out as 0.10000000000000001 and 12 as 12.0.
std::string number(double value)
{
    std::ostringstream out;
    // Another locale could put a comma for the decimal point or group the thousands, and the
    // output would no longer be a C++ number.
    out.imbue(std::locale::classic());
    out.precision(17);
    out << value;
    std::string written = out.str();
    if (written.find_first_of(".en") == std::string::npos)
        written += ".0";
    return written;
}

std::string colour(exercise::Rgb rgb)
{
    std::string out = "0x";
    // Six digits keep the leading zeros: a colour read from #00FF80 is written 0x00FF80.
    append_hex(out, rgb, 6);
    return out;
}

// Joins what write returns for each item, in order, inside braces; an empty vector gives {}, which
// makes an empty vector in the output too.
template <typename Item, typename Write>
std::string list(const std::vector<Item> &items, Write write)
{
    std::string out(1, '{');
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (at != 0)
            out += ", ";
        out += write(items[at]);
    }
    out += '}';
    return out;
}

std::string texts(const std::vector<std::u16string> &items)
{
    return list(items, [](const std::u16string &item) { return text(item); });
}

std::string numbers(const std::vector<std::size_t> &items)
{
    return list(items, [](std::size_t item) { return std::to_string(item); });
}

std::string files(const std::map<std::u16string, std::string, std::less<>> &named)
{
    std::string out(1, '{');
    // The map gives its entries sorted by name, so their order is the same at each build. The
    // comma left after the last one is legal in a braced list.
    for (const auto &[name, content] : named)
        out += cat({"{", text(name), ", ", bytes(content), "}, "});
    out += '}';
    return out;
}

// The returned word follows exercise::Kind:: in the output, so it must be spelled as the
// enumerator is.
const char *kind_name(exercise::Kind kind)
{
    switch (kind) {
    case exercise::Kind::Picture:
        return "Picture";
    case exercise::Kind::Arrow:
        return "Arrow";
    case exercise::Kind::Line:
        return "Line";
    case exercise::Kind::Label:
        return "Label";
    case exercise::Kind::AnswerBox:
        return "AnswerBox";
    case exercise::Kind::Button:
        return "Button";
    }
    // Reached by a value with no case above, such as an enumerator added later: main catches this
    // and returns 1 before OUTPUT.cpp is opened.
    throw std::runtime_error("an element of no known kind");
}

const char *role_name(exercise::Role role)
{
    switch (role) {
    case exercise::Role::None:
        return "None";
    case exercise::Role::FinishButton:
        return "FinishButton";
    case exercise::Role::PointsCaption:
        return "PointsCaption";
    case exercise::Role::MarkCaption:
        return "MarkCaption";
    case exercise::Role::CorrectionButton:
        return "CorrectionButton";
    case exercise::Role::TryAgainButton:
        return "TryAgainButton";
    }
    throw std::runtime_error("an element of no known role");
}

// Writes one braced initialiser with designated members. C++20 wants designators in the order the
// members are declared, so the sequence here must follow Element's declaration or the output does
// not compile.
std::string element(const Element &shown)
{
    const auto point = [](exercise::Point at) {
        return cat({"{", std::to_string(at.x), ", ", std::to_string(at.y), "}"});
    };
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    const exercise::Rect &rect = shown.rect;
    const std::string instruction =
        shown.instruction ? cat({"std::size_t{", std::to_string(*shown.instruction), "}"})
                          : "std::nullopt";
    const std::string background =
        shown.background ? cat({"exercise::Rgb{", colour(*shown.background), "}"}) : "std::nullopt";
    return cat({"{.name = ",
                text(shown.name),
                ", .kind = exercise::Kind::",
                kind_name(shown.kind),
                ", .rect = {",
                std::to_string(rect.left),
                ", ",
                std::to_string(rect.top),
                ", ",
                std::to_string(rect.width),
                ", ",
                std::to_string(rect.height),
                "}, .from = ",
                point(shown.from),
                ", .to = ",
                point(shown.to),
                ", .text = ",
                text(shown.text),
                ", .instruction = ",
                instruction,
                ", .picture = ",
                text(shown.picture),
                ", .spokenName = ",
                text(shown.spokenName),
                ", .fontSize = ",
                shown.fontSize ? number(*shown.fontSize) : "std::nullopt",
                ", .colour = ",
                colour(shown.colour),
                ", .background = ",
                background,
                ", .centred = ",
                flag(shown.centred),
                ", .wordWrap = ",
                flag(shown.wordWrap),
                ", .role = exercise::Role::",
                role_name(shown.role),
                "}"});
}

// The full list first, the half list second: the braces carry no names, so the order must be that
// of BoxKey's members.
std::string box(const rules::BoxKey &key)
{
    return cat({"{", texts(key.full), ", ", texts(key.half), "}"});
}

std::string arrow(const rules::ArrowKey &key)
{
    const std::string directions = list(key.directions, [](const rules::Direction &direction) {
        return cat({"{", text(direction.keyword), ", ", text(direction.picture), ", ",
                    text(direction.description), "}"});
    });
    return cat({"{", directions, ", ", std::to_string(key.initial), ", ",
                std::to_string(key.scoring), "}"});
}

// Builds the whole output in memory. The written function fills a static local through a lambda
// called at once, so the exercise is made on the first call and later calls return the same
// object.
std::string source(const Exercise &shown, const std::string &function, const std::string &from)
{
    static constexpr std::string_view Head = "#include \"model/exercise.h\"\n\n"
                                             "#include <string>\n\n"
                                             "using namespace std::string_literals;\n\n"
                                             "const exercise::Exercise &";
    static constexpr std::string_view Opening =
        "()\n{\n    static const exercise::Exercise exercise = [] {\n"
        "        exercise::Exercise e;\n";
    std::string out =
        cat({"// Written from ", from, " by write-exercise-source when the program was built.\n",
             Head, function, Opening});
    // Appends one assignment. The name may be a path, so scoring.boxes becomes an assignment to
    // e.scoring.boxes.
    const auto field = [&out](std::string_view name, std::string_view value) {
        out += cat({"        e.", name, " = ", value, ";\n"});
    };
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    // From here on, members of Exercise are copied by name: one added to the struct needs its own
    // line here, or the built program keeps its default with no error.
    field("format", std::to_string(shown.format));
    field("title", text(shown.title));
    field("width", std::to_string(shown.width));
    field("height", std::to_string(shown.height));
    field("background", colour(shown.background));
    field("fontFamily", text(shown.fontFamily));
    field("fontSize", number(shown.fontSize));
    field("lineHeight", std::to_string(shown.lineHeight));
    field("lineWidth", std::to_string(shown.lineWidth));
    field("instructionsTitle", text(shown.instructionsTitle));
    field("instructions", texts(shown.instructions));
    field("pictures", texts(shown.pictures));
    field("pictureFiles", files(shown.pictureFiles));
    field("besidePictures", files(shown.besidePictures));
    out += "        e.elements = {\n";
    for (const Element &shownElement : shown.elements)
        out += cat({"            ", element(shownElement), ",\n"});
    out += "        };\n";
    field("boxElements", numbers(shown.boxElements));
    field("arrowElements", numbers(shown.arrowElements));
    field("scoring.boxes", list(shown.scoring.boxes, box));
    field("scoring.arrows", list(shown.scoring.arrows, arrow));
    const rules::MarkingScheme &scheme = shown.scoring.scheme;
    field("scoring.scheme",
          cat({"{", std::to_string(scheme.scale), ", ", std::to_string(scheme.outOf), ", ",
               text(scheme.pointsCaption), ", ", text(scheme.markCaption), "}"}));
    field("tips", texts(shown.tips));
    const exercise::AfterMarking &after = shown.afterMarking;
    field("afterMarking", cat({"{", flag(after.marks), ", ", flag(after.correction), ", ",
                               flag(after.tryAgain), "}"}));
    field("highlight", colour(shown.highlight));
    field("tabOrder", numbers(shown.tabOrder));
    out += "        return e;\n    }();\n    return exercise;\n}\n";
    return out;
}

} // namespace

// Returns 2 for a wrong command line, 1 for a file or exercise it cannot handle and 0 once the
// output is written.
int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "Usage: %s EXERCISE.json FUNCTION OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input.is_open()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::string json{std::istreambuf_iterator<char>(input), {}};
    const exercise::Loaded loaded = exercise::load_exercise(json);
    if (!loaded.exercise) {
        std::fprintf(stderr, "%s: %s is faulty:\n", argv[0], argv[1]);
        for (const exercise::LoadError &error : loaded.errors)
            std::fprintf(stderr, "  %s\n", error.text().c_str());
        return 1;
    }
    try {
        const std::string_view name = argv[1];
        // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the
        // whole name; lessons/a.json gives a.json. The output thus does not depend on the folder.
        const std::string from(name.substr(name.find_last_of("/\\") + 1));
        // Complete before the output is opened: if source() throws, the file from an earlier build
        // is left as it was.
        const std::string written = source(*loaded.exercise, argv[2], from);
        std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
        output << written;
        // Flushing here brings a late write error to light, which the destructor would swallow. A
        // failed open shows here too, since the stream then stays in its failed state.
        if (!output.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
            return 1;
        }
    } catch (const std::exception &fault) {
        std::fprintf(stderr, "%s: %s\n", argv[0], fault.what());
        return 1;
    }
    return 0;
}
