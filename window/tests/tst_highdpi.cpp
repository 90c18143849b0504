// The exercise window on screens scaled to 100 %, 150 % and 200 %: the same logical layout,
// with the diagram and the arrows drawn from their twice-as-large renderings, so they are as
// sharp as the screen allows. Run once per scale factor, with QT_SCALE_FACTOR set (see
// CMakeLists.txt); the window is grabbed rather than shown. Each element's designed place is
// checked at every scale by tst_form1's layout table.

#include "exercisetesting.h"
#include "form1.h"
#include "picturebox.h"
#include "pictures.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The scale factor the test was started with, 1 when none was given.
qreal requested_scale()
{
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

// The mean squared difference between neighbouring pixels: an edge of the same contrast counts
// for more when it changes in one step than when a blur spreads it over several pixels.
double sharpness(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y + 1 < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        const uchar *below = grey.constScanLine(y + 1);
        for (int x = 0; x + 1 < grey.width(); ++x) {
            const int across = row[x + 1] - row[x];
            const int down = below[x] - row[x];
            sum += across * across + down * down;
            count += 2;
        }
    }
    return count == 0 ? 0 : sum / double(count);
}

// How many of the image's 2 x 2 blocks (at even coordinates) are not of one colour: none when
// every logical pixel was simply drawn as four device pixels.
int blocks_with_detail(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y + 1 < rgb.height(); y += 2) {
        for (int x = 0; x + 1 < rgb.width(); x += 2) {
            const QRgb p = rgb.pixel(x, y);
            if (rgb.pixel(x + 1, y) != p || rgb.pixel(x, y + 1) != p
                || rgb.pixel(x + 1, y + 1) != p)
                ++count;
        }
    }
    return count;
}

// The largest difference of one colour channel between two images of the same size.
int largest_difference(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

class TestHighDpi : public QObject, public ExerciseFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sameLayoutAsAtScaleOne();
    void pictures_data();
    void pictures();
    void grabMatchesScreen();
    void drawnPixelForPixel();
    void arrowSharperThanUpscaled();

private:
    QImage grabbed(const QRect &logical) const;
};

void TestHighDpi::initTestCase()
{
    QApplication::setStyle(u"Fusion"_s);
    // The scale factor took effect: without it every check below would pass at 1 only.
    QCOMPARE(qApp->devicePixelRatio(), requested_scale());
}

void TestHighDpi::init()
{
    createExercise();
}

void TestHighDpi::cleanup()
{
    closeExercise();
}

QImage TestHighDpi::grabbed(const QRect &logical) const
{
    return m_form->grab(logical).toImage();
}

// Every widget of the window, lines and self-sizing labels included, has the geometry it has
// at scale 1: the run at 1 writes it down (into HIGHDPI_LAYOUT_FILE), the others compare.
void TestHighDpi::sameLayoutAsAtScaleOne()
{
    const QString path = qEnvironmentVariable("HIGHDPI_LAYOUT_FILE");
    if (path.isEmpty())
        QSKIP("HIGHDPI_LAYOUT_FILE is not set");

    QStringList layout{u"Form1 %1 %2"_s.arg(m_form->width()).arg(m_form->height())};
    for (const QWidget *widget : m_form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect r = widget->geometry();
        layout << u"%1 %2 %3 %4 %5"_s.arg(widget->objectName())
                      .arg(r.x())
                      .arg(r.y())
                      .arg(r.width())
                      .arg(r.height());
    }
    QCOMPARE(layout.size(), 31);

    QFile file(path);
    if (qApp->devicePixelRatio() == 1.0) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        file.write(layout.join(u'\n').toUtf8());
        return;
    }
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text),
             "the run at scale 1 writes the layout first");
    const QStringList atOne = QString::fromUtf8(file.readAll()).split(u'\n');
    QCOMPARE(layout, atOne);
}

void TestHighDpi::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    QTest::newRow("Image1") << u"Image1"_s << QSize(402, 518);
    QTest::newRow("Image2") << u"Image2"_s << QSize(40, 88);
    QTest::newRow("Image3") << u"Image3"_s << QSize(85, 34);
    QTest::newRow("Image4") << u"Image4"_s << QSize(69, 69);
    QTest::newRow("Image5") << u"Image5"_s << QSize(40, 88);
}

