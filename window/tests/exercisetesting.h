#pragma once

// Helpers shared by the window's tests and benchmarks.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Answers the instructions box as soon as it is up, remembering what it showed.
class InstructionsAnswerer : public QObject
{
public:
    InstructionsAnswerer()
    {
        connect(&m_poll, &QTimer::timeout, this, &InstructionsAnswerer::answer);
        m_poll.start(20);
    }

    int shown = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        ++shown;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons.clear();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->button(QMessageBox::Ok)->click();
    }

    QTimer m_poll;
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
