/*
 * Draws and places the feedback laid over the exercise window once it is marked. AfterMarkingView
 * creates its widgets hidden, as children of the window, which owns and deletes them; the view
 * keeps plain pointers. Its lists are indexed by box or arrow number, with a null entry where the
 * exercise asks for nothing. Each call to show() works everything out again from the marking
 * result, so it can be repeated when the correction is switched on or off, and hide() puts it all
 * out of sight until the next one.
 */
#include "aftermarking.h"

#include "corebridge.h"
#include "rules/feedback.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <utility>

using namespace Qt::StringLiterals;

MarkSign::MarkSign(QWidget *parent) : QWidget(parent)
{
    // The sign lies over other controls, so mouse events go through to what is beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden explicitly, or the sign would appear together with its parent window.
    hide();
}

void MarkSign::setCredit(rules::Credit credit)
{
    m_credit = credit;
    update();
}

void MarkSign::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    // Drawing is done in a 24-unit square whatever the widget's size: at 48 pixels a unit is 2
    // pixels, and the ring, 2 units wide, takes 4.
    painter.scale(side / 24.0, side / 24.0);
    // The white ring, then the sign in 20 units.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(0, 0, 24, 24));
    painter.translate(2, 2);
    QPen white(Qt::white, 2.6);
    switch (m_credit) {
    case rules::Credit::Full:
        painter.setBrush(QColor(0x1b, 0x5e, 0x20));
        painter.drawEllipse(QRectF(0, 0, 20, 20));
        painter.setPen(white);
        painter.drawPolyline(QPolygonF{{5, 10.5}, {8.2, 13.7}, {15, 6.5}});
        break;
    case rules::Credit::Half: {
        const QColor blue(0x0d, 0x3c, 0x8c);
        painter.setPen(QPen(blue, 2.6));
        painter.setBrush(Qt::white);
        // The inset of 1.3 is half the pen's width, so the outline's outer edge falls on the same
        // 20-unit circle as the other two signs.
        painter.drawEllipse(QRectF(1.3, 1.3, 17.4, 17.4));
        painter.setPen(Qt::NoPen);
        painter.setBrush(blue);
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: starting at
        // 90 and spanning 180 fills the left half.
        painter.drawPie(QRectF(1, 1, 18, 18), 90 * 16, 180 * 16);
        break;
    }
    case rules::Credit::None:
        painter.setBrush(QColor(0xa3, 0x16, 0x1a));
        painter.drawEllipse(QRectF(0, 0, 20, 20));
        painter.setPen(white);
        painter.drawLine(QPointF(6.3, 6.3), QPointF(13.7, 13.7));
        painter.drawLine(QPointF(13.7, 6.3), QPointF(6.3, 13.7));
        break;
    }
}

ArrowCorrection::ArrowCorrection(QPixmap picture, QWidget *parent)
    : QWidget(parent), m_picture(std::move(picture))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ArrowCorrection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // White at 217 of 255, about 85 percent opaque, fades the arrow beneath without hiding it
    // entirely.
    painter.fillRect(rect(), QColor(255, 255, 255, 217));
    painter.drawPixmap(0, 0, m_picture);
    QPen dashed(Qt::black, 2, Qt::DashLine);
    painter.setPen(dashed);
    // Moved in by half the 2-pixel pen, so the widget's edge does not clip the frame.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// Keeps a reference to the exercise, which must outlive the view. When corrections are asked for,
