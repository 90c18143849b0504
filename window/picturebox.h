#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// An image control: shows its picture unstretched at its top-left corner, honouring
// transparency, and looks the same whether enabled or not. An enabled picture box that
// is clickable emits clicked() when the left button is pressed and released over it, and
// works from the keyboard as a button does: Tab reaches it, a dotted frame shows that it has
// the focus, and Space or Enter clicks it.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

    // The control's free-text tag; the flow arrows keep their direction keyword here.
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    void setClickable(bool clickable);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_picture;
    QString m_tag;
    bool m_clickable = false;
    bool m_pressed = false;
};
