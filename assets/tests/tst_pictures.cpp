// Checks the committed pictures against what the exercise window lays over them: the
// picture sizes and formats, the arrows' GIF palette and transparency, where the heart
// diagram is white, which structure lies under each leader-line end and each flow
// arrow, which way each arrow points, and that the files match their SVG sources.

#include <QtTest>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The committed renderings, and the exercise whose SVG sources lie beside it.
const QString picturesDir = QStringLiteral(PICTURES_DIR);
const QString exerciseFile = QStringLiteral(EXERCISE_FILE);

QString pathOf(const QString &fileName)
{
    return picturesDir + QLatin1Char('/') + fileName;
}

QImage load(const QString &fileName)
{
    return QImage(pathOf(fileName));
}

// What the diagram shows at a pixel, told apart by colour alone.
enum class Family { White, Outline, Blue, Red, Purple, Wall, Other };

const char *nameOf(Family family)
{
    switch (family) {
    case Family::White:
        return "white";
    case Family::Outline:
        return "outline";
    case Family::Blue:
        return "blue";
    case Family::Red:
        return "red";
    case Family::Purple:
        return "purple";
    case Family::Wall:
        return "wall";
    case Family::Other:
        return "other";
    }
    return "?";
}

Family familyOf(QRgb pixel)
{
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    if (r >= 235 && g >= 235 && b >= 235)
        return Family::White;
    if (std::max({r, g, b}) <= 90)
        return Family::Outline;
    if (b >= 120 && b >= r + 50 && b >= g + 30)
        return Family::Blue;
    if (r >= g + 40 && b >= g + 40 && b >= 90 && r < b + 20)
        return Family::Purple;
    if (r >= 120 && r >= 2 * g && 10 * r >= 16 * b)
        return Family::Red;
    if (r >= 200 && g >= 130 && b >= 115 && r >= g + 25)
        return Family::Wall;
    return Family::Other;
}

QByteArray describe(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return QByteArray("(") + QByteArray::number(x) + ", " + QByteArray::number(y) + ") is rgb("
           + QByteArray::number(qRed(p)) + ", " + QByteArray::number(qGreen(p)) + ", "
           + QByteArray::number(qBlue(p)) + "), " + nameOf(familyOf(p));
}

// Picture names with their size at 1x.
struct PictureInfo {
    const char *name;
    const char *extension;
    int width;
    int height;
};

const PictureInfo pictures[] = {
    {"heart", "jpg", 402, 518}, {"up", "gif", 40, 88},    {"down", "gif", 40, 88},
    {"gauche", "gif", 85, 34},  {"right", "gif", 85, 34}, {"up2", "gif", 69, 69},
    {"down2", "gif", 69, 69},
};

QString fileName(const PictureInfo &picture, int scale)
{
    return QString::fromLatin1(picture.name) + (scale == 2 ? QStringLiteral("@2x") : QString())
           + QLatin1Char('.') + QString::fromLatin1(picture.extension);
}

// The parts of a GIF file's structure that QImage does not tell.
struct GifStructure {
    int globalTableEntries = 0;
    std::vector<QRgb> globalTable;
    std::optional<int> transparentIndex;
    int frames = 0;
    QString error;
};

GifStructure parseGif(const QByteArray &data)
{
    GifStructure gif;
    const auto byte = [&data](qsizetype at) { return static_cast<unsigned char>(data.at(at)); };
    if (data.size() < 13 || !(data.startsWith("GIF89a") || data.startsWith("GIF87a"))) {
        gif.error = QStringLiteral("not a GIF file");
        return gif;
    }
    const unsigned char packed = byte(10);
    qsizetype at = 13;
    if (packed & 0x80) {
        gif.globalTableEntries = 1 << ((packed & 0x07) + 1);
        for (int i = 0; i < gif.globalTableEntries; ++i, at += 3) {
            if (at + 2 >= data.size()) {
                gif.error = QStringLiteral("truncated colour table");
                return gif;
            }
            gif.globalTable.push_back(qRgb(byte(at), byte(at + 1), byte(at + 2)));
        }
    }
    const auto skipSubBlocks = [&]() {
        while (at < data.size() && byte(at) != 0)
            at += byte(at) + 1;
        ++at;
    };
    while (at < data.size()) {
        const unsigned char introducer = byte(at);
        if (introducer == 0x3B) // trailer
            return gif;
        if (introducer == 0x21 && at + 1 < data.size()) { // extension
            const unsigned char label = byte(at + 1);
            if (label == 0xF9 && at + 6 < data.size() && (byte(at + 3) & 0x01))
                gif.transparentIndex = byte(at + 6);
            at += 2;
            skipSubBlocks();
        } else if (introducer == 0x2C && at + 9 < data.size()) { // image
            ++gif.frames;
            const unsigned char imagePacked = byte(at + 9);
            at += 10;
            if (imagePacked & 0x80)
                at += 3 * (qsizetype(1) << ((imagePacked & 0x07) + 1));
            ++at; // LZW minimum code size
            skipSubBlocks();
        } else {
            gif.error = QStringLiteral("unexpected block");
            return gif;
        }
    }
    gif.error = QStringLiteral("no trailer");
    return gif;
}