// arrowPictures needs an entry for each arrow.
AfterMarkingView::AfterMarkingView(const exercise::Exercise &exercise,
                                   const std::vector<QPixmap> &arrowPictures, QWidget *window)
    : m_exercise(exercise), m_places(exercise::feedback_places(exercise))
{
    const exercise::AfterMarking &after = exercise.afterMarking;
    for (std::size_t box = 0; box < exercise.boxElements.size(); ++box) {
        QLabel *note = nullptr;
        if (after.correction || !exercise.tips[box].empty()) {
            note = new QLabel(window);
            note->setObjectName(u"note-"_s + QString::number(box));
            note->setWordWrap(true);
            note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Black on white in a dark frame, in the window's font: readable on any diagram.
            note->setFont(window->font());
            note->setFrameShape(QFrame::Box);
            note->setLineWidth(1);
            note->setMargin(1);
            QPalette colours = note->palette();
            colours.setColor(QPalette::Window, Qt::white);
            colours.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
            note->setPalette(colours);
            note->setAutoFillBackground(true);
            note->setAttribute(Qt::WA_TransparentForMouseEvents);
            note->hide();
        }
        // Pushed even when null, so that a note's index stays its box's number.
        m_notes.push_back(note);
    }
    for (std::size_t arrow = 0; arrow < exercise.arrowElements.size(); ++arrow) {
        ArrowCorrection *correction = nullptr;
        if (after.correction) {
            correction = new ArrowCorrection(arrowPictures[arrow], window);
            correction->setGeometry(to_qrect(m_places.arrowCorrections[arrow]));
        }
        m_arrowCorrections.push_back(correction);
    }
    // The cast gives both returns the same type, which the lambda's deduced return type requires.
    const auto mark = [&](const exercise::Rect &place) {
        if (!after.marks)
            return static_cast<MarkSign *>(nullptr);
        auto *sign = new MarkSign(window);
        sign->setGeometry(to_qrect(place));
        return sign;
    };
    for (const exercise::Rect &place : m_places.boxMarks)
        m_boxMarks.push_back(mark(place));
    for (const exercise::Rect &place : m_places.arrowMarks)
        m_arrowMarks.push_back(mark(place));
}

QString AfterMarkingView::noteText(std::size_t box, const rules::MarkingResult &result,
                                   bool correctionShown) const
{
    // A full point needs no note; show() hides the label when this text is empty.
    if (result.credits[box] == rules::Credit::Full)
        return {};
    QStringList lines;
    if (correctionShown && m_exercise.afterMarking.correction)
        lines << to_qstring(
            rules::spoken_correction(rules::correction(m_exercise.scoring.boxes[box])));
    if (!m_exercise.tips[box].empty())
        lines << to_qstring(m_exercise.tips[box]);
    return lines.join(u'\n');
}

void AfterMarkingView::show(const rules::MarkingResult &result, bool correctionShown)
{
    // The result must hold a credit for each box and a verdict for each arrow, numbered as in the
    // exercise.
    for (std::size_t box = 0; box < m_notes.size(); ++box) {
        if (MarkSign *sign = m_boxMarks[box]) {
            sign->setCredit(result.credits[box]);
            sign->show();
            sign->raise();
        }
        QLabel *note = m_notes[box];
        if (note == nullptr)
            continue;
        const QString text = noteText(box, result, correctionShown);
        note->setText(text);
        note->setVisible(!text.isEmpty());
        if (text.isEmpty())
            continue;
        // As high as its text, growing from its box's side.
        const QRect place = to_qrect(m_places.notes[box]);
        // Measured after setText(), since the height depends on the new text.
        const int height = note->heightForWidth(place.width());
        const QRect box_rect = to_qrect(m_exercise.elements[m_exercise.boxElements[box]].rect);
        // A note above its box keeps its bottom edge, one elsewhere its top. With a place from 100
        // to 129, a box starting at 135 and a text 17 high, the note starts at 129 + 1 - 17 = 113
        // and still ends at 129.
        note->setGeometry(
            place.bottom() < box_rect.top()
                ? QRect(place.left(), place.bottom() + 1 - height, place.width(), height)
                : QRect(place.left(), place.top(), place.width(), height));
        note->raise();
    }
    for (std::size_t arrow = 0; arrow < m_arrowMarks.size(); ++arrow) {
        const bool right = result.arrowsRight[arrow];
        // Raised before the mark, so that the mark stays on top where the two overlap.
        if (ArrowCorrection *correction = m_arrowCorrections[arrow]) {
            correction->setVisible(correctionShown && !right);
            correction->raise();
        }
        if (MarkSign *sign = m_arrowMarks[arrow]) {
            sign->setCredit(right ? rules::Credit::Full : rules::Credit::None);
            sign->show();
            sign->raise();
        }
    }
}

void AfterMarkingView::hide()
{
    for (auto *sign : m_boxMarks)
        if (sign)
            sign->hide();
    for (auto *sign : m_arrowMarks)
        if (sign)
            sign->hide();
    for (auto *note : m_notes)
        if (note)
            note->hide();
    for (auto *correction : m_arrowCorrections)
        if (correction)
            correction->hide();
}
