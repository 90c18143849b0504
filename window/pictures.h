#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Pictures compiled into the program: "heart", and the arrows "up", "down", "gauche",
// "right", "up2" and "down2". On a screen with more than one device pixel per logical pixel,
// the twice-as-large rendering is used, so the picture stays sharp at the same logical size.
QPixmap load_picture(const QString &name, qreal devicePixelRatio);

// The same picture as an image, which any thread may decode.
QImage load_picture_image(const QString &name, qreal devicePixelRatio);

// Whether the pictures for this screen come already decoded with the program, so opening them
// costs nothing (normal-density screens, in builds that have them).
bool pictures_are_predecoded(qreal devicePixelRatio);
