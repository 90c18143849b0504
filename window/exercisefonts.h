#pragma once

#include <QFont>

// The window's fonts are compiled into the program so the layout is the same on every
// machine: a default font whose line is 13 px at 96 dpi, narrow enough for the longest
// instruction to fit on one line, and the same face standing in for "MS Sans Serif".
QFont exercise_default_font();

// "MS Sans Serif" at the given size, or its stand-in where that face is missing.
QFont exercise_caption_font(qreal pointSize);