// Projection of an arrow's opaque pixels on its pointing direction (s) and across it (t),
// measured from the picture's centre, in pixels.
struct Projected {
    double s;
    double t;
};

std::vector<Projected> project(const QImage &arrow, double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    dx /= length;
    dy /= length;
    const double cx = arrow.width() / 2.0;
    const double cy = arrow.height() / 2.0;
    std::vector<Projected> points;
    for (int y = 0; y < arrow.height(); ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
            if (qAlpha(arrow.pixel(x, y)) == 0)
                continue;
            const double px = x + 0.5 - cx;
            const double py = y + 0.5 - cy;
            points.push_back({px * dx + py * dy, -px * dy + py * dx});
        }
    }
    return points;
}

// How wide the arrow is across its direction around position s.
double widthAt(const std::vector<Projected> &points, double s, double halfBin)
{
    double low = 1e9;
    double high = -1e9;
    for (const Projected &p : points) {
        if (std::abs(p.s - s) <= halfBin) {
            low = std::min(low, p.t);
            high = std::max(high, p.t);
        }
    }
    return high >= low ? high - low + 1 : 0;
}

bool isWhite(QRgb pixel, int atLeast = 240)
{
    return qRed(pixel) >= atLeast && qGreen(pixel) >= atLeast && qBlue(pixel) >= atLeast;
}

// How far a fresh rendering of the sources may stray from the committed picture. Other
// versions of rsvg-convert, cairo and Pillow move single edge pixels by a few levels: Debian
// 12 and 13 differ by at most 4 levels once each pixel is averaged with its neighbours, and by
// 0.002 levels over the whole picture. An edit of a source changes some place by more, or the
// whole picture by more on average (the edited-source test below shows which edits).
constexpr int MaxLocalDifference = 8;      // levels per channel, after the 3 x 3 average
constexpr double MaxMeanDifference = 0.05; // levels per channel, over the whole picture

// The picture as the window shows it, over white, as red, green and blue levels.
std::vector<int> overWhite(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<int> levels;
    levels.reserve(std::size_t(3) * std::size_t(argb.width()) * std::size_t(argb.height()));
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            const int alpha = qAlpha(p);
            for (int level : {qRed(p), qGreen(p), qBlue(p)})
                levels.push_back((level * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    return levels;
}

// Each level averaged with the same channel of the 3 x 3 pixels around it (fewer at the border):
// sums along the rows first, then down the columns.
std::vector<double> averaged(const std::vector<int> &levels, int width, int height)
{
    const auto at = [width](int x, int y, int channel) {
        return (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + std::size_t(channel);
    };
    const auto span = [](int i, int size) {
        return std::min(size - 1, i + 1) - std::max(0, i - 1) + 1;
    };
    std::vector<int> rows(levels.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                int sum = levels[at(x, y, channel)];
                if (x > 0)
                    sum += levels[at(x - 1, y, channel)];
                if (x + 1 < width)
                    sum += levels[at(x + 1, y, channel)];
                rows[at(x, y, channel)] = sum;
            }
        }
    }
    std::vector<double> result(levels.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                int sum = rows[at(x, y, channel)];
                if (y > 0)
                    sum += rows[at(x, y - 1, channel)];
                if (y + 1 < height)
                    sum += rows[at(x, y + 1, channel)];
                result[at(x, y, channel)] = double(sum) / (span(x, width) * span(y, height));
            }
        }
    }
    return result;
}

// How a fresh rendering differs from the committed picture: on average over the picture, and
// at the place where the 3 x 3 averages differ most.
struct Difference {
    QString unusable; // not rendered, or not at the committed size
    double mean = 0;
    double local = 0;
    QPoint where;

