#pragma once

// A picture drawn by its markup in the page, for the pages that need it at once: only an SVG
// made of nothing but drawing (an allow-list of elements and attributes, references within the
// picture only) is written so; anything else is shown as an image (pagewriter.h).

#include <optional>
#include <string>
#include <string_view>

namespace writer {

// The SVG's text (svg_text: no comments, whitespace folded) as <symbol id="picture-NAME"
// viewBox="…">, its ids and the references to them prefixed with "NAME-" so that the pictures can
// share the page; nothing when an element, an attribute, a value or any of its syntax is not on
// the allow-list, when it has no viewBox, or when NAME or an id is more than letters, digits,
// "-", "_" and ".".
std::optional<std::string> drawing_symbol(std::string_view name, std::string_view svgText);

} // namespace writer
