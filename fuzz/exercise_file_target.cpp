// Fuzz target over the exercise file's loader: any bytes give either a whole exercise or
// errors, never both, never a crash; and what loads keeps every promise the front ends and the
// rules rely on without checking again, and its page's markup holds no text of the file that
// could open an element or end the style sheet.
#include "model/exerciseloader.h"
#include "rules/scoring.h"
#include "writer/pagemarkup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool is_utf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || at + length > text.size())
            return false;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return false;
        at += length;
    }
    return true;
}

bool is_element(const exercise::Exercise &loaded, std::size_t index, exercise::Kind kind)
{
    return index < loaded.elements.size() && loaded.elements[index].kind == kind;
}

void check_exercise(const exercise::Exercise &loaded)
{
    const rules::Scoring &scoring = loaded.scoring;
    check(loaded.boxElements.size() == scoring.boxes.size() && !scoring.boxes.empty(),
          "one answer box element for each box");
    check(loaded.arrowElements.size() == scoring.arrows.size(), "one arrow element for each arrow");
    for (const std::size_t element : loaded.boxElements)
        check(is_element(loaded, element, exercise::Kind::AnswerBox), "boxes are answer boxes");
    for (const std::size_t element : loaded.arrowElements)
        check(is_element(loaded, element, exercise::Kind::Arrow), "arrows are arrow elements");
    for (const std::size_t element : loaded.tabOrder)
        check(element < loaded.elements.size(), "the tab order names elements");

    for (const rules::BoxKey &box : scoring.boxes) {
        check(!box.full.empty(), "every box has a full-credit answer");
        for (const auto *list : {&box.full, &box.half})
            for (const std::u16string &entry : *list)
                check(!entry.empty() && rules::normalise(entry) == entry, "the key is normalised");
    }
    for (const rules::ArrowKey &arrow : scoring.arrows) {
        check(arrow.directions.size() >= 2, "an arrow has two directions or more");
        check(arrow.initial < arrow.directions.size() && arrow.scoring < arrow.directions.size(),
              "initial and scoring are directions of the arrow");
        // From the initial direction, clicks go round every direction and come back.
        std::u16string_view keyword = arrow.directions[arrow.initial].keyword;
        for (std::size_t click = 0; click < arrow.directions.size(); ++click)
            keyword = rules::flip(arrow, keyword);
        check(keyword == arrow.directions[arrow.initial].keyword, "clicks go round");
    }
    for (const exercise::Element &element : loaded.elements) {
        check(element.rect.left < loaded.width && element.rect.top < loaded.height,
              "elements start inside the window");
        check(!element.instruction || *element.instruction < loaded.instructions.size(),
              "a label's instructions line exists");
    }
    for (const exercise::Role role :
         {exercise::Role::FinishButton, exercise::Role::PointsCaption, exercise::Role::MarkCaption})
        check(std::count_if(loaded.elements.begin(), loaded.elements.end(),
                            [&](const exercise::Element &element) { return element.role == role; })
                  == 1,
              "each role is held once");

    // Every answer right and every arrow scoring: all the points, within the scale.
    std::vector<std::u16string_view> answers;
    for (const rules::BoxKey &box : scoring.boxes)
        answers.push_back(box.full.front());
    std::vector<std::u16string_view> keywords;
    for (const rules::ArrowKey &arrow : scoring.arrows)
        keywords.push_back(arrow.directions[arrow.scoring].keyword);
    const rules::MarkingResult best = rules::mark_exercise(scoring, answers, keywords, u",");
    check(best.points == double(answers.size() + keywords.size()), "the key's answers all score");
    check(best.points <= scoring.scheme.scale && best.mark <= scoring.scheme.outOf,
          "the points fit the scale");
}

// Every "<" of the stage opens or closes one of the elements the writer writes itself.
void check_markup(const exercise::Exercise &loaded)
{
    const writer::PageMarkup markup = writer::page_markup(loaded);
    static constexpr std::string_view Tags[] = {
        "svg ",    "/svg>",     "use ",       "use/>",   "image ",   "path ", "div ",
        "/div>",   "textarea ", "/textarea>", "button ", "/button>", "span ", "/span>",
        "symbol ", "/symbol>",  "circle ",    "p ",      "/p>"};
    const std::string_view stage = markup.stage;
    for (std::size_t at = stage.find('<'); at != std::string_view::npos;
         at = stage.find('<', at + 1))
        check(std::any_of(
                  std::begin(Tags), std::end(Tags),
                  [&](std::string_view tag) { return stage.substr(at + 1).starts_with(tag); }),
              "the stage holds only the writer's own elements");
    for (const std::string &text :
         {markup.layout, markup.instructionsTitle, markup.instructionsText})
        check(text.find('<') == std::string::npos, "no element in the layout or the instructions");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const exercise::Loaded loaded =
        exercise::load_exercise(std::string_view(reinterpret_cast<const char *>(data), size));
    check(bool(loaded.exercise) == loaded.errors.empty(), "an exercise or errors, not both");
    for (const exercise::LoadError &error : loaded.errors)
        check(!error.what.empty() && is_utf8(error.text()), "errors are UTF-8 sentences");
    if (loaded.exercise) {
        check_exercise(*loaded.exercise);
        check_markup(*loaded.exercise);
    }
    return 0;
}
