#pragma once

#include <QColor>
#include <QPlainTextEdit>

class QTextBlock;

// One of the exercise's answer boxes: plain text, word-wrapped at the box's width, no scroll bars,
// no length limit. Tab moves the focus instead of typing a tab. The background colour holds
// whether the box is enabled or not.
//
// The text editor lays a paragraph out again as a whole on every change, so a huge pasted
// paragraph would make every key press slow. A long paste is therefore held in pieces of
// at most PieceLength characters, each piece after the first marked as continuing the one
// before: text() joins them back without a line break, and copying, Backspace and Delete
// treat the joins as if they were not there.
class AnswerBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int PieceLength = 1000;

    explicit AnswerBox(QWidget *parent = nullptr);

    // The answer exactly as typed or pasted.
    QString text() const;

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);

protected:
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString textBetween(int start, int end) const;
    void insertInPieces(const QString &text);
    // The colours with this background, which the box keeps as its own.
    QPalette withBase(QPalette colours, const QColor &color);

    QColor m_backColor;
    // The number of the last join made between pieces (see continues_previous).
    int m_joins = 0;
};
