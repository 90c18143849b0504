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

constexpr double UpperCaseEms = 0.68;
constexpr double LowerCaseEms = 0.55;

class Placer
{
public:
    explicit Placer(const Exercise &exercise) : m_exercise(exercise)
    {
        // What nothing may cover: the boxes, where the pupil's answers are, the arrows, the
        // buttons and every label (the title, the captions of the results...).
        for (const Element &element : exercise.elements)
            if (element.kind == Kind::AnswerBox || element.kind == Kind::Button
                || element.kind == Kind::Arrow || element.kind == Kind::Label)
                m_taken.push_back(element.rect);
    }

    bool free(const Rect &place) const
    {
        return inside(place, m_exercise)
               && std::none_of(m_taken.begin(), m_taken.end(),
                               [&](const Rect &taken) { return overlap(taken, place); });
    }

    // The free place of that size nearest the box, anywhere in the window, taken; none when
    // the window has no room left for it.
    Rect take_nearest(const Rect &box, int width, int height)
    {
        const auto distance = [&](const Rect &place) {
            const long dx = std::max(
                {0, box.left - (place.left + place.width), place.left - (box.left + box.width)});
            const long dy = std::max(
                {0, box.top - (place.top + place.height), place.top - (box.top + box.height)});
            return dx * dx + dy * dy;
        };
        Rect best;
        long bestDistance = 0;
        constexpr int Step = 2;
        for (int top = 0; top + height <= m_exercise.height; top += Step)
            for (int left = 0; left + width <= m_exercise.width; left += Step) {
                const Rect place{left, top, width, height};
                if ((best.width == 0 || distance(place) < bestDistance) && free(place)) {
                    best = place;
                    bestDistance = distance(place);
                }
            }
        if (best.width > 0)
            m_taken.push_back(best);
        return best;
    }

    // The first of the places that is free, taken; else the fallback (none, when empty).
    Rect take(std::initializer_list<Rect> places, Rect fallback)
    {
        for (const Rect &place : places) {
            if (free(place)) {
                m_taken.push_back(place);
                return place;
            }
        }
        if (fallback.width > 0)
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

// The lines a text takes at that width, estimated from the font's size and the letters' width
// in ems (upper case is wider): counted a little wider than they are, so that the note is never
// too small for them.
int lines_of(std::size_t letters, int width, const Exercise &exercise, double ems)
{
    if (letters == 0)
        return 0;
    const double letterWidth = exercise.fontSize * 96.0 / 72.0 * ems;
    const double perLine = std::max(1.0, std::floor((width - 8) / letterWidth));
    return int(std::ceil(double(letters) / perLine));
}

// Under the box, above it, beside it (clear of its mark), then beside it a little higher or
// lower, over the diagram: the first free place, taken; none where none of these is free.
Rect free_note_place(Placer &placer, const Exercise &exercise, const Rect &box, int width,
                     int height, int side, int gap)
{
    const Rect below =
        within_width({box.left, box.top + box.height + gap, width, height}, exercise);
    const Rect above = within_width({box.left, box.top - gap - height, width, height}, exercise);
    const int left = box.left - gap - width;
    const int leftOfMark = left - side - gap;
    const int right = box.left + box.width + gap;
    const int rightOfMark = right + side + gap;
    Rect found = placer.take({below,
                              above,
                              {left, box.top, width, height},
                              {leftOfMark, box.top, width, height},
                              {right, box.top, width, height},
                              {rightOfMark, box.top, width, height}},
                             {});
    for (int shift = 2; found.width == 0 && shift <= 8 * exercise.lineHeight; shift += 2)
        found = placer.take({{leftOfMark, box.top - shift, width, height},
                             {leftOfMark, box.top + shift, width, height},
                             {rightOfMark, box.top - shift, width, height},
                             {rightOfMark, box.top + shift, width, height}},
                            {});
    return found;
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
    // From the window's top down, so that each note finds the room under its box first.
    std::vector<std::size_t> topDown(exercise.boxElements.size());
    for (std::size_t number = 0; number < topDown.size(); ++number)
        topDown[number] = number;
    const auto boxRect = [&](std::size_t number) -> const Rect & {
        return exercise.elements[exercise.boxElements[number]].rect;
    };
    std::stable_sort(topDown.begin(), topDown.end(),
                     [&](std::size_t a, std::size_t b) { return boxRect(a).top < boxRect(b).top; });
    places.notes.assign(topDown.size(), Rect{});
    for (const std::size_t number : topDown) {
        const Rect &box = boxRect(number);
        const std::size_t correction =
            exercise.afterMarking.correction
                ? rules::spoken_correction(rules::correction(exercise.scoring.boxes[number])).size()
                : 0;
        const std::size_t tip = number < exercise.tips.size() ? exercise.tips[number].size() : 0;
        const auto size_at = [&](int width) {
            const int lines = std::max(1, lines_of(correction, width, exercise, UpperCaseEms)
                                              + lines_of(tip, width, exercise, LowerCaseEms));
            // Its frame and padding, and a line's leading in the desktop's text layout.
            return Rect{0, 0, width, lines * (exercise.lineHeight + 2) + 6};
        };
        // Wide first; where that finds no room, as narrow as its box, and higher.
        const Rect wide = size_at(note_width(exercise, box));
        const Rect narrow = size_at(std::min(box.width, wide.width));
        Rect found;
        for (const Rect &size : {wide, narrow}) {
            if (found.width > 0)
                break;
            found = free_note_place(placer, exercise, box, size.width, size.height, side, gap);
        }
        // Else wherever the window has room, nearest the box.
        for (const Rect &size : {wide, narrow}) {
            if (found.width > 0)
                break;
            found = placer.take_nearest(box, size.width, size.height);
        }
        if (found.width == 0) {
            Rect fallback = within_width(
                {box.left, box.top + box.height + gap, wide.width, wide.height}, exercise);
            fallback.top = std::max(0, std::min(fallback.top, exercise.height - wide.height));
            found = placer.take({}, fallback);
        }
        places.notes[number] = found;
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