// Above one device pixel per logical pixel, the pictures are the twice-as-large renderings,
// at the same logical size; also the picture an arrow gets from a click.
void TestHighDpi::pictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    const qreal expected = qApp->devicePixelRatio() > 1 ? 2.0 : 1.0;
    auto *box = control<PictureBox>(name);
    QCOMPARE(box->picture().devicePixelRatio(), expected);
    QCOMPARE(box->picture().deviceIndependentSize().toSize(), size);
    QCOMPARE(box->picture().size(), size * expected);

    if (name != u"Image1") {
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QCOMPARE(box->picture().devicePixelRatio(), expected);
        QCOMPARE(box->picture().deviceIndependentSize().toSize(), size);
    }
}

void TestHighDpi::grabMatchesScreen()
{
    const QPixmap grab = m_form->grab();
    QCOMPARE(grab.devicePixelRatio(), qApp->devicePixelRatio());
    QCOMPARE(grab.deviceIndependentSize().toSize(), QSize(706, 493));
    QCOMPARE(grab.size(), (QSizeF(706, 493) * qApp->devicePixelRatio()).toSize());
}

// At 2, the diagram and an arrow show the large renderings' own pixels: a stretch of the
// diagram that nothing covers, and the arrow on the aorta over the diagram.
void TestHighDpi::drawnPixelForPixel()
{
    if (qApp->devicePixelRatio() != 2.0)
        QSKIP("the pixels of the large renderings map one to one at scale 2 only");

    const QImage heart = load_picture(u"heart"_s, 2.0).toImage();
    const QPoint diagram(161, 10);

    const QRect free(250, 380, 150, 60); // window pixels below the chambers, free of lines
    const QImage freeGrab = grabbed(free);
    QCOMPARE(freeGrab.size(), free.size() * 2);
    QCOMPARE(largest_difference(freeGrab,
                                heart.copy(QRect((free.topLeft() - diagram) * 2, free.size() * 2))),
             0);

    const QRect arrow(302, 14, 40, 88);
    QImage expected(arrow.size() * 2, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        QImage up = load_picture(u"up"_s, 2.0).toImage();
        up.setDevicePixelRatio(1.0);
        QImage under = heart;
        under.setDevicePixelRatio(1.0);
        painter.drawImage((diagram - arrow.topLeft()) * 2, under);
        painter.drawImage(0, 0, up);
    }
    QCOMPARE(largest_difference(grabbed(arrow), expected), 0);
}

// At 2, the arrow on the aorta and the diagram around it are sharper than the same window at
// 1 blown up to twice its size.
void TestHighDpi::arrowSharperThanUpscaled()
{
    if (qApp->devicePixelRatio() != 2.0)
        QSKIP("compared at scale 2 only");

    const QRect arrow(302, 14, 40, 88);
    const QImage sharp = grabbed(arrow);

    // The same region as the window shows it at 1: the diagram, then the arrow over it.
    QImage plain(arrow.size(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        QPainter painter(&plain);
        painter.drawPixmap(QPoint(161, 10) - arrow.topLeft(), load_picture(u"heart"_s, 1.0));
        painter.drawPixmap(0, 0, load_picture(u"up"_s, 1.0));
    }
    // Blown up smoothly (blurred), or pixel by pixel as a painter draws a small picture on a
    // large screen (blocky: each step of an edge twice as long).
    const double smooth =
        sharpness(plain.scaled(arrow.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QImage blockyImage =
        plain.scaled(arrow.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const double blocky = sharpness(blockyImage);

    const double grabbedSharpness = sharpness(sharp);
    qInfo("sharpness at 2: %.1f; the window at 1 upscaled: %.1f smoothly, %.1f pixel by pixel",
          grabbedSharpness, smooth, blocky);
    QVERIFY2(grabbedSharpness > 1.4 * smooth,
             qPrintable(u"%1 against %2"_s.arg(grabbedSharpness).arg(smooth)));

    // Edges that step within a logical pixel: the large rendering's detail, which a small
    // picture drawn pixel by pixel cannot have.
    const int detail = blocks_with_detail(sharp);
    qInfo("2 x 2 blocks with detail: %d at 2, %d in the window at 1 drawn pixel by pixel", detail,
          blocks_with_detail(blockyImage));
    QVERIFY2(detail > 100, qPrintable(QString::number(detail)));
}

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