    bool withinTolerance() const
    {
        return unusable.isEmpty() && mean <= MaxMeanDifference && local <= MaxLocalDifference;
    }
    QString toString() const
    {
        if (!unusable.isEmpty())
            return unusable;
        return QStringLiteral("%1 levels on average (at most %2), %3 around %4, %5 (at most %6)")
            .arg(mean, 0, 'f', 4)
            .arg(MaxMeanDifference)
            .arg(local, 0, 'f', 1)
            .arg(where.x())
            .arg(where.y())
            .arg(MaxLocalDifference);
    }
};

Difference renderingDifference(const QImage &committed, const QImage &fresh)
{
    Difference difference;
    if (fresh.isNull()) {
        difference.unusable = QStringLiteral("not rendered");
        return difference;
    }
    if (fresh.size() != committed.size()) {
        difference.unusable =
            QStringLiteral("rendered at %1 x %2").arg(fresh.width()).arg(fresh.height());
        return difference;
    }
    const int width = fresh.width();
    const int height = fresh.height();
    const std::vector<int> a = overWhite(committed);
    const std::vector<int> b = overWhite(fresh);

    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        total += std::abs(a[i] - b[i]);
    difference.mean = total / double(a.size());

    const std::vector<double> averageA = averaged(a, width, height);
    const std::vector<double> averageB = averaged(b, width, height);
    for (std::size_t i = 0; i < averageA.size(); ++i) {
        const double local = std::abs(averageA[i] - averageB[i]);
        if (local > difference.local) {
            difference.local = local;
            const auto pixel = qsizetype(i / 3);
            difference.where = QPoint(int(pixel % width), int(pixel / width));
        }
    }
    return difference;
}

// Runs assets/render_pictures.py: 69 means its drawing tools are missing.
struct RenderResult {
    bool toolsMissing = false;
    QString error;
};

RenderResult renderSources([[maybe_unused]] const QString &outDir,
                           [[maybe_unused]] const QString &exercise)
{
#ifdef Q_OS_WIN
    // The drawing tools are the build machine's: under Windows the rendering is not compared.
    return {true, QStringLiteral("the drawing tools run on the build machine")};
#else
    QProcess render;
    render.start(QStringLiteral(RENDER_SCRIPT), {outDir, exercise});
    if (!render.waitForStarted())
        return {true, QStringLiteral("the render script could not start")};
    if (!render.waitForFinished(120000))
        return {false, QStringLiteral("the render script did not finish")};
    const QString errors = QString::fromLocal8Bit(render.readAllStandardError()).trimmed();
    if (render.exitStatus() == QProcess::NormalExit && render.exitCode() == 69)
        return {true, errors};
    if (render.exitStatus() != QProcess::NormalExit || render.exitCode() != 0)
        return {false, errors};
    return {};
#endif
}

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void sizesAndFormats_data();
    void sizesAndFormats();
    void compiledIntoResources_data();
    void compiledIntoResources();
    void gifPaletteAndTransparency_data();
    void gifPaletteAndTransparency();
    void arrowPointsItsWay_data();
    void arrowPointsItsWay();
    void heartIsWhiteAroundTheDrawing_data();
    void heartIsWhiteAroundTheDrawing();
    void heartFamilyAtPlace_data();
    void heartFamilyAtPlace();
    void lowerVeinEdgeUnderLeaderLine();
    void pulmonaryVeinsEndWithWhiteBeyond_data();
    void pulmonaryVeinsEndWithWhiteBeyond();
    void sideBranchesReachLeftEdge_data();
    void sideBranchesReachLeftEdge();
    void doubleSizeMatchesSingleSize_data();
    void doubleSizeMatchesSingleSize();
    void renderedFilesAreUpToDate();
    void editedSourceIsCaught_data();
    void editedSourceIsCaught();
};

void PicturesTest::sizesAndFormats_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    for (const PictureInfo &picture : pictures) {
        for (int scale : {1, 2}) {
            const QString file = fileName(picture, scale);
            QTest::newRow(qPrintable(file))
                << file << QByteArray(QByteArray(picture.extension) == "jpg" ? "jpeg" : "gif")
                << QSize(picture.width * scale, picture.height * scale);
        }
    }
}

void PicturesTest::sizesAndFormats()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    QImageReader reader(pathOf(file));
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.format(), format);
    if (format == "gif")
        QCOMPARE(reader.imageCount(), 1);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
}

