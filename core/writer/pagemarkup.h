#pragma once

#include "model/exercise.h"

#include <string>

namespace writer {

// What an exercise's page shows before any script runs, as HTML (UTF-8): its window's elements
// and the texts of its instructions, so that the exercise paints at once. The page's script then
// only gives them their behaviour.
struct PageMarkup {
    // The stage's elements: those outside the tab order in drawing order, then the tab order's,
    // each with the id "e" and its number in the file's list of elements.
    std::string stage;
    // A style sheet that places them and gives the exercise's face, colours and sizes: a page
    // that forbids style attributes still allows one more <style> by its hash.
    std::string layout;
    std::string instructionsTitle;
    std::string instructionsText; // one line each
};

PageMarkup page_markup(const exercise::Exercise &exercise);

} // namespace writer
