/*
 * Checks how the heart's four flow arrows change when clicked and which direction of each is
 * right. An arrow's state is just its keyword: rules::flip turns the current keyword into the
 * next, and rules::is_correct compares a keyword with the key. The tests take the starting keyword
 * from the key, then feed each result of flip back in as the next state.
 */
#include "heartkey.h"
#include "qtext.h"
#include "rules/scoring.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The heart's arrows, in the order the marking scores them.
enum class FlowArrow { Image2, Image3, Image4, Image5 };

// The enumerator's number is the index into the key's arrows, so the enum must keep their order.
// The reference stays valid because heart_key() holds the key in a static.
const rules::ArrowKey &key(FlowArrow arrow)
{
    return heart_key().arrows.at(std::size_t(arrow));
}

// `initial` is an index into the arrow's directions, not a keyword.
QString initial_keyword(FlowArrow arrow)
{
    return qs(key(arrow).directions.at(key(arrow).initial).keyword);
}

} // namespace

Q_DECLARE_METATYPE(FlowArrow)

class TestFlowArrows : public QObject
{
    Q_OBJECT

private slots:
    void clicksFromTheStart_data();
    void clicksFromTheStart();
    void flipComparesWithAOnly_data();
    void flipComparesWithAOnly();
    void untouchedArrowsScoreTwo();
};

void TestFlowArrows::clicksFromTheStart_data()
{
    QTest::addColumn<FlowArrow>("arrow");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("afterOne");
    QTest::addColumn<QString>("afterTwo");
    QTest::addColumn<QString>("scoring");

    // Image2 and Image4 start wrong and need one click; Image3 and Image5 start right, and one
    // click spoils them.
    QTest::newRow("Image2 vena cava")
        << FlowArrow::Image2 << u"up"_s << u"down"_s << u"up"_s << u"down"_s;
    QTest::newRow("Image3 pulmonary veins")
        << FlowArrow::Image3 << u"left"_s << u"right"_s << u"left"_s << u"left"_s;
    QTest::newRow("Image4 pulmonary artery")
        << FlowArrow::Image4 << u"down2"_s << u"up2"_s << u"down2"_s << u"up2"_s;
    QTest::newRow("Image5 aorta") << FlowArrow::Image5 << u"up"_s << u"down"_s << u"up"_s
                                  << u"up"_s;
}

void TestFlowArrows::clicksFromTheStart()
{
    QFETCH(FlowArrow, arrow);
    QFETCH(QString, initial);
    QFETCH(QString, afterOne);
    QFETCH(QString, afterTwo);
    QFETCH(QString, scoring);

    QCOMPARE(initial_keyword(arrow), initial);
    const QString one = qs(rules::flip(key(arrow), view(initial)));
    QCOMPARE(one, afterOne);
    QCOMPARE(qs(rules::flip(key(arrow), view(one))), afterTwo);

    // Exactly one of the two states may be right, so both are checked: for Image2, "up" must fail
    // and "down" must pass.
    for (const QString &state : {initial, one})
        QCOMPARE(rules::is_correct(key(arrow), view(state)), state == scoring);
}

void TestFlowArrows::flipComparesWithAOnly_data()
{
    QTest::addColumn<FlowArrow>("arrow");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("flipped");

    QTest::newRow("unknown keyword becomes A") << FlowArrow::Image2 << u"sideways"_s << u"up"_s;
    QTest::newRow("empty becomes A") << FlowArrow::Image3 << u""_s << u"left"_s;
    QTest::newRow("case matters") << FlowArrow::Image5 << u"UP"_s << u"up"_s;
    // The fallback isn't the starting direction: Image4 starts at "down2", yet an unknown keyword
    // gives "up2".
    QTest::newRow("other pair's keyword") << FlowArrow::Image4 << u"up"_s << u"up2"_s;
}

void TestFlowArrows::flipComparesWithAOnly()
{
    QFETCH(FlowArrow, arrow);
    QFETCH(QString, current);
    QFETCH(QString, flipped);
    QCOMPARE(qs(rules::flip(key(arrow), view(current))), flipped);
}

void TestFlowArrows::untouchedArrowsScoreTwo()
{
    QCOMPARE(heart_key().arrows.size(), 4u);
    int correct = 0;
    for (FlowArrow arrow :
         {FlowArrow::Image2, FlowArrow::Image3, FlowArrow::Image4, FlowArrow::Image5})
        correct += rules::is_correct(key(arrow), view(initial_keyword(arrow))) ? 1 : 0;
    // Image3 and Image5 are the two; the lines below name them, as the count alone would accept
    // another pair.
    QCOMPARE(correct, 2);
    QVERIFY(rules::is_correct(key(FlowArrow::Image3), u"left"));
    QVERIFY(rules::is_correct(key(FlowArrow::Image5), u"up"));
    // Keywords are compared as they are, without the upper-casing that typed answers get.
    QVERIFY(!rules::is_correct(key(FlowArrow::Image5), u"Up"));
}

QTEST_APPLESS_MAIN(TestFlowArrows)
#include "tst_flowarrows.moc"
