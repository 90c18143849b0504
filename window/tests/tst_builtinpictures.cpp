// The pictures built into the program show exactly the pixels of the committed picture files:
// a normal-density screen's, which the build decodes ahead, and a high-density screen's, which
// are decoded as the window opens.

#include "pictures.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

class TestBuiltInPictures : public QObject
{
    Q_OBJECT

private slots:
    void samePixelsAsTheFile_data();
    void samePixelsAsTheFile();
};

void TestBuiltInPictures::samePixelsAsTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::addColumn<QString>("file");

    const QStringList arrows{u"up"_s, u"down"_s, u"gauche"_s, u"right"_s, u"up2"_s, u"down2"_s};
    QTest::newRow("heart") << u"heart"_s << 1.0 << u":/pictures/heart.jpg"_s;
    QTest::newRow("heart@2x") << u"heart"_s << 2.0 << u":/pictures/heart@2x.jpg"_s;
    for (const QString &arrow : arrows) {
        QTest::addRow("%s", qPrintable(arrow)) << arrow << 1.0 << u":/pictures/%1.gif"_s.arg(arrow);
        QTest::addRow("%s@2x", qPrintable(arrow))
            << arrow << 2.0 << u":/pictures/%1@2x.gif"_s.arg(arrow);
    }
}

void TestBuiltInPictures::samePixelsAsTheFile()
{
    QFETCH(QString, name);
    QFETCH(qreal, devicePixelRatio);
    QFETCH(QString, file);

    const QImage shown = load_picture_image(name, devicePixelRatio);
    const QImage decoded(file);
    QVERIFY(!decoded.isNull());
    QCOMPARE(shown.size(), decoded.size());
    QCOMPARE(shown.devicePixelRatio(), devicePixelRatio);
    // Compared as the screen gets them: transparent pixels are equal whatever colour they hold.
    const QImage expected = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage actual = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < expected.height(); ++y) {
        const auto *want = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        const auto *got = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            if (want[x] != got[x])
                QFAIL(qPrintable(u"pixel %1,%2: %3 instead of %4"_s.arg(x)
                                     .arg(y)
                                     .arg(uint(got[x]), 8, 16, QChar(u'0'))
                                     .arg(uint(want[x]), 8, 16, QChar(u'0'))));
        }
    }
}

QTEST_MAIN(TestBuiltInPictures)
#include "tst_builtinpictures.moc"
