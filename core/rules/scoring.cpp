/*
 * Marks an exercise against its key. mark_exercise() drives the rest: it tests each arrow with
 * is_correct(), normalises and classifies each box's text, and adds up what they earn as whole
 * half points. The total then becomes points, a mark through mark_out_of(), and two captions
 * through caption(). Nothing is kept between calls; flip() serves the turning of an arrow and
 * takes no part in marking.
 */
#include "rules/scoring.h"

#include "rules/numbertext.h"

#include <algorithm>
#include <cmath>

namespace rules {

namespace {

bool contains(const std::vector<std::u16string> &list, std::u16string_view answer)
{
    return std::find(list.begin(), list.end(), answer) != list.end();
}

// Takes the longest entry over all the boxes, not one per box, so the limit built on it is only a
// coarse filter: classify() still decides. Without entries it is 0.
std::size_t longest_entry(const Scoring &scoring)
{
    std::size_t longest = 0;
    for (const BoxKey &box : scoring.boxes)
        for (const auto *list : {&box.full, &box.half})
            for (const std::u16string &entry : *list)
                longest = std::max(longest, entry.size());
    return longest;
}

// Upper-casing turns each character into at least one UTF-16 unit, so a text longer than
// twice the longest entry can never match one: a huge paste is not upper-cased at all.
bool could_match_an_entry(std::u16string_view raw, std::size_t longestEntry)
{
    // The raw size is tried first because it costs nothing. Stripping comes second so that a short
    // answer padded with many spaces is still marked, as normalise() would drop those spaces
    // anyway.
    const std::size_t limit = 2 * longestEntry;
    return raw.size() <= limit || strip_spaces(raw).size() <= limit;
}

std::u16string_view text_at(std::span<const std::u16string_view> texts, std::size_t index)
{
    return index < texts.size() ? texts[index] : std::u16string_view();
}

} // namespace

Credit classify(const BoxKey &box, std::u16string_view normalised)
{
    // The full list is searched first, so an entry found in both lists would earn full credit.
    if (contains(box.full, normalised))
        return Credit::Full;
    if (contains(box.half, normalised))
        return Credit::Half;
    return Credit::None;
}

// The result points into the arrow's own keywords, so the arrow must outlive it. With directions
// "up" and "down", "up" gives "down", and "down" or an unknown keyword gives "up". An arrow
// without directions gives an empty view.
std::u16string_view flip(const ArrowKey &arrow, std::u16string_view current)
{
    const auto &directions = arrow.directions;
    if (directions.empty())
        return {};
    const auto found =
        std::find_if(directions.begin(), directions.end(),
                     [&](const Direction &direction) { return direction.keyword == current; });
    if (found == directions.end() || found + 1 == directions.end())
        return directions.front().keyword;
    return (found + 1)->keyword;
}

bool is_correct(const ArrowKey &arrow, std::u16string_view keyword)
{
    // The bound is tested first: a scoring index past the end, as with an arrow without
    // directions, makes the answer wrong instead of reading outside the list.
    return arrow.scoring < arrow.directions.size()
           && keyword == arrow.directions[arrow.scoring].keyword;
}

double mark_out_of(const MarkingScheme &scheme, double points)
{
    // The scale must not be zero. With 6.5 points, a scale of 14 and outOf 10, the product is
    // about 464.28, cut to 464, which gives 4.64.
    return std::floor(points * scheme.outOf / scheme.scale * 100.0) / 100.0;
}

std::size_t choice_length(std::u16string_view text)
{
    if (!text.starts_with(u'{'))
        return 0;
    // The search stops at any brace or bar, so a nested brace or a second bar makes this no
    // choice. For "{point|points}" the bar is at 6 and the closing brace at 13, so the length is
    // 14.
    const std::size_t bar = text.find_first_of(u"{}|", 1);
    if (bar == std::u16string_view::npos || text[bar] != u'|')
        return 0;
    const std::size_t end = text.find_first_of(u"{}|", bar + 1);
    if (end == std::u16string_view::npos || text[end] != u'}')
        return 0;
    return end + 1;
}

std::u16string caption(std::u16string_view wording, const MarkingScheme &scheme, double points,
                       double mark, std::u16string_view decimalSeparator)
{
    const std::pair<std::u16string_view, double> numbers[] = {{u"{points}", points},
                                                              {u"{scale}", scheme.scale},
                                                              {u"{mark}", mark},
                                                              {u"{outOf}", scheme.outOf}};
    std::u16string text;
    std::size_t at = 0;
    // Each turn consumes a placeholder, a choice or a single unit, so the loop always advances.
    // Inserted text is not scanned again, and an unmatched brace is copied alone, which lets a
    // choice just after it still be found.
    while (at < wording.size()) {
        const auto number =
            std::find_if(std::begin(numbers), std::end(numbers), [&](const auto &entry) {
                return wording.substr(at).starts_with(entry.first);
            });
        if (number == std::end(numbers)) {
            // Below 2 points, French says "1,5 point"; from 2 on, "2 points".
            if (const std::size_t length = choice_length(wording.substr(at))) {
                const std::u16string_view choice = wording.substr(at + 1, length - 2);
                const std::size_t bar = choice.find(u'|');
                text += points < 2 ? choice.substr(0, bar) : choice.substr(bar + 1);
                at += length;
                continue;
            }
            text += wording[at++];
            continue;
        }
        text += number_text(number->second, decimalSeparator);
        at += number->first.size();
    }
    return text;
}

MarkingResult mark_exercise(const Scoring &scoring, std::span<const std::u16string_view> answers,
                            std::span<const std::u16string_view> keywords,
                            std::u16string_view decimalSeparator)
{
    MarkingResult result;
    // Counting in whole half points keeps the sum exact; 13 of them give 6.5 points at the end.
    int halfPoints = 0;

    result.arrowsRight.assign(scoring.arrows.size(), false);
    for (std::size_t arrow = 0; arrow < scoring.arrows.size(); ++arrow) {
        const bool right = is_correct(scoring.arrows[arrow], text_at(keywords, arrow));
        const int earned = right ? ElementHalfPoints : 0;
        halfPoints += earned;
        result.arrowsRight[arrow] = right;
        result.arrowPoints.push_back(earned / 2.0);
    }

    result.credits.assign(scoring.boxes.size(), Credit::None);
    const std::size_t longest = longest_entry(scoring);
    for (std::size_t box = 0; box < scoring.boxes.size(); ++box) {
        const std::u16string_view raw = text_at(answers, box);
        // An answer too long to match keeps these defaults, 0 and Credit::None, but still gets its
        // place in boxPoints, which is indexed by box number.
        int earned = 0;
        // The two lists of a box never share an entry, so one lookup answers both tests.
        if (could_match_an_entry(raw, longest)) {
            const Credit credit = classify(scoring.boxes[box], normalise(raw));
            result.credits[box] = credit;
            switch (credit) {
            case Credit::Full:
                earned = ElementHalfPoints;
                result.fullyCorrect.push_back(int(box));
                break;
            case Credit::Half:
                earned = 1;
                break;
            case Credit::None:
                break;
            }
        }
        halfPoints += earned;
        result.boxPoints.push_back(earned / 2.0);
    }

    const MarkingScheme &scheme = scoring.scheme;
    result.points = halfPoints / 2.0;
    result.mark = mark_out_of(scheme, result.points);
    result.pointsCaption =
        caption(scheme.pointsCaption, scheme, result.points, result.mark, decimalSeparator);
    result.markCaption =
        caption(scheme.markCaption, scheme, result.points, result.mark, decimalSeparator);
    return result;
}

} // namespace rules