void PicturesTest::compiledIntoResources_data()
{
    QTest::addColumn<QString>("file");
    for (const PictureInfo &picture : pictures) {
        for (int scale : {1, 2})
            QTest::newRow(qPrintable(fileName(picture, scale))) << fileName(picture, scale);
    }
}

void PicturesTest::compiledIntoResources()
{
    QFETCH(QString, file);
    const QImage compiled(QStringLiteral(":/pictures/") + file);
    QVERIFY2(!compiled.isNull(), "missing from the resources");
    QCOMPARE(compiled, load(file));
}

void PicturesTest::gifPaletteAndTransparency_data()
{
    QTest::addColumn<QString>("file");
    for (const PictureInfo &picture : pictures) {
        if (QByteArray(picture.extension) != "gif")
            continue;
        for (int scale : {1, 2})
            QTest::newRow(qPrintable(fileName(picture, scale))) << fileName(picture, scale);
    }
}

void PicturesTest::gifPaletteAndTransparency()
{
    QFETCH(QString, file);

    QFile raw(pathOf(file));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const GifStructure gif = parseGif(raw.readAll());
    QVERIFY2(gif.error.isEmpty(), qPrintable(gif.error));
    QCOMPARE(gif.frames, 1);
    QCOMPARE(gif.globalTableEntries, 256);
    QVERIFY2(gif.transparentIndex.has_value(), "no transparent colour");
    QCOMPARE(gif.globalTable.at(*gif.transparentIndex), qRgb(255, 255, 255));

    const QImage image = load(file);
    int transparent = 0;
    int outline = 0;
    int shadedFill = 0;
    int nearWhite = 0;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0) {
                ++transparent;
                continue;
            }
            QCOMPARE(qAlpha(p), 255);
            ++opaque;
            const int r = qRed(p);
            const int g = qGreen(p);
            const int b = qBlue(p);
            QVERIFY2(r == b, describe(image, x, y).constData());
            QVERIFY2(g > r, describe(image, x, y).constData());
            if (p == qRgb(0, 132, 0))
                ++outline;
            else if (r >= 90 && r <= 140 && g >= 173 && g <= 198)
                ++shadedFill;
            else if (r >= 200)
                ++nearWhite;
        }
    }
    // A narrow arrow leaves most of its rectangle to the diagram underneath.
    QVERIFY2(transparent > opaque, "the arrow covers more than half its picture");
    // The outline takes a good share of a thin arrow's pixels, the shaded greens most
    // of the rest, and the highlights only a few.
    QVERIFY2(outline * 12 >= opaque,
             qPrintable(QStringLiteral("outline %1 of %2").arg(outline).arg(opaque)));
    QVERIFY2(shadedFill * 2 >= opaque - outline,
             qPrintable(QStringLiteral("fill %1 of %2").arg(shadedFill).arg(opaque - outline)));
    QVERIFY2(nearWhite > 0, "no highlight");
    QVERIFY2(nearWhite * 8 <= opaque,
             qPrintable(QStringLiteral("highlights %1 of %2").arg(nearWhite).arg(opaque)));
}

void PicturesTest::arrowPointsItsWay_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    struct Way {
        const char *name;
        double dx;
        double dy;
    };
    const Way ways[] = {{"up", 0, -1},   {"down", 0, 1}, {"gauche", -1, 0},
                        {"right", 1, 0}, {"up2", 1, -1}, {"down2", -1, 1}};
    for (const Way &way : ways) {
        for (int scale : {1, 2}) {
            const QString file =
                QString::fromLatin1(way.name)
                + (scale == 2 ? QStringLiteral("@2x.gif") : QStringLiteral(".gif"));
            QTest::newRow(qPrintable(file)) << file << scale << way.dx << way.dy;
        }
    }
}

