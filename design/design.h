#pragma once

// The exercise window as designed: every element's kind, place, text, font and colours, the
// tab stops, what a screen reader calls each control, and what each arrow direction shows and
// says. The desktop window and the browser page both draw the exercise from this description.
// Places and sizes are in pixels of the 706 × 493 design, from its top-left corner.

#include "flowarrows.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace design {

inline constexpr int Width = 706;
inline constexpr int Height = 493;

inline constexpr std::u16string_view WindowTitle = u"Légender un schéma";
inline constexpr std::u16string_view InstructionsTitle = u"CONSIGNES";
inline constexpr std::u16string_view Instruction1 = u"1. Légender le schéma";
inline constexpr std::u16string_view Instruction2 =
    u"2. Cliquer sur les flèches jusqu'à ce qu'elles indiquent toutes le sens du sang dans les "
    u"vaisseaux";

// The face every text is drawn in, and the window's default size of it; captions with a size of
// their own give it in points.
inline constexpr std::u16string_view FontFamily = u"DejaVu Sans Condensed";
inline constexpr double DefaultPointSize = 8;
// One line of the default font: a self-sizing label is one line high, an answer box two.
inline constexpr int DefaultLineHeight = 13;
inline constexpr int LeaderLineWidth = 2;

using Rgb = std::uint32_t; // 0xRRGGBB
inline constexpr Rgb Background = 0xFFFFFF;
inline constexpr Rgb Black = 0x000000;

enum class Kind { Picture, Arrow, Line, Label, AutoSizeLabel, AnswerBox, Button };

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Segment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// One element as designed; which fields count depends on its kind.
struct Element {
    std::u16string_view name;
    Kind kind = Kind::Picture;
    Rect rect = {};                // a self-sizing label uses its top-left only
    Segment line = {};             // a line's ends
    std::u16string_view text = {}; // a caption, or the picture a picture box shows
    std::u16string_view spoken = {};
    double pointSize = 0; // 0: the window's default font
    Rgb textColour = Black;
    Rgb backColour = 0; // 0: the kind's own
    bool centred = false;
    bool wordWrap = false;
    int number = 0; // an answer box's number; an arrow's, from 0 for Image2 to 3 for Image5
};

// The thirty elements, from back to front: each lies above those listed before it.
std::span<const Element> elements();

// The element of that name, or nullptr.
const Element *find_element(std::u16string_view name);

// The Tab key's round: the boxes in order, with box 8 after the button, then the four arrows,
// Image2 to Image5 ("Flèche 1" to "Flèche 4").
std::span<const std::u16string_view> tab_stops();

// What a screen reader calls the element: "Réponse 1", "Flèche 2", "J'ai fini", "Schéma du
// cœur"; empty for what it need not name. An arrow's name never says which vessel it lies on,
// which would give an answer away.
std::u16string spoken_name(const Element &element);

// The arrow as the rules know it.
rules::FlowArrow flow_arrow(const Element &arrow);

// The picture the element shows when the window opens: the diagram's, or an arrow's first
// direction's; empty for other kinds.
std::u16string_view first_picture(const Element &element);

// What is known of each direction keyword: the picture that shows it, which is also the name
// of the picture store's control that holds it, where that control sits in the store, and what
// a screen reader says of an arrow pointing that way.
struct Direction {
    std::u16string_view keyword;
    std::u16string_view picture;
    int storeLeft = 0;
    int storeTop = 0;
    std::u16string_view description;
};

inline constexpr int DirectionCount = 6;

// The six directions, in the order of the picture store's controls.
std::span<const Direction> directions();

// The direction of a keyword, or nullptr for a text that is none of the six.
const Direction *find_direction(std::u16string_view keyword);

} // namespace design
