#include "leaderline.h"

#include "design.h"

#include <QPainter>

namespace {
constexpr int LineWidth = design::LeaderLineWidth;
}

LeaderLine::LeaderLine(QLine line, QWidget *parent) : QWidget(parent), m_line(line)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect span = QRect(line.p1(), line.p2()).normalized();
    setGeometry(span.adjusted(-LineWidth, -LineWidth, LineWidth, LineWidth));
}

void LeaderLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QLine local = m_line.translated(-pos());
    if (local.dx() == 0 || local.dy() == 0) {
        // Level or upright: exactly the pixels from end to end, two wide.
        const QRect span = QRect(local.p1(), local.p2()).normalized();
        painter.fillRect(span.adjusted(0, 0, local.dy() == 0 ? 0 : 1, local.dx() == 0 ? 0 : 1),
                         Qt::black);
        return;
    }
    // Slanted: smoothed, centred on the end pixels and reaching half a pixel past their
    // centres, so each end pixel is covered and the one beyond it barely touched.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, LineWidth, Qt::SolidLine, Qt::FlatCap));
    const QPointF from = QPointF(local.p1()) + QPointF(0.5, 0.5);
    const QPointF to = QPointF(local.p2()) + QPointF(0.5, 0.5);
    const QPointF along = (to - from) / QLineF(from, to).length() * 0.5;
    painter.drawLine(from - along, to + along);
}
