#include "leaderline.h"

#include <QPainter>

namespace {
constexpr int LineWidth = 2;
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
    const bool slanted = m_line.dx() != 0 && m_line.dy() != 0;
    painter.setRenderHint(QPainter::Antialiasing, slanted);
    painter.setPen(QPen(Qt::black, LineWidth, Qt::SolidLine, Qt::FlatCap));
    // Centre the 2 px pen on the pixel rows (or columns) of the end points.
    const QPointF half(0.5, 0.5);
    const QLine local = m_line.translated(-pos());
    painter.drawLine(QPointF(local.p1()) + half, QPointF(local.p2()) + half);
}