void PicturesTest::arrowPointsItsWay()
{
    QFETCH(QString, file);
    QFETCH(int, scale);
    QFETCH(double, dx);
    QFETCH(double, dy);

    const QImage arrow = load(file);
    QVERIFY(!arrow.isNull());
    const std::vector<Projected> points = project(arrow, dx, dy);
    QVERIFY(!points.empty());

    // How far the picture reaches from its centre in the arrow's direction.
    const double length = std::hypot(dx, dy);
    const double reach =
        (std::abs(dx) * arrow.width() + std::abs(dy) * arrow.height()) / 2.0 / length;

    double tip = -1e9;
    double tail = 1e9;
    for (const Projected &p : points) {
        tip = std::max(tip, p.s);
        tail = std::min(tail, p.s);
    }
    // The tip reaches the picture's end in its direction, and is pointed.
    QVERIFY2(tip >= reach - 1.5 * scale,
             qPrintable(QStringLiteral("tip at %1 of %2").arg(tip).arg(reach)));
    QVERIFY2(widthAt(points, tip - 1.5 * scale, 1.5 * scale) <= 5 * scale, "blunt tip");

    // The widest part, across the barbs, is in the half nearer the tip.
    const double bin = 0.75 * scale;
    double widestAt = 0;
    double widest = 0;
    for (int step = 0; tail + 0.5 * step <= tip; ++step) {
        const double s = tail + 0.5 * step;
        const double w = widthAt(points, s, bin);
        if (w > widest) {
            widest = w;
            widestAt = s;
        }
    }
    QVERIFY2(widestAt > 0, qPrintable(QStringLiteral("widest at %1").arg(widestAt)));

    // Long and narrow: the barbs span well under half the arrow's length, and the shaft
    // widens from the head towards the tail.
    QVERIFY(widest * 2 < tip - tail);
    const double nearTail = widthAt(points, tail + 3 * scale, bin);
    const double middle = widthAt(points, (tip + tail) / 2 - 0.1 * (tip - tail), bin);
    QVERIFY2(
        nearTail > middle,
        qPrintable(
            QStringLiteral("shaft %1 at the tail, %2 in the middle").arg(nearTail).arg(middle)));
    QVERIFY2(widest > 1.8 * nearTail, "no barbs");
}

void PicturesTest::heartIsWhiteAroundTheDrawing_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("heart.jpg") << 1;
    QTest::newRow("heart@2x.jpg") << 2;
}

void PicturesTest::heartIsWhiteAroundTheDrawing()
{
    QFETCH(int, scale);
    const QImage heart =
        load(scale == 2 ? QStringLiteral("heart@2x.jpg") : QStringLiteral("heart.jpg"));
    QCOMPARE(heart.size(), QSize(402, 518) * scale);

    // A rectangle of 1x pixels, as the pixels that cover it at this scale.
    const auto scaled = [scale](QPoint topLeft, QPoint bottomRight) {
        return QRect(topLeft * scale, (bottomRight + QPoint(1, 1)) * scale - QPoint(1, 1));
    };
    const auto allWhite = [&heart](const QRect &area) -> QByteArray {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!isWhite(heart.pixel(x, y)))
                    return describe(heart, x, y);
            }
        }
        return {};
    };
    const auto someDrawing = [&heart](const QRect &area) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!isWhite(heart.pixel(x, y), 200))
                    return true;
            }
        }
        return false;
    };

    // The drawing spans columns 5 to 398 and rows 9 to 456, the rest is white.
    const std::vector<std::pair<const char *, QRect>> margins = {
        {"left", scaled({0, 0}, {4, 517})},
        {"right", scaled({399, 0}, {401, 517})},
        {"top", scaled({0, 0}, {401, 8})},
        {"bottom", scaled({0, 457}, {401, 517})},
        // Where the aorta's arrow overhangs the vessel's upper end.
        {"above the aorta", scaled({141, 4}, {180, 24})},
        // Where the pulmonary veins' arrow starts, beyond the lower vein.
        {"beyond the veins", scaled({384, 148}, {401, 181})},
    };
    for (const auto &[where, area] : margins) {
        const QByteArray failure = allWhite(area);
        QVERIFY2(failure.isEmpty(), (QByteArray(where) + ": " + failure).constData());
    }
    QVERIFY2(someDrawing(scaled({160, 26}, {160, 26})), "the aorta does not reach row 26");
    QVERIFY2(someDrawing(scaled({5, 0}, {5, 517})), "nothing drawn in column 5");
    QVERIFY2(someDrawing(scaled({398, 0}, {398, 517})), "nothing drawn in column 398");
    QVERIFY2(someDrawing(scaled({0, 9}, {401, 9})), "nothing drawn in row 9");
    QVERIFY2(someDrawing(scaled({0, 456}, {401, 456})), "nothing drawn in row 456");
}

