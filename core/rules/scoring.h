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
};

// One way an arrow can point: its keyword, the picture that shows it, what a screen reader says.
struct Direction {
    std::u16string keyword;
    std::u16string picture;
    std::u16string description;
};

struct ArrowKey {
    std::vector<Direction> directions; // a click turns to the next one, after the last the first
    std::size_t initial = 0;
    std::size_t scoring = 0; // the direction that earns the arrow's point
};

// The captions' wording holds {points}, {scale}, {mark} and {outOf} where those numbers go.
struct MarkingScheme {
    int scale = 0;
    int outOf = 0;
    std::u16string pointsCaption;
    std::u16string markCaption;
};

struct MarkingResult {
    double points = 0;             // a multiple of 0.5, from 0 to the scale
    double mark = 0;               // points rescaled to outOf, truncated to hundredths
    std::vector<int> fullyCorrect; // box numbers, in increasing order
    std::vector<Credit> credits;   // each box's, by box number
    std::vector<bool> arrowsRight; // whether each arrow points the scoring way, in the key's order
    std::u16string pointsCaption;  // e.g. "6,5 points sur 14"
    std::u16string markCaption;    // e.g. "4,64 / 10"
};

struct Scoring {
    std::vector<BoxKey> boxes;
    std::vector<ArrowKey> arrows;
    MarkingScheme scheme;
};

// Exact, case-sensitive comparison with the box's lists.
Credit classify(const BoxKey &box, std::u16string_view normalised);

// The keyword after the current one; the first for a keyword that is none of the arrow's.
std::u16string_view flip(const ArrowKey &arrow, std::u16string_view current);

bool is_correct(const ArrowKey &arrow, std::u16string_view keyword);

// floor(points * outOf / scale * 100) / 100, in double precision.
double mark_out_of(const MarkingScheme &scheme, double points);

// The wording with its {points}, {scale}, {mark} and {outOf} replaced by the numbers' texts;
// anything else between braces stays as it is.
std::u16string caption(std::u16string_view wording, const MarkingScheme &scheme, double points,
                       double mark, std::u16string_view decimalSeparator);

// The raw box texts by box number and the arrows' keywords, in the key's order; a missing text
// or keyword counts as empty.
MarkingResult mark_exercise(const Scoring &scoring, std::span<const std::u16string_view> answers,
                            std::span<const std::u16string_view> keywords,
                            std::u16string_view decimalSeparator);

} // namespace rules
