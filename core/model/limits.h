#pragma once

#include <cstddef>

// The format's limits, which docs/exercise-format.md lists for teachers.
namespace exercise::limits {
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
} // namespace exercise::limits