void PicturesTest::heartFamilyAtPlace_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("family");

    // Each place is checked on the diagram and on its double-size version.
    const auto add = [](const QString &name, QPoint place, int radius, Family family) {
        QTest::newRow(qPrintable(name)) << 1 << place << radius << int(family);
        QTest::newRow(qPrintable(name + QStringLiteral(" @2x")))
            << 2 << place << radius << int(family);
    };
    // Leader-line ends: the structure that the answer box names, with some room around.
    add(QStringLiteral("box 0, side branch at the vena cava"), {56, 91}, 2, Family::Blue);
    add(QStringLiteral("box 1, foot of the pulmonary trunk"), {190, 161}, 3, Family::Purple);
    add(QStringLiteral("box 2, right atrium"), {96, 220}, 8, Family::Blue);
    add(QStringLiteral("box 3, right ventricle"), {152, 341}, 8, Family::Blue);
    add(QStringLiteral("box 4, muscular wall"), {366, 318}, 8, Family::Wall);
    add(QStringLiteral("box 5, left ventricle"), {260, 267}, 8, Family::Red);
    add(QStringLiteral("box 6, left atrium"), {297, 147}, 8, Family::Red);
    add(QStringLiteral("box 7, aorta"), {168, 104}, 3, Family::Red);

    // Under the vena cava's arrow (columns 72-111, rows 28-115).
    for (int y : {28, 50, 75, 100, 115}) {
        for (int x : {75, 92, 108})
            add(QStringLiteral("vena cava at %1, %2").arg(x).arg(y), {x, y}, 0, Family::Blue);
    }
    // Under the aorta's arrow (columns 141-180), from the vessel's upper end down.
    add(QStringLiteral("aorta's open end"), {160, 30}, 2, Family::Red);
    for (int y : {45, 70, 91}) {
        for (int x : {143, 160, 178})
            add(QStringLiteral("aorta at %1, %2").arg(x).arg(y), {x, y}, 0, Family::Red);
    }
    // Along the pulmonary artery's arrow, from its tail (lower left) to its tip.
    for (int step = 0; step <= 6; ++step) {
        const QPoint p(196 + 10 * step, 137 - 10 * step);
        add(QStringLiteral("pulmonary artery at %1, %2").arg(p.x()).arg(p.y()), p, 2,
            Family::Purple);
    }
    // The two pulmonary veins, left of their open ends.
    add(QStringLiteral("upper pulmonary vein"), {365, 133}, 2, Family::Blue);
    add(QStringLiteral("lower pulmonary vein"), {365, 164}, 4, Family::Blue);
}

void PicturesTest::heartFamilyAtPlace()
{
    QFETCH(int, scale);
    QFETCH(QPoint, place);
    QFETCH(int, radius);
    QFETCH(int, family);

    const QImage heart =
        load(scale == 2 ? QStringLiteral("heart@2x.jpg") : QStringLiteral("heart.jpg"));
    const QPoint centre = place * scale;
    const int reach = radius * scale;
    for (int y = centre.y() - reach; y <= centre.y() + reach; ++y) {
        for (int x = centre.x() - reach; x <= centre.x() + reach; ++x) {
            QVERIFY2(familyOf(heart.pixel(x, y)) == Family(family),
                     (describe(heart, x, y) + ", wanted " + nameOf(Family(family))).constData());
        }
    }
}

void PicturesTest::lowerVeinEdgeUnderLeaderLine()
{
    // Box 8's leader line ends on the lower edge of the lower pulmonary vein: at the
    // end, the vein's outline or the white just below it; a few pixels up, the vein.
    const QImage heart = load(QStringLiteral("heart.jpg"));
    const Family atEnd = familyOf(heart.pixel(359, 175));
    QVERIFY2(atEnd == Family::Outline || atEnd == Family::White,
             describe(heart, 359, 175).constData());
    bool outlineNear = false;
    for (int y = 172; y <= 176; ++y)
        outlineNear = outlineNear || familyOf(heart.pixel(359, y)) == Family::Outline;
    QVERIFY2(outlineNear, "no vein outline by (359, 175)");
    QVERIFY2(familyOf(heart.pixel(359, 169)) == Family::Blue,
             describe(heart, 359, 169).constData());
    QVERIFY2(familyOf(heart.pixel(359, 180)) == Family::White,
             describe(heart, 359, 180).constData());
}

void PicturesTest::pulmonaryVeinsEndWithWhiteBeyond_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("endColumn");
    for (int scale : {1, 2}) {
        const char *suffix = scale == 2 ? " @2x" : "";
        QTest::newRow(qPrintable(QStringLiteral("upper vein") + QLatin1String(suffix)))
            << scale << 125 << 140 << 378;
        QTest::newRow(qPrintable(QStringLiteral("lower vein") + QLatin1String(suffix)))
            << scale << 155 << 173 << 383;
    }
}

