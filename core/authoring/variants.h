#pragma once

// Spellings a teacher may want to accept beside an answer: the slips pupils make most.

#include <string>
#include <string_view>
#include <vector>

namespace authoring {

// Other spellings of an answer, in a stable order: without its accents, in the singular or the
// plural, with a doubled consonant single or a single one doubled, with œ and æ written out
// (and back), a hyphen as a space (and back), a typographic apostrophe as a straight one (and
// back). None is the answer itself, and no two are the same, as the marking compares answers
// (normalise): a suggestion always accepts something the answer alone does not.
std::vector<std::u16string> suggest_variants(std::u16string_view answer);

} // namespace authoring
