/*
 * Checks the marking of the whole heart exercise, from typed answers and arrow keywords to points,
 * mark and the captions shown in the window. Most tests go through mark(), which hands the inputs
 * to rules::mark_exercise and copies the result into Qt types. The expected texts are either
 * written out in the tables or computed by integer helpers, so they don't share the rounding of
 * the code under test. number_text and caption are also tested alone, with values and wordings the
 * heart doesn't use.
 */
#include "heartkey.h"
#include "qtext.h"
#include "rules/numbertext.h"
#include "rules/scoring.h"

#include <QLocale>

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The heart's nine boxes and four arrows.
constexpr std::size_t BoxCount = 9;
constexpr std::size_t ArrowCount = 4;
using Answers = std::array<QString, BoxCount>;
using Keywords = std::array<QString, ArrowCount>;

// The starting directions. Image3 and Image5 already point the right way, so these keywords alone
// are worth 2 points.
const Keywords untouchedArrows{u"up"_s, u"left"_s, u"down2"_s, u"up"_s};
// Each keyword is the other direction of its pair, so the arrows add nothing and a test can count
// box points alone.
const Keywords allArrowsWrong{u"up"_s, u"right"_s, u"down2"_s, u"down"_s};
const Keywords allArrowsRight{u"down"_s, u"left"_s, u"up2"_s, u"up"_s};

const Answers allFull{
    u"veine cave"_s,        u"artère pulmonaire"_s, u"oreillette droite"_s, u"ventricule droit"_s,
    u"myocarde"_s,          u"ventricule gauche"_s, u"oreillette gauche"_s, u"aorte"_s,
    u"veines pulmonaires"_s};

// Entry i is in the half list of box i only: "ventricule droite" is half an answer here in box 5,
// but a full one in box 3.
const Answers oneHalfEach{u"veines"_s,     u"artere"_s, u"oreilete"_s,
                          u"vantricule"_s, u"muscle"_s, u"ventricule droite"_s,
                          u"oreillette"_s, u"artère"_s, u"pulmonaire"_s};

// The results as the window shows them, with the locale's decimal separator.
struct Marked {
    double points = 0;
    double mark = 0;
    QList<int> fullyCorrect;
    QString pointsCaption;
    QString markCaption;
};

// The views made here borrow the caller's strings, which must outlive the call to mark_exercise.
// The Marked returned owns its texts and lists, so it can be kept and compared later.
Marked mark(const Answers &answers, const Keywords &keywords, const QLocale &locale)
{
    std::array<std::u16string_view, BoxCount> answerViews;
    for (std::size_t box = 0; box < answers.size(); ++box)
        answerViews[box] = view(answers[box]);
    std::array<std::u16string_view, ArrowCount> keywordViews;
    for (std::size_t arrow = 0; arrow < keywords.size(); ++arrow)
        keywordViews[arrow] = view(keywords[arrow]);
    const rules::MarkingResult result =
        rules::mark_exercise(heart_key(), answerViews, keywordViews, view(locale.decimalPoint()));
    return {result.points, result.mark,
            QList<int>(result.fullyCorrect.begin(), result.fullyCorrect.end()),
            qs(result.pointsCaption), qs(result.markCaption)};
}

// Language and country are both fixed, so the separator doesn't depend on the settings of the
// machine running the tests.
QLocale french()
{
    return QLocale(QLocale::French, QLocale::France);
}
QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// The expected texts, worked out with integers only: halfPoints / 2 points,
// and floor(halfPoints / 2 * 10 / 14 * 100) = floor(halfPoints * 1000 / 28) hundredths.
QString pointsText(int halfPoints, QChar separator)
{
    // The integer division drops the half, which the next lines put back: 9 half points give "4",
    // then the separator and "5".
    QString text = QString::number(halfPoints / 2);
    if (halfPoints % 2 != 0)
        text += separator + u"5"_s;
    return text;
}

QString markText(int halfPoints, QChar separator)
{
    // Integer division cuts rather than rounds: 4 half points give 4000 / 28 = 142, so the mark is
    // 1.42 although 2 * 10 / 14 is nearer 1.43.
    const int hundredths = halfPoints * 1000 / 28;
    QString text = QString::number(hundredths / 100);
    int decimals = hundredths % 100;
    if (decimals == 0)
        return text;
    // The padding keeps a zero right after the separator: 3 half points give 107 hundredths, and
    // without it 1.07 would read 1.7. A closing zero is dropped instead: 7 half points give 250,
    // written 2.5.
    QString digits = QString::number(decimals).rightJustified(2, u'0');
    if (digits.endsWith(u'0'))
        digits.chop(1);
    return text + separator + digits;
}

