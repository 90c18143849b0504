/*
 * Escapes text in one pass, a character at a time, so the & of a reference just written is not
 * escaped again.
 */
#include "writer/html.h"

namespace writer {

std::string html_escaped(std::string_view text, Quotes quotes)
{
    const bool quotesToo = quotes == Quotes::Escaped;
    std::string out;
    out.reserve(text.size());
    // Longer UTF-8 characters pass whole: none of their bytes equals an escaped character.
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"' && quotesToo)
            out += "&quot;";
        else if (c == '\'' && quotesToo)
            out += "&#x27;";
        else
            out += c;
    }
    return out;
}

} // namespace writer
