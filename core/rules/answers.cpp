/*
 * Trims the spaces around a typed answer and upper-cases the rest, giving the form in which
 * classify() compares it with a box's entries.
 */
#include "rules/answers.h"

#include "rules/uppercase.h"

namespace rules {

std::u16string_view strip_spaces(std::u16string_view raw)
{
    const std::size_t first = raw.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    // For "  AB " first is 2 and the last letter is at 3, so the length is 3 - 2 + 1 = 2.
    return raw.substr(first, raw.find_last_not_of(u' ') - first + 1);
}

std::u16string normalise(std::u16string_view raw)
{
    return to_upper(strip_spaces(raw));
}

} // namespace rules
