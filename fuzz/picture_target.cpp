// Fuzz target over a picture's conversion to a symbol of the page, which a teacher's editor page
// runs on whatever SVG file it is given: any bytes give either a symbol or what is wrong, never
// both, never a crash; a symbol is one element, named after the picture, its content's
// whitespace folded (its viewBox is kept as written).
#include "writer/pagewriter.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view svg(reinterpret_cast<const char *>(data), size);
    const writer::Written symbol = writer::picture_symbol("p.svg", svg);
    check(symbol.ok() == !symbol.bytes.empty(), "a symbol or an error, not both");
    if (!symbol.ok()) {
        check(symbol.error.starts_with("p.svg: "), "the error names the picture");
        return 0;
    }
    constexpr std::string_view SymbolStart = R"(<symbol id="picture-p" viewBox=")";
    const std::string_view text = symbol.bytes;
    check(text.starts_with(SymbolStart), "the symbol's start");
    check(text.ends_with("</symbol>"), "the symbol's end");
    const std::size_t viewBoxEnd = text.find('"', SymbolStart.size());
    check(viewBoxEnd != std::string_view::npos && text[viewBoxEnd + 1] == '>', "the viewBox");
    const std::string_view content = text.substr(viewBoxEnd + 2);
    check(content.find_first_of("\n\r\t\f\v") == std::string_view::npos, "whitespace folded");
    check(content.find("  ") == std::string_view::npos, "one space at most");
    return 0;
}
