// Fuzz target over a picture's conversion to a symbol of the page, which every page's build runs
// on whatever SVG file lies beside the exercise: any bytes give one symbol holding an image of
// their text as the page carries it (svg_text), and no other markup of theirs.
#include "model/textcodec.h"
#include "writer/pagewriter.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view svg(reinterpret_cast<const char *>(data), size);
    const std::string symbol = writer::picture_symbol("p.svg", svg);
    constexpr std::string_view kStart = R"(<symbol id="picture-p"><image width="100%" )"
                                        R"(height="100%" href="data:image/svg+xml;base64,)";
    constexpr std::string_view kEnd = R"("/></symbol>)";
    const std::string_view text = symbol;
    check(text.starts_with(kStart), "the symbol's start");
    check(text.ends_with(kEnd), "the symbol's end");
    const std::string_view base64 =
        text.substr(kStart.size(), text.size() - kStart.size() - kEnd.size());
    check(base64.find_first_of("<>\"&") == std::string_view::npos, "no markup in the image");
    check(exercise::from_base64(base64) == writer::svg_text(svg), "the image is the file's text");
    return 0;
}
