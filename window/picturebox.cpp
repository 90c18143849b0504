#include "picturebox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::setClickable(bool clickable)
{
    m_clickable = clickable;
    setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
    // Reached with Tab only: a click leaves the focus where it was, in the box being typed in.
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    // Drawn directly rather than through the style, so a disabled arrow is not greyed out.
    QPainter painter(this);
    // Between whole scale factors (150 %), the large rendering is scaled down smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, m_picture);

    if (hasFocus()) {
        // Black dots on white, 2 px wide along the edge: seen on the diagram's colours as on
        // the white background.
        const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::black, 2, Qt::DotLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawRect(frame);
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click && m_clickable && isEnabled())
        emit clicked();
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
                       || event->key() == Qt::Key_Enter;
    if (!press || !m_clickable || !isEnabled()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down turns the arrow once, not once per repeat.
    if (!event->isAutoRepeat())
        emit clicked();
}
