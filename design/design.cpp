/*
 * Describes a screen as compile-time tables and answers lookups on them: the placed elements, the
 * order of tab stops, and the picture kept for each direction keyword. The tables refer to each
 * other by text and by index rather than by pointer: a tab stop repeats an element's name, and an
 * arrow's number selects its flow arrow in the rules, whose initial keyword then selects a
 * direction. Nothing here changes at run time, so the spans and pointers handed out stay valid for
 * the whole program and calls may come in any order.
 */
#include "design.h"

#include <algorithm>

namespace design {

namespace {

// Numbers count from 0 within one kind: arrows run 0 to 3 and answer boxes 0 to 8. The size is
// spelled out, so an entry removed without lowering 30 leaves a default one at the end, while one
// too many does not compile. Designators must keep the order in which Element declares its fields.
constexpr std::array<Element, 30> Elements{{
    {.name = u"Image1",
     .kind = Kind::Picture,
     .rect = {161, 10, 402, 518},
     .text = u"heart",
     .spoken = u"Schéma du cœur"},
    {.name = u"Image2", .kind = Kind::Arrow, .rect = {233, 38, 40, 88}, .number = 0},
    {.name = u"Image3", .kind = Kind::Arrow, .rect = {545, 158, 85, 34}, .number = 1},
    {.name = u"Image4", .kind = Kind::Arrow, .rect = {351, 85, 69, 69}, .number = 2},
    {.name = u"Image5", .kind = Kind::Arrow, .rect = {302, 14, 40, 88}, .number = 3},
    {.name = u"Line1", .kind = Kind::Line, .line = {421, 277, 572, 277}},
    {.name = u"Line2", .kind = Kind::Line, .line = {162, 351, 313, 351}},
    {.name = u"Line3", .kind = Kind::Line, .line = {527, 328, 594, 327}},
    {.name = u"Line4", .kind = Kind::Line, .line = {458, 157, 594, 87}},
    {.name = u"Line5", .kind = Kind::Line, .line = {134, 230, 257, 230}},
    {.name = u"Line6", .kind = Kind::Line, .line = {114, 101, 217, 101}},
    {.name = u"Line7", .kind = Kind::Line, .line = {114, 171, 351, 171}},
    {.name = u"Line8", .kind = Kind::Line, .line = {329, 114, 489, 4}},
    {.name = u"Label1",
     .kind = Kind::Label,
     .rect = {4, 394, 197, 27},
     .text = u"score maxi : 14 points",
     .pointSize = 13.5},
    {.name = u"Line9", .kind = Kind::Line, .line = {520, 185, 575, 222}},
    {.name = u"Label2",
     .kind = Kind::Label,
     .rect = {7, 4, 180, 78},
     .text = u"Coupe schématique d'un coeur de Mammifère",
     .pointSize = 13.5,
     .wordWrap = true},
    {.name = u"Label3",
     .kind = Kind::Label,
     .rect = {4, 427, 121, 25},
     .pointSize = 13.5,
     .textColour = 0xFF8080,
     .centred = true},
    {.name = u"Label4",
     .kind = Kind::AutoSizeLabel,
     .rect = {663, 478, 0, 0},
     .text = u"quorlix",
     .textColour = 0xC0C0FF},
    {.name = u"Label5",
     .kind = Kind::AutoSizeLabel,
     .rect = {168, 461, 0, 0},
     .text = Instruction1},
    {.name = u"Label6",
     .kind = Kind::AutoSizeLabel,
     .rect = {166, 477, 0, 0},
     .text = Instruction2},
    {.name = u"rep0", .kind = Kind::AnswerBox, .rect = {4, 85, 123, 33}, .number = 0},
    {.name = u"rep1", .kind = Kind::AnswerBox, .rect = {6, 153, 123, 33}, .number = 1},
    {.name = u"rep2", .kind = Kind::AnswerBox, .rect = {12, 213, 123, 33}, .number = 2},
    {.name = u"rep3", .kind = Kind::AnswerBox, .rect = {40, 335, 123, 33}, .number = 3},
    {.name = u"rep4", .kind = Kind::AnswerBox, .rect = {574, 312, 123, 33}, .number = 4},
    {.name = u"rep5", .kind = Kind::AnswerBox, .rect = {574, 262, 123, 33}, .number = 5},
    {.name = u"rep6", .kind = Kind::AnswerBox, .rect = {574, 76, 123, 33}, .number = 6},
    {.name = u"rep7", .kind = Kind::AnswerBox, .rect = {488, 0, 123, 33}, .number = 7},
    {.name = u"Command1",
     .kind = Kind::Button,
     .rect = {4, 455, 121, 34},
     .text = u"J'ai fini",
     .spoken = u"J'ai fini",
     .pointSize = 12,
     .backColour = 0xE0E0E0},
    {.name = u"rep8", .kind = Kind::AnswerBox, .rect = {574, 204, 123, 33}, .number = 8},
}};

// Each name must match an entry of Elements exactly, since the compiler does not check the link.
// The order differs from that table: the arrows come last here, and the button sits between rep7
// and rep8 in both.
constexpr std::array<std::u16string_view, 14> TabStops{
    u"rep0", u"rep1",     u"rep2", u"rep3",   u"rep4",   u"rep5",   u"rep6",
    u"rep7", u"Command1", u"rep8", u"Image2", u"Image3", u"Image4", u"Image5"};

// "gauche" is the leftward picture.
constexpr std::array<Direction, DirectionCount> Directions{{
    {rules::keyword::Up, u"up", 9, 7, u"vers le haut"},
    {rules::keyword::Down, u"down", 11, 100, u"vers le bas"},
    {rules::keyword::Left, u"gauche", 76, 13, u"vers la gauche"},
    {rules::keyword::Right, u"right", 83, 74, u"vers la droite"},
    {rules::keyword::Up2, u"up2", 220, 24, u"vers le haut et la droite"},
    {rules::keyword::Down2, u"down2", 224, 122, u"vers le bas et la gauche"},
}};

// Appends a single digit by offsetting from u'0', so the number must be 0 to 9; 10 would give a
// colon.
std::u16string numbered(std::u16string_view word, int number)
{
    return std::u16string(word) + u' ' + char16_t(u'0' + number);
}

} // namespace

std::span<const Element> elements()
{
    return Elements;
}

// Compares names exactly, case included, in table order, and gives null when none matches, so
// callers must check before dereferencing.
const Element *find_element(std::u16string_view name)
{
    const auto found = std::find_if(Elements.begin(), Elements.end(),
                                    [&](const Element &element) { return element.name == name; });
    return found == Elements.end() ? nullptr : &*found;
}

std::span<const std::u16string_view> tab_stops()
{
    return TabStops;
}

// Returns an owned string because the numbered names are built on each call. Numbers are stored
// from 0 but spoken from 1: rep0 gives "Réponse 1" and Image5, number 3, gives "Flèche 4".
std::u16string spoken_name(const Element &element)
{
    switch (element.kind) {
    case Kind::AnswerBox:
        return numbered(u"Réponse", element.number + 1);
    case Kind::Arrow:
        return numbered(u"Flèche", element.number + 1);
    default:
        return std::u16string(element.spoken);
    }
}

// Only for elements of kind Arrow: the number is used as an index with no check of kind or range.
rules::FlowArrow flow_arrow(const Element &arrow)
{
    return rules::AllFlowArrows[static_cast<std::size_t>(arrow.number)];
}

std::u16string_view first_picture(const Element &element)
{
    switch (element.kind) {
    case Kind::Picture:
        return element.text;
    case Kind::Arrow:
        // The result is dereferenced directly, so the initial keyword of every flow arrow's rule
        // must have a row in Directions. An initial of Left, for instance, yields "gauche".
        return find_direction(rules::flow_arrow_rule(flow_arrow(element)).initial)->picture;
    default:
        // Labels and buttons also carry text, but it is no picture name, so they get an empty
        // view.
        return {};
    }
}

std::span<const Direction> directions()
{
    return Directions;
}

// Matches on the rules' keyword, not on the picture name, which can differ: "gauche" is the
// picture for Left. Null means the keyword has no row.
const Direction *find_direction(std::u16string_view keyword)
{
    const auto found =
        std::find_if(Directions.begin(), Directions.end(),
                     [&](const Direction &direction) { return direction.keyword == keyword; });
    return found == Directions.end() ? nullptr : &*found;
}

} // namespace design
