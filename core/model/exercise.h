#pragma once

// An exercise as its file describes it (docs/exercise-format.md), once the loader has checked
// it: every name it refers to exists, every number is in range, and the key is normalised.

#include "rules/scoring.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exercise {

using Rgb = std::uint32_t; // 0xRRGGBB

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0; // a label with no width and no height takes the size of its text
    int height = 0;

    bool operator==(const Rect &) const = default;
};

struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point &) const = default;
};

enum class Kind { Picture, Arrow, Line, Label, AnswerBox, Button };

// What ties behaviour to an element.
enum class Role {
    None,
    FinishButton,
    PointsCaption,
    MarkCaption,
    CorrectionButton, // shows the correction, once marked
    TryAgainButton,   // empties the boxes and unlocks them, once marked
};

// What the pupil is shown after the marking, besides the captions and the highlight; all off,
// as for the heart, unless the file switches them on.
struct AfterMarking {
    bool marks = false;      // a tick, a half or a cross beside each box and arrow
    bool correction = false; // the correction button
    bool tryAgain = false;   // the button that starts again

    bool operator==(const AfterMarking &) const = default;
};

// One element as the file gives it; which fields count depends on its kind.
struct Element {
    std::u16string name;
    Kind kind = Kind::Picture;
    Rect rect;
    Point from; // a line's ends
    Point to;
    std::u16string text;                    // a label's shown from the start, a button's caption
    std::optional<std::size_t> instruction; // a label that shows this instructions line
    std::u16string picture;                 // a picture element's file name
    std::u16string spokenName;
    std::optional<double> fontSize; // in points; without, the exercise font's size
    Rgb colour = 0x000000;
    std::optional<Rgb> background;
    bool centred = false;
    bool wordWrap = false;
    Role role = Role::None;

    bool sizes_itself() const { return kind == Kind::Label && rect.width == 0 && rect.height == 0; }
    bool operator==(const Element &) const = default;
};

struct Exercise {
    int format = 0;
    std::u16string title;
    int width = 0;
    int height = 0;
    Rgb background = 0xFFFFFF;
    std::u16string fontFamily;
    double fontSize = 0; // in points
    int lineHeight = 0;  // one line of that font, in pixels
    int lineWidth = 0;   // the leader lines'
    std::u16string instructionsTitle;
    std::vector<std::u16string> instructions;
    std::vector<std::u16string> pictures; // file names, beside the exercise file or in it
    // The pictures the file carries itself (pictureFiles): each one's bytes, by name.
    std::map<std::u16string, std::string, std::less<>> pictureFiles;
    // The others' bytes, by name, once load_exercise_file read them from beside the file.
    std::map<std::u16string, std::string, std::less<>> besidePictures;
    std::vector<Element> elements;          // from back to front
    std::vector<std::size_t> boxElements;   // the element of each box of scoring.boxes
    std::vector<std::size_t> arrowElements; // the element of each arrow of scoring.arrows
    rules::Scoring scoring;
    std::vector<std::u16string> tips; // each box's, by box number; empty for none
    AfterMarking afterMarking;
    Rgb highlight = 0;
    std::vector<std::size_t> tabOrder; // elements

    // What a label shows before marking: its text, or its instructions line.
    std::u16string_view shown_text(const Element &element) const
    {
        return element.instruction ? std::u16string_view(instructions[*element.instruction])
                                   : std::u16string_view(element.text);
    }
    bool operator==(const Exercise &) const = default;
};

} // namespace exercise
