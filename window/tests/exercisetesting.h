#pragma once

// Helpers shared by the window's tests and benchmarks.

#include "corebridge.h"
#include "embeddedexercise.h"
#include "form1.h"
#include "instructionsbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLine>
#include <QPointer>
#include <QRect>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The exercise the program shows: the heart's file compiled into it.
inline const exercise::Exercise &heartExercise()
{
    return embedded_exercise();
}

// Answers the instructions box as soon as it is up, remembering what it showed. It polls from
// a timer, so it acts inside whichever event loop runs while the box is open: the box's own.
class InstructionsAnswerer : public QObject
{
public:
    InstructionsAnswerer()
    {
        connect(&m_poll, &QTimer::timeout, this, &InstructionsAnswerer::answer);
        m_poll.start(20);
    }

    int shown = 0;  // boxes that came up
    int closed = 0; // boxes that went away again, answered or destroyed
    QString title;
    QString text;
    bool iconShown = true; // any picture in the box, beside its text or on a button
    QStringList buttons;   // as shown, without their shortcut marks
    QImage picture;        // the box as it was shown
    QRect textArea;        // where its text lies in that picture
    // What is done with an open box; by default its OK button is pressed.
    std::function<void(InstructionsBox *)> whileOpen = [](InstructionsBox *box) {
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            button->click();
    };

private:
    void answer()
    {
        auto *box = qobject_cast<InstructionsBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box == m_open)
            return;
        m_open = box;
        ++shown;
        title = box->windowTitle();
        text = box->text();
        iconShown = false;
        for (const QLabel *label : box->findChildren<QLabel *>())
            iconShown = iconShown || !label->pixmap().isNull();
        buttons.clear();
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            buttons << button->text().remove(u'&');
            iconShown = iconShown || !button->icon().isNull();
        }
        picture = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QLabel *label = box->findChild<QLabel *>();
        textArea = label == nullptr ? QRect() : label->geometry();
        // Counted once, whether the box is answered, destroyed, or both.
        auto counted = std::make_shared<bool>(false);
        const auto gone = [this, counted] {
            if (!*counted) {
                *counted = true;
                ++closed;
            }
        };
        connect(box, &QDialog::finished, this, gone);
        connect(box, &QObject::destroyed, this, gone);
        whileOpen(box);
    }

    QTimer m_poll;
    QPointer<InstructionsBox> m_open;
};

// Types text as a keyboard would, accented letters included.
inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar character : text) {
        if (character.unicode() < 128)
            QTest::keyClick(widget, char(character.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }
}

// The Tab key's round from the first box, as the pupil meets it: each stop's control and what a
// screen reader calls it. After the last stop, Tab comes back to the first.
struct TabStop {
    QString control;
    QString spoken;
};

inline const QList<TabStop> &tabRound()
{
    using namespace Qt::StringLiterals;
    static const QList<TabStop> round{
        {u"rep0"_s, u"Réponse 1"_s},  {u"rep1"_s, u"Réponse 2"_s},  {u"rep2"_s, u"Réponse 3"_s},
        {u"rep3"_s, u"Réponse 4"_s},  {u"rep4"_s, u"Réponse 5"_s},  {u"rep5"_s, u"Réponse 6"_s},
        {u"rep6"_s, u"Réponse 7"_s},  {u"rep7"_s, u"Réponse 8"_s},  {u"Command1"_s, u"J'ai fini"_s},
        {u"rep8"_s, u"Réponse 9"_s},  {u"Image2"_s, u"Flèche 1"_s}, {u"Image3"_s, u"Flèche 2"_s},
        {u"Image4"_s, u"Flèche 3"_s}, {u"Image5"_s, u"Flèche 4"_s}};
    return round;
}

// The window as the exercise designs it, front to back: what the window and high-DPI tests
// compare with.
struct DesignedElement {
    const char *name;
    const char *kind; // the class that shows it
    QRect rect;       // a self-sizing label: its top-left and height, width 0
    QLine line;       // a line: its ends, from the first to the second
};

inline const QList<DesignedElement> &designedLayout()
{
    static const QList<DesignedElement> layout = [] {
        static QList<QByteArray> names;
        const exercise::Exercise &heart = heartExercise();
        QList<DesignedElement> frontToBack;
        for (const exercise::Element &element : heart.elements) {
            names << to_qstring(element.name).toLatin1();
            DesignedElement designed{
                names.last().constData(), "PictureBox", to_qrect(element.rect), {}};
            switch (element.kind) {
            case exercise::Kind::AnswerBox:
                designed.kind = "AnswerBox";
                break;
            case exercise::Kind::Button:
                designed.kind = "GraphicalButton";
                break;
            case exercise::Kind::Label:
                if (element.sizes_itself())
                    designed.rect.setHeight(heart.lineHeight);
                designed.kind = "QLabel";
                break;
            case exercise::Kind::Line:
                designed.kind = "LeaderLine";
                designed.line = QLine(to_qpoint(element.from), to_qpoint(element.to));
                break;
            case exercise::Kind::Picture:
            case exercise::Kind::Arrow:
                break;
            }
            frontToBack.prepend(designed);
        }
        return frontToBack;
    }();
    return layout;
}

// What the window tests share: an exercise window, its instructions box answered, and a check
// that nothing of it outlives the test. Use it as a second base of the test object.
class ExerciseFixture
{
protected:
    // A new exercise window, shown; returns once its instructions box has opened and been
    // answered and the window is active again.
    void openExercise()
    {
        createExercise();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QTRY_COMPARE(m_instructions.closed, 1);
        QCOMPARE(m_instructions.shown, 1);
        QTRY_VERIFY(m_form->isActiveWindow());
    }

    // A new exercise window, not shown: no instructions box comes up.
    void createExercise()
    {
        m_instructions.shown = 0;
        m_instructions.closed = 0;
        m_form = new Form1(heartExercise());
    }

    // Destroys the window and checks that no top-level window is left over, as Qt's own
    // widget tests do in their cleanup.
    void closeExercise()
    {
        delete m_form;
        m_form = nullptr;
        const auto leftOver = [] {
            QStringList names;
            for (const QWidget *window : QApplication::topLevelWidgets())
                names << QString::fromLatin1(window->metaObject()->className()) + u' '
                             + window->objectName();
            return names;
        };
        QTRY_VERIFY2(leftOver().isEmpty(), qPrintable(leftOver().join(u", ")));
    }

    // The window's control of that name and class; a missing one ends the test run loudly.
    template <typename T = QWidget> T *control(const QString &name) const
    {
        T *found =
            m_form == nullptr ? nullptr : m_form->findChild<T *>(name, Qt::FindDirectChildrenOnly);
        if (found == nullptr)
            qFatal("the exercise window has no %s named %s", T::staticMetaObject.className(),
                   qPrintable(name));
        return found;
    }

    InstructionsAnswerer m_instructions;
    Form1 *m_form = nullptr;
};
