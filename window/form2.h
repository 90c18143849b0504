#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>

class PictureBox;

// The picture store: a window that is never shown, holding the six arrow pictures in image
// controls named after the direction they show (see design::directions() in design/design.h).
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    // The picture of a direction keyword, or a null picture for any other text.
    QPixmap picture(const QString &keyword) const;

private:
    QHash<QString, PictureBox *> m_byKeyword;
};
