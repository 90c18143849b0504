#include "model/feedbackplaces.h"

#include "rules/feedback.h"

#include <algorithm>
#include <cmath>

namespace exercise {

namespace {

bool overlap(const Rect &a, const Rect &b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
           && b.top < a.top + a.height;
}

bool inside(const Rect &place, const Exercise &exercise)
{
    return place.left >= 0 && place.top >= 0 && place.left + place.width <= exercise.width
           && place.top + place.height <= exercise.height;
}

// The place moved sideways as little as it takes to lie within the window's width.
Rect within_width(Rect place, const Exercise &exercise)
{
    place.left = std::clamp(place.left, 0, std::max(0, exercise.width - place.width));
    return place;
}

class Placer
{
public:
    explicit Placer(const Exercise &exercise) : m_exercise(exercise)
    {
        // What nothing may cover: the boxes, where the pupil's answers are, the arrows and the
        // buttons.
        for (const Element &element : exercise.elements)
            if (element.kind == Kind::AnswerBox || element.kind == Kind::Button
                || element.kind == Kind::Arrow)
                m_taken.push_back(element.rect);
    }

    // The first of the places that is free, taken; else the fallback.
    Rect take(std::initializer_list<Rect> places, Rect fallback)
    {
        for (const Rect &place : places) {
            if (inside(place, m_exercise)
                && std::none_of(m_taken.begin(), m_taken.end(),
                                [&](const Rect &taken) { return overlap(taken, place); })) {
                m_taken.push_back(place);
                return place;
            }
        }
        m_taken.push_back(fallback);
        return fallback;
    }

private:
    const Exercise &m_exercise;
    std::vector<Rect> m_taken;
};

// Wide enough for most tips on a few lines, as wide as its box at least.
int note_width(const Exercise &exercise, const Rect &box)
{
    return std::min(exercise.width, std::max(box.width, 14 * exercise.lineHeight));
}

// The lines a text takes at that width, estimated from the font's size: its letters are
// counted a little wider than they are, so the note is never too small for them.
int lines_of(std::size_t letters, int width, const Exercise &exercise)
{
    if (letters == 0)
        return 0;
    const double letterWidth = exercise.fontSize * 96.0 / 72.0 * 0.62;
    const double perLine = std::max(1.0, std::floor((width - 8) / letterWidth));
    return int(std::ceil(double(letters) / perLine));
}

} // namespace

int mark_side(const Exercise &exercise)
{
    return std::clamp(exercise.lineHeight + 3, 14, 40);
}

FeedbackPlaces feedback_places(const Exercise &exercise)
{
    FeedbackPlaces places;
    Placer placer(exercise);
    const int side = mark_side(exercise);
    const int gap = 2;

    for (const std::size_t element : exercise.boxElements) {
        const Rect &box = exercise.elements[element].rect;
        const int top = box.top + (box.height - side) / 2;
        places.boxMarks.push_back(
            placer.take({{box.left + box.width + gap, top, side, side},
                         {box.left - side - gap, top, side, side}},
                        {box.left + box.width - side - gap, top, side, side}));
    }
    for (const std::size_t element : exercise.arrowElements) {
        const Rect &arrow = exercise.elements[element].rect;
        places.arrowMarks.push_back(
            placer.take({{arrow.left + arrow.width + gap, arrow.top, side, side},
                         {arrow.left - side - gap, arrow.top, side, side},
                         {arrow.left, arrow.top - side - gap, side, side}},
                        {arrow.left + arrow.width - side, arrow.top, side, side}));
    }
    for (std::size_t number = 0; number < exercise.boxElements.size(); ++number) {
        const Rect &box = exercise.elements[exercise.boxElements[number]].rect;
        const int width = note_width(exercise, box);
        const std::size_t correction =
            exercise.afterMarking.correction
                ? rules::spoken_correction(rules::correction(exercise.scoring.boxes[number])).size()
                : 0;
        const std::size_t tip = number < exercise.tips.size() ? exercise.tips[number].size() : 0;
        const int lines =
            std::max(1, lines_of(correction, width, exercise) + lines_of(tip, width, exercise));
        const int height = lines * exercise.lineHeight + 6;
        const Rect below =
            within_width({box.left, box.top + box.height + gap, width, height}, exercise);
        const Rect above =
            within_width({box.left, box.top - gap - height, width, height}, exercise);
        // Beside the box where it is too close to the boxes above and below it, clear of its
        // mark.
        const int besideMark = side + gap;
        const Rect left{box.left - gap - width, box.top, width, height};
        const Rect leftOfMark{left.left - besideMark, box.top, width, height};
        const Rect right{box.left + box.width + gap, box.top, width, height};
        const Rect rightOfMark{right.left + besideMark, box.top, width, height};
        Rect fallback = below;
        fallback.top = std::max(0, std::min(below.top, exercise.height - height));
        places.notes.push_back(
            placer.take({below, above, left, leftOfMark, right, rightOfMark}, fallback));
    }
    for (const std::size_t element : exercise.arrowElements) {
        const Rect &arrow = exercise.elements[element].rect;
        const int right = arrow.left + arrow.width + side + 2 * gap;
        places.arrowCorrections.push_back(placer.take(
            {{right, arrow.top, arrow.width, arrow.height},
             {arrow.left - side - arrow.width - 2 * gap, arrow.top, arrow.width, arrow.height},
             {arrow.left, arrow.top + arrow.height + gap, arrow.width, arrow.height},
             {arrow.left, arrow.top - arrow.height - side - 2 * gap, arrow.width, arrow.height}},
            // Where there is no room beside it, over the arrow itself.
            arrow));
    }
    return places;
}

} // namespace exercise
