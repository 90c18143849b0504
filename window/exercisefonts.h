#pragma once

#include <QFont>

// The window's fonts are compiled into the program so the layout is the same on every
// machine: a default font whose line is 13 px at 96 dpi, narrow enough for the longest
// instruction to fit on one line, and the same face for the captions designed in
// "MS Sans Serif".
QFont exercise_default_font();

// The captions' font at the given size: the compiled-in face, on every system. Windows has
// a face of that design name, a bitmap one, so asking for it by name would show a wider
// face there than elsewhere, and "score maxi : 14 points" would no longer fit its label.
QFont exercise_caption_font(qreal pointSize);
