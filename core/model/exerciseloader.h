#pragma once

// Reads and checks an exercise file (docs/exercise-format.md). The result is either a whole
// exercise or every fault found, each naming where it lies: never part of an exercise.

#include "model/exercise.h"
#include "model/limits.h"
#include "model/loadfaults.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exercise {

// The kinds of picture an exercise can show, by the ending of their file's name.
struct PictureKind {
    std::u16string_view ending;
    std::string_view type;
};
inline constexpr std::array<PictureKind, 5> PictureKinds{{{u".svg", "image/svg+xml"},
                                                          {u".png", "image/png"},
                                                          {u".jpg", "image/jpeg"},
                                                          {u".jpeg", "image/jpeg"},
                                                          {u".webp", "image/webp"}}};

struct Loaded {
    std::optional<Exercise> exercise; // set exactly when errors is empty
    std::vector<LoadError> errors;
};

// An exercise from the text of its file, without looking at its pictures.
Loaded load_exercise(std::string_view json);

// An exercise from its file, with the bytes of its pictures beside it (besidePictures): each
// read only if it is a regular file in the file's folder, its symbolic links followed. With text,
// the file's bytes too, once it loaded.
Loaded load_exercise_file(const std::filesystem::path &file, std::string *text = nullptr);

} // namespace exercise
