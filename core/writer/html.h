#pragma once

#include <string>
#include <string_view>

namespace writer {

// Whether quotes are escaped too: they must be inside an attribute, and need not be between
// tags (the package's manifest writes its title there, and keeps its quotes as typed).
enum class Quotes { Escaped, Kept };

// Text as HTML, and XML, write it inside an element or an attribute: & < > as references, and
// " ' too unless they are kept.
std::string html_escaped(std::string_view text, Quotes quotes = Quotes::Escaped);

} // namespace writer
