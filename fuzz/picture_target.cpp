// Fuzz target over a picture's conversion to a symbol of the page, which every page's build runs
// on whatever SVG file lies beside the exercise: any bytes give one symbol, either a drawing whose
// every element is a shape, a group, a gradient, a clip, text or a use of its own parts, every
// reference within it, or an image of their text as the page carries it (svg_text); never other
// markup of theirs.
#include "model/textcodec.h"
#include "writer/pagewriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The elements a drawing may hold, written down apart from the writer's list.
constexpr std::array<std::string_view, 18> DrawingElements{
    "symbol",  "g",        "defs",     "path",    "rect",           "circle",
    "ellipse", "line",     "polyline", "polygon", "linearGradient", "radialGradient",
    "stop",    "clipPath", "text",     "tspan",   "title",          "desc"};

// Each tag of the drawing: a drawing element, no handler, no style, every reference within it.
void check_drawing(std::string_view text)
{
    for (std::size_t at = text.find('<'); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        const std::size_t close = text.find('>', at);
        check(close != std::string_view::npos, "each tag closed");
        const std::string_view tag = text.substr(at, close - at);
        std::size_t start = 1;
        if (start < tag.size() && tag[start] == '/')
            ++start;
        std::size_t end = start;
        while (end < tag.size() && std::isalpha(static_cast<unsigned char>(tag[end])))
            ++end;
        const std::string_view name = tag.substr(start, end - start);
        check(name == "use"
                  || std::find(DrawingElements.begin(), DrawingElements.end(), name)
                         != DrawingElements.end(),
              "a drawing holds drawing alone");
        // The attributes' names, outside their quoted values.
        bool quoted = false;
        for (std::size_t i = 0; i < tag.size(); ++i) {
            if (tag[i] == '"')
                quoted = !quoted;
            if (quoted || tag[i] != ' ')
                continue;
            const std::string_view attribute = tag.substr(i + 1, tag.find('=', i) - i - 1);
            check(!attribute.starts_with("on") && attribute != "style", "no handler and no style");
        }
        for (const std::string_view reference : {"href=\"", "url("})
            for (std::size_t found = tag.find(reference); found != std::string_view::npos;
                 found = tag.find(reference, found + 1))
                check(tag.substr(found + reference.size()).starts_with("#p-"),
                      "every reference within the picture");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view svg(reinterpret_cast<const char *>(data), size);
    const std::string symbol = writer::picture_symbol("p.svg", svg);
    const std::string_view text = symbol;
    constexpr std::string_view DrawingStart = R"(<symbol id="picture-p" viewBox=")";
    if (text.starts_with(DrawingStart)) {
        check(text.ends_with("</symbol>"), "the drawing's end");
        check_drawing(text);
        return 0;
    }
    constexpr std::string_view ImageStart = R"(<symbol id="picture-p"><image width="100%" )"
                                            R"(height="100%" href="data:image/svg+xml;base64,)";
    constexpr std::string_view ImageEnd = R"("/></symbol>)";
    check(text.starts_with(ImageStart), "the symbol's start");
    check(text.ends_with(ImageEnd), "the symbol's end");
    const std::string_view base64 =
        text.substr(ImageStart.size(), text.size() - ImageStart.size() - ImageEnd.size());
    check(base64.find_first_of("<>\"&") == std::string_view::npos, "no markup in the image");
    check(exercise::from_base64(base64) == writer::svg_text(svg), "the image is the file's text");
    return 0;
}
