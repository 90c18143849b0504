#include "answerbox.h"

#include <QTextBlock>

namespace {

// Longer than any answer by far, and short enough for either way of wrapping to be instant.
constexpr int LongParagraph = 2000;

} // namespace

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
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { adaptWrapping(position, added); });
}

// Wrapping at word boundaries costs a time that grows with the square of a paragraph's length
// when it has no space to break at: a long paste would freeze the window. A paragraph that
// long is far wider than the box anyway, so it is wrapped anywhere instead.
void AnswerBox::adaptWrapping(int position, int added)
{
    const QTextBlock last = document()->findBlock(position + added);
    bool longParagraph = false;
    for (QTextBlock block = document()->findBlock(position); block.isValid() && !longParagraph;
         block = block.next()) {
        longParagraph = block.length() > LongParagraph;
        if (block == last)
            break;
    }

    if (longParagraph && wordWrapMode() != QTextOption::WrapAnywhere)
        setWordWrapMode(QTextOption::WrapAnywhere);
    else if (!longParagraph && document()->characterCount() <= LongParagraph
             && wordWrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere)
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void AnswerBox::setBackColor(const QColor &color)
{
    m_backColor = color;
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, color);
    setPalette(colours);
}
