// A seeded monkey on the exercise window: thousands of random clicks anywhere, key presses,
// pastes and presses of "J'ai fini", checking after every action that the window shows nothing
// wrong and that a marked exercise no longer changes.
#include "answerbox.h"
#include "corebridge.h"
#include "exercisetesting.h"
#include "form1.h"
#include "picturebox.h"
#include "rules/scoring.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <random>

using namespace Qt::StringLiterals;

namespace {

const QColor White(255, 255, 255);
const QColor LightGreen(192, 255, 192);
const QStringList ArrowNames{u"Image2"_s, u"Image3"_s, u"Image4"_s, u"Image5"_s};
const int BoxCount = 9; // rep0 to rep8

// What the pupil can see of the exercise, to tell whether anything changed.
struct Snapshot {
    QStringList texts;
    QList<QColor> colours;
    QList<bool> enabled;
    QStringList tags;
    QList<qint64> pictures;
    QString label1;
    QString label3;

    bool operator==(const Snapshot &) const = default;
};

// Texts a pupil might paste: answers, answers spoilt by invisible or odd characters, and junk.
const QStringList &pasteTexts()
{
    static const QStringList texts{
        u"veine cave"_s,
        u"ARTÈRE PULMONAIRE"_s,
        u"  oreillette droite  "_s,
        u"ventricule droit"_s,
        u"Myocarde"_s,
        u"Ventricule Gauche"_s,
        u"oreillette gauche "_s,
        u"aorte"_s,
        u"veines"_s,
        u"artère\npulmonaire"_s,
        u"veines pulmonaires"_s,
        u"myocarde\t"_s,
        u"muscle du cœur"_s,
        u"arte\u0300re"_s,
        u"\u200faorte"_s,
        u"\u202eetroa"_s,
        u"🫀🩸 veine cave 🫀"_s,
        u"aorte"_s + QChar(u'\0') + u"x"_s,
        QString(QChar(0xD800)) + u"aorte"_s,
        u"aorte"_s + QChar(0xDC00),
        u"\uFEFF\uFFFF"_s,
        QString(3000, u'a'),
        u"ventricule droit "_s.repeated(200),
    };
    return texts;
}

} // namespace

class TestMonkey : public QObject, public ExerciseFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void randomSession_data();
    void randomSession();

private:
    void act();
    void clickAt(QPoint where);
    void pressKey();
    void paste();
    void pressFinished();
    Snapshot snapshot() const;
    void checkWindow();
    std::uint32_t below(std::uint32_t bound) { return m_random() % bound; }

    std::mt19937 m_random;
    bool m_marked = false;
    bool m_spareButton = true;
    Snapshot m_frozen;
    int m_arrowClicks = 0;
    int m_markings = 0;
};

void TestMonkey::initTestCase()
{
    QApplication::setStyle(u"Fusion"_s);
    // A French machine: the captions carry a decimal comma.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestMonkey::init()
{
    openExercise();
}

void TestMonkey::cleanup()
{
    closeExercise();
}

void TestMonkey::randomSession_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("actions");
    QTest::addColumn<int>("markAt");

    QTest::newRow("seed 1, marked late") << 1U << 3000 << 2800;
    QTest::newRow("seed 2, marked early") << 2U << 2000 << 100;
    QTest::newRow("seed 3") << 3U << 3000 << 1500;
    QTest::newRow("seed 20240906") << 20240906U << 2500 << 2000;
}

// Random actions, the button "J'ai fini" left alone until action markAt, where it is pressed;
// from then on anything goes, the button included, and 500 more actions follow the last one
// to check that nothing changes any more.
void TestMonkey::randomSession()
{
    QFETCH(unsigned, seed);
    QFETCH(int, actions);
    QFETCH(int, markAt);

    m_random.seed(seed);
    m_marked = false;
    m_arrowClicks = 0;
    m_markings = 0;
    // However the button gets pressed (a random click, Space or Enter on it), this runs right
    // after the window's own handler.
    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, [this] {
        ++m_markings;
        if (!m_marked) {
            m_marked = true;
            m_frozen = snapshot();
        }
    });

    m_spareButton = true;
    for (int action = 0; action < actions + 500; ++action) {
        if (action == markAt) {
            m_spareButton = false;
            pressFinished();
            QVERIFY(m_marked);
        } else if (!m_spareButton && below(100) == 0) {
            pressFinished();
        } else {
            act();
        }
        checkWindow();
        if (QTest::currentTestFailed())
            break;
    }
    qInfo("%d arrow clicks, %d markings, %lld green boxes, %s, %s", m_arrowClicks, m_markings,
          static_cast<long long>(m_frozen.colours.count(LightGreen)),
          qPrintable(control<QLabel>(u"Label1"_s)->text()),
          qPrintable(control<QLabel>(u"Label3"_s)->text()));
    QVERIFY(m_arrowClicks > 0);
}

void TestMonkey::act()
{
    const std::uint32_t choice = below(100);
    if (choice < 40) {
        clickAt(QPoint(int(below(std::uint32_t(m_form->width()))),
                       int(below(std::uint32_t(m_form->height())))));
    } else if (choice < 55) {
        auto *arrow = control<PictureBox>(ArrowNames[below(4)]);
        clickAt(arrow->geometry().topLeft()
                + QPoint(int(below(std::uint32_t(arrow->width()))),
                         int(below(std::uint32_t(arrow->height())))));
    } else if (choice < 65) {
        AnswerBox *box = m_form->rep(int(below(9)));
        clickAt(box->geometry().center());
    } else if (choice < 95) {
        pressKey();
    } else {
        paste();
    }
}

