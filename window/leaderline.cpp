#include "leaderline.h"

#include <QPainter>

namespace {
constexpr int LineWidth = 2;
}

LeaderLine::LeaderLine(QPoint from, QPoint to, QWidget *parent)
    : QWidget(parent), m_from(from), m_to(to)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect span = QRect(from, to).normalized();
    setGeometry(span.adjusted(-LineWidth, -LineWidth, LineWidth, LineWidth));
}

void LeaderLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_from.x() != m_to.x() && m_from.y() != m_to.y());
    painter.setPen(QPen(Qt::black, LineWidth, Qt::SolidLine, Qt::FlatCap));
    const QPoint origin = pos();
    // Centre the 2 px pen on the pixel rows (or columns) of the end points.
    const QPointF half(0.5, 0.5);
    painter.drawLine(QPointF(m_from - origin) + half, QPointF(m_to - origin) + half);
}
