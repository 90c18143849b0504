// What assistive technology is told about the exercise window through Qt's accessibility
// layer (which the AT-SPI bridge relays on Linux): names, roles, descriptions and actions.

#include "accessibility.h"
#include "answerbox.h"
#include "corebridge.h"
#include "exercisetesting.h"
#include "form1.h"
#include "picturebox.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *accessible(QWidget *widget)
{
    return widget == nullptr ? nullptr : QAccessible::queryAccessibleInterface(widget);
}

QStringList actionNames(QAccessibleInterface *iface)
{
    QAccessibleActionInterface *actions = iface->actionInterface();
    return actions == nullptr ? QStringList() : actions->actionNames();
}

void press(QAccessibleInterface *iface)
{
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions != nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

class TestAccessibility : public QObject, public ExerciseFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void namesAndRoles_data();
    void namesAndRoles();
    void namesRevealNoAnswer_data();
    void namesRevealNoAnswer();
    void pressingAnArrow_data();
    void pressingAnArrow();
    void resultsAfterMarking();
    void eachAnswerSaysItsResult();
    void tabRoundAsSpoken();

private:
    QWidget *child(const QString &name) const { return control(name); }
};

void TestAccessibility::initTestCase()
{
    QApplication::setStyle(u"Fusion"_s);
    QAccessible::installFactory(exercise_accessible_factory);
}

void TestAccessibility::cleanupTestCase()
{
    QAccessible::removeFactory(exercise_accessible_factory);
}

void TestAccessibility::init()
{
    // The window is not shown: the instructions box would come up when it is activated,
    // and what it exposes does not depend on it being on screen.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    createExercise();
}

void TestAccessibility::cleanup()
{
    closeExercise();
}

void TestAccessibility::namesAndRoles_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("focusable");

    QTest::newRow("window") << u"Form1"_s << QAccessible::Window << u"Légender un schéma"_s
                            << QString() << false;
    for (int box = 0; box < 9; ++box) {
        const QByteArray object = "rep" + QByteArray::number(box);
        QTest::newRow(object) << QString::fromLatin1(object) << QAccessible::EditableText
                              << u"Réponse "_s + QString::number(box + 1) << QString() << true;
    }
    QTest::newRow("button") << u"Command1"_s << QAccessible::Button << u"J'ai fini"_s << QString()
                            << true;
    QTest::newRow("Image2") << u"Image2"_s << QAccessible::Button << u"Flèche 1"_s
                            << u"vers le haut"_s << true;
    QTest::newRow("Image3") << u"Image3"_s << QAccessible::Button << u"Flèche 2"_s
                            << u"vers la gauche"_s << true;
    QTest::newRow("Image4") << u"Image4"_s << QAccessible::Button << u"Flèche 3"_s
                            << u"vers le bas et la gauche"_s << true;
    QTest::newRow("Image5") << u"Image5"_s << QAccessible::Button << u"Flèche 4"_s
                            << u"vers le haut"_s << true;
    QTest::newRow("diagram") << u"Image1"_s << QAccessible::Graphic << u"Schéma du cœur"_s
                             << QString() << false;
    QTest::newRow("Label1") << u"Label1"_s << QAccessible::StaticText << u"score maxi : 14 points"_s
                            << QString() << false;
    QTest::newRow("Label3") << u"Label3"_s << QAccessible::StaticText << QString() << QString()
                            << false;
    QTest::newRow("Label5") << u"Label5"_s << QAccessible::StaticText << u"1. Légender le schéma"_s
                            << QString() << false;
}

void TestAccessibility::namesAndRoles()
{
    QFETCH(QString, object);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, focusable);

    QWidget *widget = object == u"Form1" ? m_form : child(object);
    QAccessibleInterface *iface = accessible(widget);
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QCOMPARE(bool(iface->state().focusable), focusable);
}

// A screen reader reads a box's name aloud: it must never say what belongs in a box, and an
// arrow's name must not say which vessel it lies on.
void TestAccessibility::namesRevealNoAnswer_data()
{
    QTest::addColumn<QString>("object");
    for (const char *object : {"rep0", "rep1", "rep2", "rep3", "rep4", "rep5", "rep6", "rep7",
                               "rep8", "Image2", "Image3", "Image4", "Image5"})
        QTest::newRow(object) << QString::fromLatin1(object);
}

void TestAccessibility::namesRevealNoAnswer()
{
    QFETCH(QString, object);
    QAccessibleInterface *iface = accessible(child(object));
    QVERIFY(iface != nullptr);
    const QString spoken =
        (iface->text(QAccessible::Name) + u' ' + iface->text(QAccessible::Description) + u' '
         + iface->text(QAccessible::Help))
            .toUpper();
    QVERIFY(!iface->text(QAccessible::Name).isEmpty());

    QStringList giveaways{u"AORTE"_s,    u"ARTÈRE"_s, u"ARTERE"_s,     u"VEINE"_s,
                          u"CAVE"_s,     u"PULMON"_s, u"OREILLETTE"_s, u"VENTRICULE"_s,
                          u"MYOCARDE"_s, u"CŒUR"_s,   u"COEUR"_s};
    for (const rules::BoxKey &box : heartExercise().scoring.boxes) {
        for (const auto *list : {&box.full, &box.half})
            for (const std::u16string &entry : *list)
                giveaways += to_qstring(entry);
    }
    for (const QString &answer : std::as_const(giveaways)) {
        if (answer.trimmed().size() > 1)
            QVERIFY2(!spoken.contains(answer.trimmed()), qPrintable(spoken + u" says "_s + answer));
    }
}

