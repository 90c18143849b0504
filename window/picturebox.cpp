#include "picturebox.h"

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
}

void PictureBox::paintEvent(QPaintEvent *)
{
    // Drawn directly rather than through the style, so a disabled arrow is not greyed out.
    QPainter painter(this);
    // Between whole scale factors (150 %), the large rendering is scaled down smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, m_picture);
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