// Inputs that earn exactly halfPoints: whole points from arrows then boxes, a half from a box.
void inputsFor(int halfPoints, Answers &answers, Keywords &keywords)
{
    // Works for 0 to 26 half points. With 13, six whole points are needed: four come from the
    // arrows, two from boxes 0 and 1, and the half then goes to box 2. At 26 all nine boxes are
    // used and nothing is left over; 27 would need a tenth box.
    keywords = allArrowsWrong;
    answers = Answers{};
    int whole = halfPoints / 2;
    for (int arrow = 0; arrow < int(ArrowCount) && whole > 0; ++arrow, --whole)
        keywords[static_cast<std::size_t>(arrow)] = allArrowsRight[static_cast<std::size_t>(arrow)];
    // Declared outside the loop because the half answer goes into the first box the loop left
    // empty.
    int box = 0;
    for (; whole > 0; ++box, --whole)
        answers[static_cast<std::size_t>(box)] = allFull[static_cast<std::size_t>(box)];
    if (halfPoints % 2 != 0)
        answers[static_cast<std::size_t>(box)] = oneHalfEach[static_cast<std::size_t>(box)];
}

} // namespace

class TestMarking : public QObject
{
    Q_OBJECT

private slots:
    void wholeExercise_data();
    void wholeExercise();
    void everyPointTotal_data();
    void everyPointTotal();
    void numberText_data();
    void numberText();
    void captionChoice_data();
    void captionChoice();
    void halfAnswerLeavesBoxUncoloured();
    void markingTwiceGivesTheSameResult();
    void eachElementsPoints();
};

void TestMarking::wholeExercise_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<Keywords>("keywords");
    QTest::addColumn<double>("points");
    QTest::addColumn<QList<int>>("green");
    QTest::addColumn<QString>("englishPoints");
    QTest::addColumn<QString>("englishMark");
    QTest::addColumn<QString>("frenchMark");

    // Empty boxes still leave the 2 points of the untouched arrows. 2 * 10 / 14 is 1.428..., cut
    // to 1.42.
    QTest::newRow("nothing done") << Answers{} << untouchedArrows << 2.0 << QList<int>{}
                                  << u"2 points sur 14"_s << u"1.42 / 10"_s << u"1,42 / 10"_s;
    // Nine boxes and four arrows make 13 points at most, while the scale is 14, so a perfect
    // exercise gets 9.28 and not 10.
    QTest::newRow("everything right")
        << allFull << allArrowsRight << 13.0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}
        << u"13 points sur 14"_s << u"9.28 / 10"_s << u"9,28 / 10"_s;

    Answers oneHalf{};
    oneHalf[7] = u"artere"_s;
    QTest::newRow("one half point") << oneHalf << allArrowsWrong << 0.5 << QList<int>{}
                                    << u"0.5 points sur 14"_s << u"0.35 / 10"_s << u"0,35 / 10"_s;

    // Boxes 0, 4 and 8 are full and give 3, boxes 5 and 6 are half and give 1, and every arrow but
    // the second is right and gives 3. The 7 points make exactly 5 out of 10, shown without
    // decimals, and only the full boxes are green.
    Answers seven{};
    seven[0] = u"VEINE CAVE"_s;
    seven[4] = u" Muscle du coeur "_s;
    seven[8] = u"veine pulmonere"_s;
    seven[5] = u"ventricule"_s;
    seven[6] = u"oreilete"_s;
    QTest::newRow("seven points") << seven << Keywords{u"down"_s, u"right"_s, u"up2"_s, u"up"_s}
                                  << 7.0 << QList<int>{0, 4, 8} << u"7 points sur 14"_s
                                  << u"5 / 10"_s << u"5 / 10"_s;

    // A long run of null characters, half a surrogate pair, a direction override and an emoji. The
    // keywords are empty too, which match no direction, so the arrows don't add their usual 2
    // points.
    Answers hostile{};
    hostile[0] = QString(1 << 16, u'\0');
    hostile[1] = QString(QChar(0xD800));
    hostile[2] = u"\u202Eaorte"_s;
    hostile[3] = u"\U0001F600"_s;
    QTest::newRow("odd text earns nothing") << hostile << Keywords{} << 0.0 << QList<int>{}
                                            << u"0 points sur 14"_s << u"0 / 10"_s << u"0 / 10"_s;
}

