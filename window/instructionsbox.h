#pragma once

#include <QDialog>

class QLabel;

// The instructions box: a title, the instructions and an OK button, no icon, modal. Each line
// of the text stays whole where the screen is wide enough for it (a message box would wrap it
// at half that width, after a wide indent); on a narrower screen the text wraps between words.
class InstructionsBox : public QDialog
{
    Q_OBJECT

public:
    InstructionsBox(const QString &title, const QString &text, QWidget *parent = nullptr);

    QString text() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label;
};