// A left click on whatever control lies under the point, as the mouse would give it.
void TestMonkey::clickAt(QPoint where)
{
    QWidget *target = m_form->childAt(where);
    if (target == nullptr)
        target = m_form;
    if (m_spareButton && qobject_cast<QPushButton *>(target) != nullptr)
        return;
    const QPoint local = target->mapFrom(m_form, where);
    const bool onArrow =
        qobject_cast<PictureBox *>(target) != nullptr && target->objectName() != u"Image1";
    if (onArrow && target->isEnabled())
        ++m_arrowClicks;
    if (below(10) == 0)
        QTest::mouseDClick(target, Qt::LeftButton, {}, local);
    else
        QTest::mouseClick(target, below(20) == 0 ? Qt::RightButton : Qt::LeftButton, {}, local);
}

void TestMonkey::pressKey()
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *target = focus != nullptr ? focus : m_form;
    if (m_spareButton && qobject_cast<QPushButton *>(target) != nullptr) {
        // Space or Enter would press it: move on as Tab does.
        QTest::keyClick(target, Qt::Key_Tab);
        return;
    }
    const std::uint32_t choice = below(100);
    if (choice < 10) {
        QTest::keyClick(target, below(2) == 0 ? Qt::Key_Return : Qt::Key_Enter);
    } else if (choice < 18) {
        QTest::keyClick(target, Qt::Key_Tab, below(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
    } else if (choice < 24) {
        QTest::keyClick(target, Qt::Key_Space);
    } else if (choice < 30) {
        static constexpr std::array<Qt::Key, 8> EditingKeys{
            Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
            Qt::Key_Home,      Qt::Key_End,    Qt::Key_Up,   Qt::Key_Escape};
        QTest::keyClick(target, EditingKeys[below(EditingKeys.size())]);
    } else if (choice < 33) {
        // Select all, undo, redo and cut: the editing shortcuts a pupil stumbles on.
        static constexpr std::array<Qt::Key, 4> Shortcuts{Qt::Key_A, Qt::Key_Z, Qt::Key_Y,
                                                          Qt::Key_X};
        QTest::keyClick(target, Shortcuts[below(Shortcuts.size())], Qt::ControlModifier);
    } else if (choice < 45) {
        static const QString accented = u"éèêëàâçùûüîïôœÉÈÀÇ'-"_s;
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown,
                            QString(accented.at(qsizetype(below(std::uint32_t(accented.size()))))),
                            Qt::NoModifier);
    } else {
        const auto letter = char('a' + below(26));
        QTest::keyClick(target, letter, below(8) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

void TestMonkey::paste()
{
    const QStringList &texts = pasteTexts();
    QApplication::clipboard()->setText(texts.at(qsizetype(below(std::uint32_t(texts.size())))));
    QWidget *focus = QApplication::focusWidget();
    QWidget *target = focus != nullptr ? focus : m_form;
    if (below(2) == 0)
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier); // pasted over the whole text
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

void TestMonkey::pressFinished()
{
    auto *button = control<QPushButton>(u"Command1"_s);
    if (below(4) == 0) {
        // From the keyboard: the focused button takes Space.
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

Snapshot TestMonkey::snapshot() const
{
    Snapshot seen;
    for (int index = 0; index < BoxCount; ++index) {
        AnswerBox *box = m_form->rep(index);
        seen.texts << box->text();
        seen.colours << box->backColor();
        seen.enabled << box->isEnabled();
    }
    for (const QString &name : ArrowNames) {
        auto *arrow = control<PictureBox>(name);
        seen.tags << arrow->tag();
        seen.pictures << arrow->picture().cacheKey();
        seen.enabled << arrow->isEnabled();
    }
    seen.label1 = control<QLabel>(u"Label1"_s)->text();
    seen.label3 = control<QLabel>(u"Label3"_s)->text();
    return seen;
}

void TestMonkey::checkWindow()
{
    const Snapshot now = snapshot();
    // The instructions box came up once, when the window was first shown, and never again.
    QCOMPARE(m_instructions.shown, 1);

    if (!m_marked) {
        QCOMPARE(now.label1, u"score maxi : 14 points"_s);
        QCOMPARE(now.label3, QString());
        QVERIFY(now.colours == QList<QColor>(BoxCount, White));
        QVERIFY(!now.enabled.contains(false));
        return;
    }

    QVERIFY2(!now.enabled.contains(true), "every box and arrow is locked once marked");
    QVERIFY2(now == m_frozen, "nothing changes once marked");

    const rules::Scoring &key = heartExercise().scoring;
    std::vector<std::u16string_view> answers;
    for (const QString &text : now.texts)
        answers.push_back(to_view(text));
    std::vector<std::u16string_view> keywords;
    for (const QString &tag : now.tags)
        keywords.push_back(to_view(tag));
    const QString separator = QLocale().decimalPoint();
    const rules::MarkingResult expected =
        rules::mark_exercise(key, answers, keywords, to_view(separator));
    QCOMPARE(now.label1, to_qstring(expected.pointsCaption));
    QCOMPARE(now.label3, to_qstring(expected.markCaption));
    for (int index = 0; index < BoxCount; ++index) {
        const bool full = rules::classify(key.boxes[std::size_t(index)],
                                          rules::normalise(answers[std::size_t(index)]))
                          == rules::Credit::Full;
        QCOMPARE(now.colours[index], full ? LightGreen : White);
    }
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