void PicturesTest::pulmonaryVeinsEndWithWhiteBeyond()
{
    QFETCH(int, scale);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, endColumn);

    const QImage heart =
        load(scale == 2 ? QStringLiteral("heart@2x.jpg") : QStringLiteral("heart.jpg"));
    // In pixels of this scale: the vein's first and last rows and its last column.
    const int top = firstRow * scale;
    const int bottom = (lastRow + 1) * scale - 1;
    const int end = (endColumn + 1) * scale - 1;
    const int probe = end - 4 * scale;

    // The vein fills its rows and no more: white just above and below it at the end.
    QVERIFY2(isWhite(heart.pixel(probe, top - 2 * scale)),
             describe(heart, probe, top - 2 * scale).constData());
    QVERIFY2(isWhite(heart.pixel(probe, bottom + 2 * scale)),
             describe(heart, probe, bottom + 2 * scale).constData());
    QVERIFY2(!isWhite(heart.pixel(probe, top), 200), describe(heart, probe, top).constData());
    QVERIFY2(!isWhite(heart.pixel(probe, bottom), 200), describe(heart, probe, bottom).constData());

    // Across the middle of its height the vein's open end is the last drawn column.
    const int margin = (bottom - top) / 4;
    for (int y = top + margin; y <= bottom - margin; ++y) {
        int last = -1;
        for (int x = 300 * scale; x < heart.width(); ++x) {
            if (!isWhite(heart.pixel(x, y), 200))
                last = x;
        }
        QVERIFY2(last == end,
                 qPrintable(QStringLiteral("row %1 ends at column %2").arg(y).arg(last)));
        for (int x = end + 1 + scale; x < heart.width(); ++x)
            QVERIFY2(isWhite(heart.pixel(x, y)), describe(heart, x, y).constData());
    }
}

void PicturesTest::sideBranchesReachLeftEdge_data()
{
    QTest::addColumn<int>("edgeRow");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    // The row where the branch meets the picture's left edge, and the rows it may
    // take on its way to the vena cava.
    QTest::newRow("upper branch") << 30 << 20 << 62;
    QTest::newRow("lower branch") << 89 << 78 << 110;
}

void PicturesTest::sideBranchesReachLeftEdge()
{
    QFETCH(int, edgeRow);
    QFETCH(int, top);
    QFETCH(int, bottom);
    const QImage heart = load(QStringLiteral("heart.jpg"));
    // The branch's open end is drawn from column 5, and the branch is blue all the
    // way from there to the vena cava.
    QVERIFY2(familyOf(heart.pixel(5, edgeRow)) == Family::Outline,
             describe(heart, 5, edgeRow).constData());
    QVERIFY2(isWhite(heart.pixel(3, edgeRow)), describe(heart, 3, edgeRow).constData());
    for (int x = 12; x <= 70; ++x) {
        int blue = 0;
        for (int y = top; y <= bottom; ++y)
            blue += familyOf(heart.pixel(x, y)) == Family::Blue ? 1 : 0;
        QVERIFY2(blue >= 8, qPrintable(QStringLiteral("no blue branch at column %1").arg(x)));
    }
}

void PicturesTest::doubleSizeMatchesSingleSize_data()
{
    QTest::addColumn<QString>("file");
    for (const PictureInfo &picture : pictures)
        QTest::newRow(picture.name) << fileName(picture, 1);
}

