#pragma once

// The rules over any exercise's key, as its file gives it: which answers a box accepts, which
// directions an arrow turns through and which one scores, and how points become captions.

#include "rules/answers.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// A box's accepted answers, normalised (see normalise()).
struct BoxKey {
    std::vector<std::u16string> full;
    std::vector<std::u16string> half;

    bool operator==(const BoxKey &) const = default;
};

// One way an arrow can point: its keyword, the picture that shows it, what a screen reader says.
struct Direction {
    std::u16string keyword;
    std::u16string picture;
    std::u16string description;

    bool operator==(const Direction &) const = default;
};

struct ArrowKey {
    std::vector<Direction> directions; // a click turns to the next one, after the last the first
    std::size_t initial = 0;
    std::size_t scoring = 0; // the direction that earns the arrow's point

    bool operator==(const ArrowKey &) const = default;
};

// The captions' wording holds {points}, {scale}, {mark} and {outOf} where those numbers go, and
// may hold a choice {one|many}: its first text below 2 points, its second from 2 points on
// ("{points} {point|points}" reads "1,5 point", "2 points").
struct MarkingScheme {
    int scale = 0;
    int outOf = 0;
    std::u16string pointsCaption;
    std::u16string markCaption;

    bool operator==(const MarkingScheme &) const = default;
};

// What a fully correct element earns, in half points: a box's full answer, an arrow's right
// direction. A box's half answer earns one half point.
inline constexpr int ElementHalfPoints = 2;

struct MarkingResult {
    double points = 0;             // a multiple of 0.5, from 0 to the scale
    double mark = 0;               // points rescaled to outOf, truncated to hundredths
    std::vector<int> fullyCorrect; // box numbers, in increasing order
    std::vector<Credit> credits;   // each box's, by box number
    std::vector<bool> arrowsRight; // whether each arrow points the scoring way, in the key's order
    std::vector<double> boxPoints; // what each box earned, by box number
    std::vector<double> arrowPoints; // what each arrow earned, in the key's order
    std::u16string pointsCaption;    // e.g. "6,5 points sur 14"
    std::u16string markCaption;      // e.g. "4,64 / 10"
};

struct Scoring {
    std::vector<BoxKey> boxes;
    std::vector<ArrowKey> arrows;
    MarkingScheme scheme;

    bool operator==(const Scoring &) const = default;
};

// Exact, case-sensitive comparison with the box's lists.
Credit classify(const BoxKey &box, std::u16string_view normalised);

// The keyword after the current one; the first for a keyword that is none of the arrow's.
std::u16string_view flip(const ArrowKey &arrow, std::u16string_view current);

bool is_correct(const ArrowKey &arrow, std::u16string_view keyword);

// floor(points * outOf / scale * 100) / 100, in double precision.
double mark_out_of(const MarkingScheme &scheme, double points);

// The length of the choice {one|many} that text starts with (neither part holding a brace or a
// bar), or 0 when it starts with none.
std::size_t choice_length(std::u16string_view text);

// The wording with its {points}, {scale}, {mark} and {outOf} replaced by the numbers' texts and
// its choices by the text the points choose; anything else between braces stays as it is.
std::u16string caption(std::u16string_view wording, const MarkingScheme &scheme, double points,
                       double mark, std::u16string_view decimalSeparator);

// The raw box texts by box number and the arrows' keywords, in the key's order; a missing text
// or keyword counts as empty.
MarkingResult mark_exercise(const Scoring &scoring, std::span<const std::u16string_view> answers,
                            std::span<const std::u16string_view> keywords,
                            std::u16string_view decimalSeparator);

} // namespace rules
