/*
 * Turns marking results into the French words shown or read to the pupil.
 */
#include "rules/feedback.h"

namespace rules {

std::u16string_view spoken_credit(Credit credit)
{
    switch (credit) {
    case Credit::Full:
        return u"juste";
    case Credit::Half:
        return u"à moitié juste";
    case Credit::None:
        break;
    }
    return u"fausse";
}

std::u16string marked_direction(std::u16string_view description, bool right)
{
    return std::u16string(description)
           + (right ? u", dans le bon sens" : u", pas dans le bon sens");
}

// The view points into the box, so the key must outlive it; a box with no full-credit answer gives
// an empty view.
std::u16string_view correction(const BoxKey &box)
{
    return box.full.empty() ? std::u16string_view() : std::u16string_view(box.full.front());
}

std::u16string spoken_correction(std::u16string_view answer)
{
    return u"correction : " + std::u16string(answer);
}

} // namespace rules
