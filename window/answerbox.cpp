#include "answerbox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace {

// Marks a block that continues the previous one with no line break between them. Being part
// of the block's format, the mark follows the text through undo and redo. A block split off
// another (a line break typed, pasted or inserted in code) starts with a copy of that block's
// format, so the mark is the join's own number: a block continues the previous one only when
// it holds a number the previous block does not.
constexpr int JoinNumber = QTextFormat::UserProperty + 1;

bool continues_previous(const QTextBlock &block)
{
    if (!block.isValid())
        return false;
    const int join = block.blockFormat().intProperty(JoinNumber);
    return join != 0 && block.previous().blockFormat().intProperty(JoinNumber) != join;
}

bool is_line_break(QChar character)
{
    return character == u'\n' || character == u'\r' || character == QChar::ParagraphSeparator;
}

} // namespace

AnswerBox::AnswerBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The editor takes its sideways range from the widest line it has laid out since the text
    // was set, and a line being typed can pass the box's width by a pixel or so before it
    // wraps (by 3 px with Windows' whole-pixel glyph widths): the answer would then shift
    // sideways under the cursor. It never scrolls sideways.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (maximum != 0)
            horizontalScrollBar()->setRange(0, 0);
    });
    // Two lines of the window's font fill the box, as in a classic edit box.
    document()->setDocumentMargin(1);
    // A locked answer stays readable, on white as on light green.
    QPalette colours = palette();
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96));
    setPalette(withBase(colours, Qt::white));
}

QPalette AnswerBox::withBase(QPalette colours, const QColor &color)
{
    m_backColor = color;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, color);
    return colours;
}

void AnswerBox::setBackColor(const QColor &color)
{
    setPalette(withBase(palette(), color));
}

QString AnswerBox::text() const
{
    return textBetween(0, document()->characterCount() - 1);
}

// The text between two document positions, with a line break only where the pupil's text
// has one.
QString AnswerBox::textBetween(int start, int end) const
{
    QString text;
    text.reserve(std::max(0, end - start));
    for (QTextBlock block = document()->findBlock(start);
         block.isValid() && block.position() <= end; block = block.next()) {
        if (block.position() > start && !continues_previous(block))
            text += u'\n';
        const int from = std::max(start, block.position()) - block.position();
        const int to = std::min(end, block.position() + block.length() - 1) - block.position();
        text += QStringView(block.text()).mid(from, std::max(0, to - from));
    }
    return text;
}

void AnswerBox::insertFromMimeData(const QMimeData *source)
{
    if (source == nullptr || !source->hasText() || source->text().size() <= PieceLength) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    insertInPieces(source->text());
}

// Inserts a long text at the cursor in one step that undo takes back whole: its paragraphs
// keep their line breaks, and each is cut into pieces that continue one another.
void AnswerBox::insertInPieces(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();

    QTextBlockFormat newParagraph = cursor.blockFormat();
    newParagraph.clearProperty(JoinNumber);
    QTextBlockFormat continuation = newParagraph;

    const qsizetype length = text.size();
    qsizetype position = 0;
    qsizetype pieceStart = 0;
    const auto flushPiece = [&](qsizetype pieceEnd) {
        if (pieceEnd > pieceStart)
            cursor.insertText(text.sliced(pieceStart, pieceEnd - pieceStart));
    };
    while (position < length) {
        const QChar character = text.at(position);
        if (is_line_break(character)) {
            flushPiece(position);
            cursor.insertBlock(newParagraph);
            // A Windows line break is one break.
            position +=
                character == u'\r' && position + 1 < length && text.at(position + 1) == u'\n' ? 2
                                                                                              : 1;
            pieceStart = position;
            continue;
        }
        // Never cut between the two halves of a character outside the Basic Multilingual Plane.
        if (position - pieceStart >= PieceLength && !character.isLowSurrogate()) {
            flushPiece(position);
            continuation.setProperty(JoinNumber, ++m_joins);
            cursor.insertBlock(continuation);
            pieceStart = position;
        }
        ++position;
    }
    flushPiece(length);

    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData *AnswerBox::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void AnswerBox::keyPressEvent(QKeyEvent *event)
{
    // Backspace and Delete at a join between pieces erase the character beyond it, as they
    // would with no join there.
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && event->modifiers() == Qt::NoModifier) {
        const QTextBlock block = cursor.block();
        if (event->key() == Qt::Key_Backspace && cursor.atBlockStart() && continues_previous(block)
            && block.previous().length() > 1) {
            cursor.setPosition(block.position() - 1);
            cursor.deletePreviousChar();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && cursor.atBlockEnd()
            && continues_previous(block.next()) && block.next().length() > 1) {
            cursor.setPosition(block.next().position());
            cursor.deleteChar();
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}
