#pragma once

// Where the window shows what follows the marking (afterMarking): the mark beside each box and
// each arrow, the note under or above each box (its correction and its tip), and the right
// direction beside each arrow. All inside the window, and none over an answer box, an arrow, a
// button, a label or another of them, where the window has the room.

#include "model/exercise.h"

#include <vector>

namespace exercise {

struct FeedbackPlaces {
    std::vector<Rect> boxMarks;         // by box number
    std::vector<Rect> arrowMarks;       // by arrow number
    std::vector<Rect> notes;            // by box number
    std::vector<Rect> arrowCorrections; // by arrow number, the arrow's own size
};

// The side of a mark, in window pixels: a little more than a line of the exercise's font.
int mark_side(const Exercise &exercise);

FeedbackPlaces feedback_places(const Exercise &exercise);

} // namespace exercise