void PicturesTest::doubleSizeMatchesSingleSize()
{
    // The @2x pictures come from the same drawing: shrunk to 1x they look alike.
    QFETCH(QString, file);
    QString doubled = file;
    doubled.insert(doubled.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    const QImage single = load(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage shrunk =
        load(doubled)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(shrunk.size(), single.size());
    qint64 difference = 0;
    for (int y = 0; y < single.height(); ++y) {
        for (int x = 0; x < single.width(); ++x) {
            const QRgb a = single.pixel(x, y);
            const QRgb b = shrunk.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                          + std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
        }
    }
    const double perChannel = double(difference) / (4.0 * single.width() * single.height());
    QVERIFY2(perChannel < 12, qPrintable(QStringLiteral("mean difference %1").arg(perChannel)));
}

void PicturesTest::renderedFilesAreUpToDate()
{
    // Renders the sources again into a scratch folder: every committed picture must be what
    // its source gives, within the tolerance for other versions of the drawing tools.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const RenderResult render = renderSources(scratch.path(), exerciseFile);
    if (render.toolsMissing)
        QSKIP(qPrintable(QStringLiteral("rendering tools not installed, not checked: ")
                         + render.error));
    QVERIFY2(render.error.isEmpty(), qPrintable(render.error));

    for (const PictureInfo &picture : pictures) {
        for (int scale : {1, 2}) {
            const QString file = fileName(picture, scale);
            const Difference difference =
                renderingDifference(load(file), QImage(scratch.filePath(file)));
            QVERIFY2(difference.withinTolerance(),
                     qPrintable(file + QStringLiteral(" is not what its source gives (")
                                + difference.toString()
                                + QStringLiteral("): run assets/render_pictures.py")));
            if (difference.mean > 0)
                qInfo("%s: %s", qPrintable(file), qPrintable(difference.toString()));
        }
    }
}

void PicturesTest::editedSourceIsCaught_data()
{
    // Small edits of a source, each of a kind that changes what the pupil sees, and the
    // picture whose two sizes must then no longer match.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("picture");
    QTest::newRow("a vein's open end one pixel further right")
        << "heart.svg"
        << R"svg(<ellipse cx="381.5" cy="164.5")svg"
        << R"svg(<ellipse cx="382.5" cy="164.5")svg"
        << "heart";
    QTest::newRow("a papillary muscle one pixel higher") << "heart.svg"
                                                         << "M 146,410 C 148,398"
                                                         << "M 146,409 C 148,397"
                                                         << "heart";
    QTest::newRow("the cords a third of a pixel wider")
        << "heart.svg"
        << R"svg(stroke="rgb(250,240,226)" stroke-width="1.2")svg"
        << R"svg(stroke="rgb(250,240,226)" stroke-width="1.6")svg"
        << "heart";
    QTest::newRow("the vena cava's blue 16 levels darker")
        << "heart.svg"
        << R"svg(stroke="rgb(64,108,212)" stroke-width="44")svg"
        << R"svg(stroke="rgb(64,108,196)" stroke-width="44")svg"
        << "heart";
    QTest::newRow("an arrow's tip one pixel lower") << "up.svg"
                                                    << "M 20,1.2"
                                                    << "M 20,2.2"
                                                    << "up";
    QTest::newRow("an arrow's outline 8 levels lighter") << "up.svg"
                                                         << R"svg(stroke="rgb(0,132,0)")svg"
                                                         << R"svg(stroke="rgb(0,140,0)")svg"
                                                         << "up";
}

void PicturesTest::editedSourceIsCaught()
{
    QFETCH(QString, source);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, picture);

    // A copy of the sources with the one edit, rendered into a scratch folder.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QDir sources = QFileInfo(exerciseFile).dir();
    for (const QString &file :
         sources.entryList({QStringLiteral("*.svg"), QStringLiteral("*.json")}, QDir::Files))
        QVERIFY(QFile::copy(sources.filePath(file), scratch.filePath(file)));
    QFile edited(scratch.filePath(source));
    QVERIFY(edited.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(edited.readAll());
    edited.close();
    QCOMPARE(text.count(before), 1);
    text.replace(before, after);
    QVERIFY(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edited.write(text.toUtf8());
    edited.close();

    const QString out = scratch.filePath(QStringLiteral("out"));
    const RenderResult render =
        renderSources(out, scratch.filePath(QFileInfo(exerciseFile).fileName()));
    if (render.toolsMissing)
        QSKIP(qPrintable(QStringLiteral("rendering tools not installed, not checked: ")
                         + render.error));
    QVERIFY2(render.error.isEmpty(), qPrintable(render.error));

    // The edited picture no longer matches, at either size; every other one still does.
    for (const PictureInfo &info : pictures) {
        for (int scale : {1, 2}) {
            const QString file = fileName(info, scale);
            const Difference difference =
                renderingDifference(load(file), QImage(QDir(out).filePath(file)));
            if (QLatin1String(info.name) == picture) {
                QVERIFY2(
                    !difference.withinTolerance(),
                    qPrintable(file + QStringLiteral(" still matches: ") + difference.toString()));
                qInfo("%s: %s", qPrintable(file), qPrintable(difference.toString()));
            } else {
                QVERIFY2(difference.withinTolerance(),
                         qPrintable(file + QStringLiteral(": ") + difference.toString()));
            }
        }
    }
}

QTEST_GUILESS_MAIN(PicturesTest)

#include "tst_pictures.moc"
