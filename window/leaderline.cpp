#include "leaderline.h"

#include <QPainter>

LeaderLine::LeaderLine(QLine line, int width, QWidget *parent)
    : QWidget(parent), m_line(line), m_width(width)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect span = QRect(line.p1(), line.p2()).normalized();
    setGeometry(span.adjusted(-width, -width, width, width));
}

void LeaderLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QLine local = m_line.translated(-pos());
    if (local.dx() == 0 || local.dy() == 0) {
        // Level or upright: exactly the pixels from end to end, the line's width across.
        const QRect span = QRect(local.p1(), local.p2()).normalized();
        const int across = m_width - 1;
        painter.fillRect(
            span.adjusted(0, 0, local.dy() == 0 ? 0 : across, local.dx() == 0 ? 0 : across),
            Qt::black);
        return;
    }
    // Slanted: smoothed, centred on the end pixels and reaching half a pixel past their
    // centres, so each end pixel is covered and the one beyond it barely touched.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, m_width, Qt::SolidLine, Qt::FlatCap));
    const QPointF from = QPointF(local.p1()) + QPointF(0.5, 0.5);
    const QPointF to = QPointF(local.p2()) + QPointF(0.5, 0.5);
    const QPointF along = (to - from) / QLineF(from, to).length() * 0.5;
    painter.drawLine(from - along, to + along);
}
