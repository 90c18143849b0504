#pragma once

// Helpers shared by the window's tests and benchmarks.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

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
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;
    // What is done with an open box; by default its OK button is pressed.
    std::function<void(QMessageBox *)> whileOpen = [](QMessageBox *box) {
        box->button(QMessageBox::Ok)->click();
    };

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box == m_open)
            return;
        m_open = box;
        ++shown;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons.clear();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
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
    QPointer<QMessageBox> m_open;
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