void TestAccessibility::pressingAnArrow_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("turned");
    QTest::addColumn<QString>("turnedKeyword");

    QTest::newRow("Image2") << u"Image2"_s << u"vers le haut"_s << u"vers le bas"_s << u"down"_s;
    QTest::newRow("Image3") << u"Image3"_s << u"vers la gauche"_s << u"vers la droite"_s
                            << u"right"_s;
    QTest::newRow("Image4") << u"Image4"_s << u"vers le bas et la gauche"_s
                            << u"vers le haut et la droite"_s << u"up2"_s;
    QTest::newRow("Image5") << u"Image5"_s << u"vers le haut"_s << u"vers le bas"_s << u"down"_s;
}

// The press action turns the arrow as a click does; the description follows the arrow.
void TestAccessibility::pressingAnArrow()
{
    QFETCH(QString, object);
    QFETCH(QString, start);
    QFETCH(QString, turned);
    QFETCH(QString, turnedKeyword);

    auto *arrow = qobject_cast<PictureBox *>(child(object));
    QVERIFY(arrow != nullptr);
    QAccessibleInterface *iface = accessible(arrow);
    const QString name = iface->text(QAccessible::Name);
    QCOMPARE(actionNames(iface), (QStringList{QAccessibleActionInterface::pressAction(),
                                              QAccessibleActionInterface::setFocusAction()}));

    press(iface);
    QCOMPARE(arrow->tag(), turnedKeyword);
    QCOMPARE(iface->text(QAccessible::Description), turned);
    QCOMPARE(iface->text(QAccessible::Name), name);

    press(iface);
    QCOMPARE(iface->text(QAccessible::Description), start);
}

// The two result labels read the points and the mark once the button is pressed; the arrows
// and the boxes then read as disabled and the arrows offer nothing to press.
void TestAccessibility::resultsAfterMarking()
{
    QAccessibleInterface *button = accessible(child(u"Command1"_s));
    QVERIFY(actionNames(button).contains(QAccessibleActionInterface::pressAction()));
    press(button);

    QAccessibleInterface *points = accessible(child(u"Label1"_s));
    QAccessibleInterface *mark = accessible(child(u"Label3"_s));
    QTRY_COMPARE(points->text(QAccessible::Name), u"2 points sur 14"_s);
    QCOMPARE(mark->text(QAccessible::Name), u"1,42 / 10"_s);

    for (const QString &object : {u"Image2"_s, u"Image3"_s, u"Image4"_s, u"Image5"_s}) {
        auto *arrow = qobject_cast<PictureBox *>(child(object));
        QAccessibleInterface *iface = accessible(arrow);
        QVERIFY2(iface->state().disabled, qPrintable(object));
        QVERIFY2(actionNames(iface).isEmpty(), qPrintable(object));
        const QString keyword = arrow->tag();
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(arrow->tag(), keyword);
    }
    for (int box = 0; box < 9; ++box) {
        QAccessibleInterface *iface = accessible(m_form->rep(box));
        QVERIFY(iface->state().disabled);
        QCOMPARE(iface->text(QAccessible::Name), u"Réponse "_s + QString::number(box + 1));
    }
}

// Once marked, every box says whether its answer was right, and every arrow whether it points
// the right way, without a colour to go by; before, they say nothing of it.
void TestAccessibility::eachAnswerSaysItsResult()
{
    typeText(m_form->rep(7), u"aorte"_s);
    typeText(m_form->rep(2), u"oreillette gauche"_s);
    typeText(m_form->rep(3), u"ventricule"_s);
    press(accessible(child(u"Image4"_s))); // to "up2", the right way
    press(accessible(child(u"Image5"_s))); // to "down", the wrong one
    for (int box = 0; box < 9; ++box)
        QCOMPARE(accessible(m_form->rep(box))->text(QAccessible::Description), QString());

    press(accessible(child(u"Command1"_s)));
    QTRY_COMPARE(accessible(m_form->rep(7))->text(QAccessible::Description), u"juste"_s);

    const QStringList boxes = {u"fausse"_s,         u"fausse"_s, u"à moitié juste"_s,
                               u"à moitié juste"_s, u"fausse"_s, u"fausse"_s,
                               u"fausse"_s,         u"juste"_s,  u"fausse"_s};
    for (int box = 0; box < 9; ++box)
        QCOMPARE(accessible(m_form->rep(box))->text(QAccessible::Description),
                 boxes[qsizetype(box)]);
    const std::pair<QString, QString> arrows[] = {
        {u"Image2"_s, u"vers le haut, pas dans le bon sens"_s},
        {u"Image3"_s, u"vers la gauche, dans le bon sens"_s},
        {u"Image4"_s, u"vers le haut et la droite, dans le bon sens"_s},
        {u"Image5"_s, u"vers le bas, pas dans le bon sens"_s},
    };
    for (const auto &[object, description] : arrows)
        QCOMPARE(accessible(child(object))->text(QAccessible::Description), description);
}

// What a screen reader says at each stop of the Tab key's round, in its order: the boxes 0 to
// 7, the button, box 8, then the four arrows, and nothing else.
void TestAccessibility::tabRoundAsSpoken()
{
    QStringList expected;
    for (const TabStop &stop : tabRound())
        expected << stop.control + u": "_s + stop.spoken;

    QStringList visited;
    QWidget *widget = m_form->rep(0);
    do {
        if (widget->focusPolicy() & Qt::TabFocus) {
            QAccessibleInterface *iface = accessible(widget);
            QVERIFY2(iface->state().focusable, qPrintable(widget->objectName()));
            visited << widget->objectName() + u": "_s + iface->text(QAccessible::Name);
        }
        widget = widget->nextInFocusChain();
    } while (widget != m_form->rep(0) && visited.size() < 40);
    QCOMPARE(visited, expected);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
