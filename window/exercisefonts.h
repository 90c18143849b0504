#pragma once

#include <QFont>
#include <QString>

// The window's face is compiled into the program so the layout is the same on every machine:
// the exercise names it (family), narrow enough for the longest instruction to fit on one line,
// with a line of 13 px at 96 dpi in the default size.
QFont exercise_default_font(const QString &family, qreal pointSize);

// The captions' font at the given size: the compiled-in face, on every system. Windows has
// a face of the heart's original caption design name, a bitmap one, so asking for it by name
// would show a wider face there than elsewhere, and "score maxi : 14 points" would no longer
// fit its label.
QFont exercise_caption_font(const QString &family, qreal pointSize);

// Starts reading the system's font configuration (fontconfig's, where the window's fonts come
// from it) on another core: the longest single step of the start-up, which the window's first
// font would otherwise take on itself. Called first thing, it runs while the platform starts and
// the exercise loads; the first font then waits for what is left of it.
void start_reading_font_configuration();
