#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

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
    // The SVG pictures the exercise lists, their bytes by file name, but for those the file
    // carries itself (pictureFiles).
    std::map<std::string, std::string, std::less<>> pictures;
};

// The heaviest page written: past it a page is more likely a mistake (a photograph where a
// drawing was meant) than something a pupil's browser should load.
inline constexpr std::size_t PageLimit = std::size_t{20} * 1024 * 1024;

// The page: the template with its parts in place, the exercise's title as the page's, its
// window's elements and instructions as markup (pagemarkup.h), the pictures beside the file as
// <symbol>s of images, and a Content-Security-Policy that allows exactly the inline scripts and
// styles of the template, by the hashes of their texts as the parts fill them in, and forbids
// every connection.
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

// An SVG file's text as a page carries it, lighter and drawn the same: its comments and its XML
// declaration taken out, the whitespace between its elements removed and elsewhere folded into
// one space.
std::string svg_text(std::string_view svg);

// One picture (an SVG file's bytes, named NAME.svg) as <symbol id="picture-NAME">: an image of
// its svg_text, filling the symbol's viewport. Shown as an image, an SVG runs no script, loads
// nothing and styles nothing outside itself, whatever it holds.
std::string picture_symbol(std::string_view fileName, std::string_view svg);

// The policy that allows exactly these inline scripts and styles, by the SHA-256 hashes of their
// texts, and forbids every connection.
std::string content_policy(const std::vector<std::string> &scripts,
                           const std::vector<std::string> &styles);

} // namespace writer
