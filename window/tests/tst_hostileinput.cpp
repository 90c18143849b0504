// Hostile text in the answer boxes: invisible and broken characters typed or pasted, and a
// very large paste. None of it may crash the window or earn a point.
#include "answerbox.h"
#include "corebridge.h"
#include "exercisetesting.h"
#include "form1.h"
#include "rules/scoring.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace {

const QColor White(255, 255, 255);

QString withChar(const QString &before, char16_t unit, const QString &after)
{
    return before + QChar(unit) + after;
}

} // namespace

class TestHostileInput : public QObject, public ExerciseFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void strangeText_data();
    void strangeText();
    void hugePaste_data();
    void hugePaste();
    void lineBreakInLongPaste_data();
    void lineBreakInLongPaste();

private:
    void markAndCheckNothingEarned(int boxIndex);
};

void TestHostileInput::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestHostileInput::init()
{
    openExercise();
}

void TestHostileInput::cleanup()
{
    closeExercise();
}

// With the arrows untouched, the only points are the two arrows that start right.
void TestHostileInput::markAndCheckNothingEarned(int boxIndex)
{
    AnswerBox *box = m_form->rep(boxIndex);
    QTest::mouseClick(control<QPushButton>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(rules::classify(heartExercise().scoring.boxes.at(std::size_t(boxIndex)),
                             rules::normalise(to_view(box->text()))),
             rules::Credit::None);
    QCOMPARE(control<QLabel>(u"Label1"_s)->text(), u"2 points sur 14"_s);
    QCOMPARE(control<QLabel>(u"Label3"_s)->text(), u"1,42 / 10"_s);
    QCOMPARE(box->backColor(), White);
    QVERIFY(!box->isEnabled());
}

void TestHostileInput::strangeText_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    // Typed one character at a time, or pasted at once. A keyboard cannot type NUL or half a
    // character (the box ignores such key events), so those come in by pasting.
    QTest::addColumn<bool>("typed");

    // Each spoils a full-credit answer of its box.
    const QString nul = withChar(u"aorte"_s, u'\0', {});
    const QString loneHigh = withChar(u"aor"_s, 0xD800, u"te"_s);
    const QString loneLow = withChar({}, 0xDC00, u"veine cave"_s);
    const QString reversedPair = withChar(withChar(u"myocarde"_s, 0xDC00, {}), 0xD83D, {});
    QTest::newRow("NUL, pasted") << 7 << nul << false;
    QTest::newRow("lone high surrogate, pasted") << 7 << loneHigh << false;
    QTest::newRow("lone low surrogate") << 0 << loneLow << false;
    QTest::newRow("reversed surrogate pair") << 4 << reversedPair << false;
    QTest::newRow("right-to-left mark") << 7 << u"\u200faorte"_s << true;
    QTest::newRow("right-to-left override") << 3 << u"\u202eventricule droit\u202c"_s << false;
    QTest::newRow("Arabic and Hebrew") << 5 << u"ventricule gauche قلب לב"_s << false;
    QTest::newRow("emoji") << 7 << u"aorte 🫀"_s << false;
    QTest::newRow("emoji, typed") << 1 << u"🩸artère pulmonaire"_s << true;
    QTest::newRow("zero-width joiner") << 8 << u"veines\u200dpulmonaires"_s << false;
    QTest::newRow("byte order mark") << 6 << u"\uFEFForeillette gauche"_s << false;
    QTest::newRow("combining marks") << 2 << u"oreillette droite\u0301\u0302"_s << true;
    QTest::newRow("noncharacters") << 7 << u"aorte\uFFFF\uFFFE"_s << false;
}

void TestHostileInput::strangeText()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(bool, typed);

    AnswerBox *answerBox = m_form->rep(box);
    answerBox->setFocus();
    if (typed) {
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype units = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, answerBox, Qt::Key_unknown, text.mid(at, units),
                                Qt::NoModifier);
            at += units;
        }
        QCOMPARE(answerBox->text(), text);
    } else {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(answerBox, Qt::Key_V, Qt::ControlModifier);
    }
    QVERIFY(!answerBox->text().isEmpty());
    markAndCheckNothingEarned(box);
}

void TestHostileInput::hugePaste_data()
{
    QTest::addColumn<QString>("pattern");

    QTest::newRow("lines of French text")
        << u"Le ventricule gauche envoie le sang dans l'artère aorte.\n"_s;
    QTest::newRow("spaces around an answer") << u"          aorte          "_s;
}

// Megabytes in one box: kept whole, never earning a point, and the window still marks.
// How long it takes is measured by bench/bench_hostile, not here.
void TestHostileInput::hugePaste()
{
    QFETCH(QString, pattern);
    const QString text = pattern.repeated(qsizetype(4) * 1024 * 1024 / pattern.size());

    AnswerBox *box = m_form->rep(7);
    box->setFocus();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text().size(), text.size() + 1);
    QVERIFY(box->text().endsWith(u' '));
    markAndCheckNothingEarned(7);
}

void TestHostileInput::lineBreakInLongPaste_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("inserted");

    QTest::newRow("a block inserted by a text cursor") << u"insertBlock"_s << u"\n"_s;
    QTest::newRow("a short paste with a line break") << u"paste"_s << u"x\ny"_s;
    QTest::newRow("a line break inserted as plain text") << u"insertPlainText"_s << u"\n"_s;
}

// A long paste is held in pieces that join without a line break. A line break made inside a
// piece after the first, by whatever path, is a line break in the answer: the new block must
// not carry the piece's join with it.
void TestHostileInput::lineBreakInLongPaste()
{
    QFETCH(QString, how);
    QFETCH(QString, inserted);
    QString pasted;
    for (int i = 0; pasted.size() < 2 * AnswerBox::PieceLength + 500; ++i)
        pasted += QChar(u'a' + i % 26);
    // Inside the second piece: the first piece and the join before it come first.
    const int at = AnswerBox::PieceLength + 500;

    AnswerBox *box = m_form->rep(7);
    box->setFocus();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), pasted);

    QTextCursor cursor = box->textCursor();
    cursor.setPosition(at + 1);
    box->setTextCursor(cursor);
    if (how == u"insertBlock") {
        cursor.insertBlock();
    } else if (how == u"paste") {
        QApplication::clipboard()->setText(inserted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        box->insertPlainText(inserted);
    }
    QCOMPARE(box->text(), pasted.left(at) + inserted + pasted.mid(at));

    // Copied out again, the whole answer keeps the line break too.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), pasted.left(at) + inserted + pasted.mid(at));
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
