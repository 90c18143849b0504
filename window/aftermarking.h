#pragma once

#include "model/exercise.h"
#include "model/feedbackplaces.h"
#include "rules/scoring.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

class QLabel;

// A mark beside a box or an arrow, which needs no colour to be read: a tick (a full point), a
// half disc (half a point) or a cross (none), in a white ring that shows on any diagram.
class MarkSign : public QWidget
{
    Q_OBJECT

public:
    explicit MarkSign(QWidget *parent = nullptr);
    rules::Credit credit() const { return m_credit; }
    void setCredit(rules::Credit credit);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    rules::Credit m_credit = rules::Credit::None;
};

// An arrow's right direction: its picture in a dashed frame.
class ArrowCorrection : public QWidget
{
    Q_OBJECT

public:
    ArrowCorrection(QPixmap picture, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

// What the window shows after the marking when the exercise asks for it (afterMarking): the
// marks, each box's note (its correction and its tip) and each wrong arrow's right direction,
// where the core places them, over every other control. The window says what to show; the
// accessible descriptions stay the window's.
class AfterMarkingView
{
public:
    // arrowPictures: each arrow's right direction's picture, by arrow number.
    AfterMarkingView(const exercise::Exercise &exercise, const std::vector<QPixmap> &arrowPictures,
                     QWidget *window);

    void show(const rules::MarkingResult &result, bool correctionShown);
    void hide();

    // What a screen reader reads after a box's result: its correction, if shown, and its tip.
    QString noteText(std::size_t box, const rules::MarkingResult &result,
                     bool correctionShown) const;

private:
    const exercise::Exercise &m_exercise;
    exercise::FeedbackPlaces m_places;
    std::vector<MarkSign *> m_boxMarks;
    std::vector<MarkSign *> m_arrowMarks;
    std::vector<QLabel *> m_notes;
    std::vector<ArrowCorrection *> m_arrowCorrections;
};