void TestMarking::wholeExercise()
{
    QFETCH(Answers, answers);
    QFETCH(Keywords, keywords);
    QFETCH(double, points);
    QFETCH(QList<int>, green);
    QFETCH(QString, englishPoints);
    QFETCH(QString, englishMark);
    QFETCH(QString, frenchMark);

    // The leading :: is needed: the variable being declared already hides the function of the same
    // name.
    const Marked english = mark(answers, keywords, ::english());
    QCOMPARE(english.points, points);
    QCOMPARE(english.fullyCorrect, green);
    QCOMPARE(english.pointsCaption, englishPoints);
    QCOMPARE(english.markCaption, englishMark);

    const Marked french = mark(answers, keywords, ::french());
    // Turning each full stop into a comma is enough only because a points caption has no other
    // full stop than the separator.
    QCOMPARE(french.pointsCaption, QString(englishPoints).replace(u'.', u','));
    QCOMPARE(french.markCaption, frenchMark);
}

void TestMarking::everyPointTotal_data()
{
    QTest::addColumn<int>("halfPoints");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("separator");

    // 26 half points are the 13 points that can be reached. Each total runs with both separators,
    // which makes 54 rows.
    for (int halfPoints = 0; halfPoints <= 26; ++halfPoints) {
        const QByteArray points = QByteArray::number(halfPoints / 2.0);
        QTest::addRow("%s points, French", points.constData())
            << halfPoints << french() << QChar(u',');
        QTest::addRow("%s points, English", points.constData())
            << halfPoints << english() << QChar(u'.');
    }
}

void TestMarking::everyPointTotal()
{
    QFETCH(int, halfPoints);
    QFETCH(QLocale, locale);
    QFETCH(QChar, separator);

    Answers answers;
    Keywords keywords;
    inputsFor(halfPoints, answers, keywords);

    const Marked result = mark(answers, keywords, locale);
    // Halves are exact in a double, so adding up points can't drift from this value.
    QCOMPARE(result.points, halfPoints / 2.0);
    QCOMPARE(result.pointsCaption, pointsText(halfPoints, separator) + u" points sur 14"_s);
    QCOMPARE(result.markCaption, markText(halfPoints, separator) + u" / 10"_s);
    const int hundredths = halfPoints * 1000 / 28; // floor(points * 10 / 14 * 100)
    // The mark itself is cut to hundredths, not just its text: 13 half points give 464, so 4.64
    // and not 4.642857.
    QCOMPARE(result.mark, hundredths / 100.0);
}

void TestMarking::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 7.0 << french() << u"7"_s;
    QTest::newRow("zero") << 0.0 << english() << u"0"_s;
    QTest::newRow("no trailing zero") << 7.5 << english() << u"7.5"_s;
    // 0.35, 9.28 and 4.64 have no exact double. The text must still show these two decimals and
    // not a neighbouring hundredth.
    QTest::newRow("leading zero") << 0.35 << french() << u"0,35"_s;
    QTest::newRow("two digits") << 9.28 << french() << u"9,28"_s;
    QTest::newRow("German comma") << 4.64 << QLocale(QLocale::German, QLocale::Germany)
                                  << u"4,64"_s;
    // Only the decimal separator comes from the locale; English would otherwise write a comma
    // after the 1.
    QTest::newRow("no grouping") << 1234.5 << english() << u"1234.5"_s;
}

void TestMarking::numberText()
{
    QFETCH(double, value);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(qs(rules::number_text(value, view(locale.decimalPoint()))), text);
}

