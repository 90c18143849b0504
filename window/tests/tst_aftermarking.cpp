// What follows the marking in the window when an exercise asks for it (afterMarking): the heart
// with every option on, a tip and the two buttons a teacher would add. The marks by their
// shapes, the notes' texts, what a screen reader reads, Voir la correction and Recommencer.

#include "aftermarking.h"
#include "answerbox.h"
#include "exercisetesting.h"
#include "form1.h"
#include "picturebox.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

exercise::Element button(const char16_t *name, exercise::Rect rect, exercise::Role role)
{
    exercise::Element element;
    element.name = name;
    element.kind = exercise::Kind::Button;
    element.rect = rect;
    element.text = name;
    element.spokenName = name;
    element.role = role;
    return element;
}

// The heart as a teacher might set it: everything after the marking on, a tip for box 2.
exercise::Exercise heartWithEverything()
{
    exercise::Exercise heart = heartExercise();
    heart.afterMarking = {true, true, true};
    heart.tips[2] = u"Le sang arrive dans l'oreillette";
    heart.elements.push_back(
        button(u"Voir la correction", {580, 400, 121, 30}, exercise::Role::CorrectionButton));
    heart.tabOrder.push_back(heart.elements.size() - 1);
    heart.elements.push_back(
        button(u"Recommencer", {580, 436, 121, 30}, exercise::Role::TryAgainButton));
    heart.tabOrder.push_back(heart.elements.size() - 1);
    return heart;
}

QString description(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

} // namespace

class TestAfterMarking : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void marksNotesAndCorrection();
    void tryAgainStartsAfresh();

private:
    QPushButton *pushButton(const QString &name) const
    {
        return m_form->findChild<QPushButton *>(name);
    }
    QList<MarkSign *> shownMarks() const
    {
        QList<MarkSign *> shown;
        for (MarkSign *sign : m_form->findChildren<MarkSign *>())
            if (sign->isVisibleTo(m_form))
                shown << sign;
        return shown;
    }
    void mark()
    {
        typeText(m_form->rep(7), u"aorte"_s);
        typeText(m_form->rep(2), u"oreillette"_s);
        pushButton(u"Command1"_s)->click();
    }

    Form1 *m_form = nullptr;
};

void TestAfterMarking::init()
{
    // Not shown, so no instructions box comes up: what would show is what is visible to it.
    m_form = new Form1(heartWithEverything());
}

void TestAfterMarking::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void TestAfterMarking::marksNotesAndCorrection()
{
    QVERIFY(!pushButton(u"Voir la correction"_s)->isVisibleTo(m_form));
    QVERIFY(!pushButton(u"Recommencer"_s)->isVisibleTo(m_form));
    QVERIFY(shownMarks().isEmpty());
    mark();

    // One mark per box and arrow: 2 full (box 7, two arrows), 1 half, the rest none.
    QMap<rules::Credit, int> counted;
    for (const MarkSign *sign : shownMarks())
        ++counted[sign->credit()];
    QCOMPARE(counted.value(rules::Credit::Full), 3);
    QCOMPARE(counted.value(rules::Credit::Half), 1);
    QCOMPARE(counted.value(rules::Credit::None), 9);

    QCOMPARE(description(m_form->rep(2)), u"à moitié juste Le sang arrive dans l'oreillette"_s);
    QCOMPARE(description(m_form->rep(7)), u"juste"_s);
    auto *note = m_form->findChild<QLabel *>(u"note-2"_s);
    QVERIFY(note->isVisibleTo(m_form));
    QCOMPARE(note->text(), u"Le sang arrive dans l'oreillette"_s);
    QVERIFY(!m_form->findChild<QLabel *>(u"note-7"_s)->isVisibleTo(m_form));

    QPushButton *correction = pushButton(u"Voir la correction"_s);
    QVERIFY(correction->isVisibleTo(m_form));
    correction->click();
    QVERIFY(correction->isChecked());
    QCOMPARE(note->text(), u"correction : OREILLETTE DROITE\nLe sang arrive dans l'oreillette"_s);
    QCOMPARE(description(m_form->rep(2)),
             u"à moitié juste correction : OREILLETTE DROITE Le sang arrive dans l'oreillette"_s);
    QCOMPARE(description(m_form->findChild<PictureBox *>(u"Image2"_s)),
             u"vers le haut, pas dans le bon sens correction : vers le bas"_s);
    // The pupil's answer stays in its box, and no note covers a box.
    QCOMPARE(m_form->rep(2)->text(), u"oreillette"_s);
    for (const QLabel *shown : m_form->findChildren<QLabel *>()) {
        if (!shown->objectName().startsWith(u"note-"_s) || !shown->isVisibleTo(m_form))
            continue;
        QVERIFY(m_form->rect().contains(shown->geometry()));
        for (int box = 0; box < 9; ++box)
            QVERIFY2(!shown->geometry().intersects(m_form->rep(box)->geometry()),
                     qPrintable(shown->objectName()));
    }
    m_form->grab().save(u"aftermarking-correction.png"_s);
    correction->click();
    QCOMPARE(note->text(), u"Le sang arrive dans l'oreillette"_s);
}

void TestAfterMarking::tryAgainStartsAfresh()
{
    auto *arrow = m_form->findChild<PictureBox *>(u"Image2"_s);
    QTest::mouseClick(arrow, Qt::LeftButton);
    QCOMPARE(arrow->tag(), u"down"_s);
    mark();
    pushButton(u"Recommencer"_s)->click();

    for (int box = 0; box < 9; ++box) {
        QCOMPARE(m_form->rep(box)->text(), QString());
        QVERIFY(m_form->rep(box)->isEnabled());
        QCOMPARE(m_form->rep(box)->backColor(), QColor(Qt::white));
        QCOMPARE(description(m_form->rep(box)), QString());
    }
    QCOMPARE(arrow->tag(), u"up"_s);
    QVERIFY(arrow->isEnabled());
    QCOMPARE(description(arrow), u"vers le haut"_s);
    QVERIFY(shownMarks().isEmpty());
    QVERIFY(!m_form->findChild<QLabel *>(u"note-2"_s)->isVisibleTo(m_form));
    QCOMPARE(m_form->findChild<QLabel *>(u"Label1"_s)->text(), u"score maxi : 14 points"_s);
    QCOMPARE(m_form->findChild<QLabel *>(u"Label3"_s)->text(), QString());
    QVERIFY(!pushButton(u"Recommencer"_s)->isVisibleTo(m_form));
    QVERIFY(!pushButton(u"Voir la correction"_s)->isVisibleTo(m_form));

    // And marks again, from the new answers.
    mark();
    QCOMPARE(m_form->findChild<QLabel *>(u"Label1"_s)->text(),
             u"3"_s + QLocale().decimalPoint() + u"5 points sur 14"_s);
}

QTEST_MAIN(TestAfterMarking)
#include "tst_aftermarking.moc"
