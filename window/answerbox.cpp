#include "answerbox.h"

AnswerBox::AnswerBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Two lines of the window's font fill the box, as in a classic edit box.
    document()->setDocumentMargin(1);
    // A locked answer stays readable, on white as on light green.
    QPalette colours = palette();
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96));
    setPalette(colours);
    setBackColor(Qt::white);
}

void AnswerBox::setBackColor(const QColor &color)
{
    m_backColor = color;
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, color);
    setPalette(colours);
}