void TestMarking::captionChoice_data()
{
    QTest::addColumn<QString>("wording");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("caption");

    // A choice takes its first text below 2 and its second from 2 on, as French does: 1.5 still
    // gives "point".
    const QString plural = u"{points} {point|points} sur {scale}"_s;
    QTest::newRow("no point") << plural << 0.0 << u"0 point sur 7"_s;
    QTest::newRow("half a point") << plural << 0.5 << u"0,5 point sur 7"_s;
    QTest::newRow("one point") << plural << 1.0 << u"1 point sur 7"_s;
    QTest::newRow("one and a half") << plural << 1.5 << u"1,5 point sur 7"_s;
    QTest::newRow("two points") << plural << 2.0 << u"2 points sur 7"_s;
    QTest::newRow("all seven") << plural << 7.0 << u"7 points sur 7"_s;
    QTest::newRow("an empty first text") << u"{points} point{|s}"_s << 1.0 << u"1 point"_s;
    QTest::newRow("an empty second text") << u"{points} point{|s}"_s << 3.0 << u"3 points"_s;
    QTest::newRow("the heart's wording, without a choice")
        << u"{points} points sur {scale}"_s << 1.0 << u"1 points sur 7"_s;
    // Braces holding three texts are copied as they stand, but {points} after them is still
    // replaced. The next row does the same for a brace that is never closed.
    QTest::newRow("three texts are no choice") << u"{a|b|c} {points}"_s << 1.0 << u"{a|b|c} 1"_s;
    QTest::newRow("an unclosed choice")
        << u"{points} {point|points"_s << 1.0 << u"1 {point|points"_s;
}

void TestMarking::captionChoice()
{
    QFETCH(QString, wording);
    QFETCH(double, points);
    QFETCH(QString, caption);

    // The 7 is what {scale} prints. It differs from the heart's 14, so a caption that ignored the
    // scheme passed in would fail.
    const rules::MarkingScheme scheme{7, 10, {}, {}};
    QCOMPARE(qs(rules::caption(view(wording), scheme, points, 0, u",")), caption);
}

void TestMarking::halfAnswerLeavesBoxUncoloured()
{
    Answers answers{};
    // The other side's atrium is half an answer in box 2. The arrows are all wrong, so the 0.5 can
    // only come from this box, which must not be listed as fully correct.
    answers[2] = u"oreillette gauche"_s;
    const Marked result = mark(answers, allArrowsWrong, english());
    QCOMPARE(result.points, 0.5);
    QVERIFY(result.fullyCorrect.isEmpty());
}

void TestMarking::markingTwiceGivesTheSameResult()
{
    // Both calls use the one key kept by heart_key(), so a marking that changed it would show in
    // the second result. Nine full boxes and the two arrows that start right make 11.
    const Marked first = mark(allFull, untouchedArrows, french());
    const Marked second = mark(allFull, untouchedArrows, french());
    QCOMPARE(second.pointsCaption, first.pointsCaption);
    QCOMPARE(second.markCaption, first.markCaption);
    QCOMPARE(second.fullyCorrect, first.fullyCorrect);
    QCOMPARE(first.pointsCaption, u"11 points sur 14"_s);
}

// What each box and arrow earned, as a platform's report shows it: a full answer or the right
// direction 1, a half answer 0.5, anything else (a huge paste among them) 0; they add up to the
// points.
void TestMarking::eachElementsPoints()
{
    // The four boxes not given stay empty. Those given earn 1, 0.5, 0, 0 and 1: the aorta is a
    // full answer in box 7 but nothing in box 2, and the spaces around MYOCARDE are trimmed. With
    // two right arrows the total is 2.5 + 2 = 4.5.
    Answers answers{u"veine cave"_s, u"artère"_s, u"aorte"_s, QString(100000, u'a'),
                    u"  MYOCARDE  "_s};
    const Keywords keywords{u"down"_s, u"right"_s, u"down2"_s, u"up"_s};
    // Calls mark_exercise directly because Marked doesn't carry the points of each box and arrow.
    std::array<std::u16string_view, BoxCount> answerViews;
    for (std::size_t box = 0; box < answers.size(); ++box)
        answerViews[box] = view(answers[box]);
    std::array<std::u16string_view, ArrowCount> keywordViews;
    for (std::size_t arrow = 0; arrow < keywords.size(); ++arrow)
        keywordViews[arrow] = view(keywords[arrow]);
    const rules::MarkingResult result =
        rules::mark_exercise(heart_key(), answerViews, keywordViews, u",");
    // One entry per box in key order, zeros included, so an index always names the same box.
    QCOMPARE(result.boxPoints, (std::vector<double>{1, 0.5, 0, 0, 1, 0, 0, 0, 0}));
    QCOMPARE(result.arrowPoints, (std::vector<double>{1, 0, 0, 1}));
    QCOMPARE(result.points, 4.5);
    // Credit is counted in half points; this ties the constant to the 1 point a full element earns
    // in the lists above.
    QCOMPARE(rules::ElementHalfPoints / 2.0, 1.0);
}

QTEST_APPLESS_MAIN(TestMarking)
#include "tst_marking.moc"
