#pragma once

#include <map>
#include <string>
#include <string_view>

namespace writer {

// What a step of the writing gives: its bytes, or what stopped it (then the bytes are empty).
struct Written {
    std::string bytes;
    std::string error;

    bool ok() const { return error.empty(); }
};

// Everything an exercise's page is made of, as texts (UTF-8).
struct PageParts {
    // web/page/index.html: the page with a placeholder, @NAME@, for each part below.
    std::string_view pageTemplate;
    std::string_view style;  // web/page/style.css
    std::string_view core;   // the core module, its wasm inlined
    std::string_view scorm;  // web/page/scorm.js
    std::string_view script; // web/page/exercise.js
    std::string_view font;   // the font's WOFF2 subset, in base64
    // The exercise file's text: the page is written only from a file the exercise loader
    // accepts, and its core then reads it unchecked.
    std::string_view exercise;
    // The SVG pictures the exercise lists, by file name, but for those the file carries itself
    // (pictureFiles).
    std::map<std::string, std::string, std::less<>> pictures;
};

// The heaviest page written: past it a page is more likely a mistake (a photograph where a
// drawing was meant) than something a pupil's browser should load.
inline constexpr std::size_t PageLimit = std::size_t{20} * 1024 * 1024;

// The page: the template with its parts in place, the exercise's title as the page's, its
// window's elements and instructions as markup (pagemarkup.h), the pictures beside the file as
// <symbol>s, and a Content-Security-Policy that allows exactly the page's inline scripts and
// styles, by their hashes, and forbids every connection.
Written write_page(const PageParts &parts);

// The steps of write_page, each on its own.

// The template with each @NAME@ replaced by parts' NAME, in one pass: a part's own text is never
// searched for placeholders. A placeholder without a part is an error.
Written fill(std::string_view pageTemplate,
             const std::map<std::string, std::string, std::less<>> &parts);

// The text with every from replaced by to, left to right.
std::string replaced(std::string_view text, std::string_view from, std::string_view to);

// The exercise file as a data block's text: its every "<" written as a JSON escape, which reads
// back as the same JSON, so nothing in it can close the element early.
std::string exercise_block(std::string_view fileText);

// A script's text with nothing in it that closes its element early: "</script" as "<\/script".
std::string script_text(std::string_view text);

// One picture (an SVG file's text, named NAME.svg) as <symbol id="picture-NAME">, with its
// viewBox, its ids prefixed with "NAME-" (and the references to them: url(#…), href="#…"), so
// that the pictures can share the page, and its whitespace between elements removed and
// elsewhere folded into one space. Comments and the XML declaration go.
Written picture_symbol(std::string_view fileName, std::string_view svg);

// The policy that allows exactly the inline <script> and <style> elements of the page, by the
// SHA-256 hashes of their texts.
std::string content_policy(std::string_view html);

} // namespace writer
