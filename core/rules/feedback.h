#pragma once

// What the pupil is told of each answer once the exercise is marked: the words a screen reader
// adds to a box's and an arrow's description, and the correction of an answer. Every front end
// says the same words.

#include "rules/answers.h"
#include "rules/scoring.h"

#include <string>
#include <string_view>

namespace rules {

// "juste", "à moitié juste" or "fausse".
std::u16string_view spoken_credit(Credit credit);

// An arrow's description once marked: where it points, and whether that is the right way
// ("vers le haut, dans le bon sens", "vers le bas, pas dans le bon sens").
std::u16string marked_direction(std::u16string_view description, bool right);

// The answer a box shows as its correction: its first full-credit answer, as the key holds it
// (upper case).
std::u16string_view correction(const BoxKey &box);

// What a screen reader reads of a correction: "correction : OREILLETTE DROITE".
std::u16string spoken_correction(std::u16string_view answer);

} // namespace rules
