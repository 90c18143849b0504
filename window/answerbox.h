#pragma once

#include <QColor>
#include <QPlainTextEdit>

// One of the nine answer boxes: plain text, word-wrapped at the box's width, no scroll bars,
// no length limit. Tab moves the focus instead of typing a tab. The background colour holds
// whether the box is enabled or not.
class AnswerBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit AnswerBox(QWidget *parent = nullptr);

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);

private:
    void adaptWrapping(int position, int added);

    QColor m_backColor;
};
