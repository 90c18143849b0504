#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class PictureBox;

// The picture store: a window that is never shown, holding the six arrow pictures in image
// controls named after the direction they show ("gauche" is the leftward one).
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    // The picture of a direction keyword: "up", "down", "left", "right", "up2" or "down2".
    QPixmap picture(const QString &keyword) const;

private:
    PictureBox *addPicture(const QString &name, int left, int top);

    PictureBox *m_up;
    PictureBox *m_down;
    PictureBox *m_gauche;
    PictureBox *m_right;
    PictureBox *m_up2;
    PictureBox *m_down2;
};
