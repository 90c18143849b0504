#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

// Pictures compiled into the program, rendered from the exercise's SVG files when the pictures
// were last drawn (assets/render_pictures.py): each goes by its SVG file's base name, "heart" for
// "heart.svg". On a screen with more than one device pixel per logical pixel, the twice-as-large
// rendering is used, so the picture stays sharp at the same logical size.
QPixmap load_picture(const QString &name, qreal devicePixelRatio);

// The name of the rendering of an exercise's picture file: "heart.svg" gives "heart".
QString rendered_picture_name(const QString &file);

// The same picture as an image, which any thread may decode.
QImage load_picture_image(const QString &name, qreal devicePixelRatio);

// Whether these pictures come already decoded with the program for this screen, so opening
// them costs nothing (normal-density screens, in builds that have them).
bool pictures_are_predecoded(const QStringList &names, qreal devicePixelRatio);
