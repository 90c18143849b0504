#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class PictureBox;

// The picture store: a window that is never shown, holding the arrows' pictures in image
// controls named after the picture they show ("up", "gauche"...).
class Form2 : public QWidget
{
    Q_OBJECT

public:
    // names: the pictures' rendered names (see rendered_picture_name()).
    explicit Form2(const QStringList &names, QWidget *parent = nullptr);

    // The picture of that name, or a null picture for a name it does not hold.
    QPixmap picture(const QString &name) const;

private:
    QHash<QString, PictureBox *> m_byName;
};
