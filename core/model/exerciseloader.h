#pragma once

// Reads and checks an exercise file (docs/exercise-format.md). The result is either a whole
// exercise or every fault found, each naming where it lies: never part of an exercise.

#include "model/exercise.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exercise {

// The format's limits, which docs/exercise-format.md lists for teachers.
namespace limits {
inline constexpr int FormatVersion = 1;
inline constexpr std::size_t FileBytes = 16 << 20; // with the pictures it carries
inline constexpr std::size_t Nesting = 16;
inline constexpr std::size_t PictureBytes = 4 << 20;
inline constexpr std::size_t CarriedPictureBytes = 8 << 20; // all pictureFiles together
inline constexpr std::size_t Pictures = 100;
inline constexpr int MinWindowSide = 64;
inline constexpr int MaxSide = 4096; // of the window and of any rect
inline constexpr std::size_t Elements = 500;
inline constexpr std::size_t Boxes = 100;
inline constexpr std::size_t Arrows = 50;
inline constexpr std::size_t Directions = 8;
inline constexpr std::size_t AnswersPerBox = 200;
inline constexpr std::size_t AnswerLength = 200;
inline constexpr std::size_t NameLength = 64;
inline constexpr std::size_t TextLength = 1000;
inline constexpr std::size_t InstructionLines = 20;
inline constexpr double MinFontSize = 1;
inline constexpr double MaxFontSize = 200;
inline constexpr int MaxScale = 1000;
inline constexpr int MaxLineWidth = 100;
} // namespace limits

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

struct LoadError {
    std::string where; // "boxes[3].full"; empty for the file as a whole
    std::string what;  // UTF-8

    std::string text() const { return where.empty() ? what : where + ": " + what; }
};

struct Loaded {
    std::optional<Exercise> exercise; // set exactly when errors is empty
    std::vector<LoadError> errors;
};

// An exercise from the text of its file, without looking at its pictures.
Loaded load_exercise(std::string_view json);

// An exercise from its file, with its pictures beside it.
Loaded load_exercise_file(const std::filesystem::path &file);

} // namespace exercise
