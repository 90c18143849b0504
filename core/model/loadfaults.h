#pragma once

// What the loader says of each fault it finds, in French, for the teacher who wrote the file.
// The sentences are one table, in loadfaults.cpp; a LoadError puts its place before one
// ("boxes[3].full : il faut au moins une réponse juste").
//
// A new fault: an enumerator here and its sentence in sentence()'s switch (the build fails
// until both are there); %1, %2... in the sentence take the words given to say(), in order.

#include <initializer_list>
#include <string>
#include <string_view>

namespace exercise {

enum class Fault {
    // The file as a whole, and its JSON.
    FileTooBig,
    FileEmpty,
    NotUtf8,
    CannotRead,
    CannotReadBecause,
    Unreadable,
    NoMemory,
    NotJson,
    NotJsonAt,
    BinaryData,
    GivenTwice,
    NestedTooDeep,
    NoExercise,
    UnknownFormat,
    // One value against what was expected there.
    Missing,
    UnknownField,
    ObjectExpected,
    ArrayExpected,
    AtLeastOne,
    AtLeast,
    TooMany,
    TextExpected,
    EmptyText,
    TooLong,
    ControlCharacter,
    WholeExpected,
    WholeBetween,
    NumberExpected,
    NumberBetween,
    FlagExpected,
    ColourExpected,
    PointExpected,
    RectExpected,
    RectOrPlaceExpected,
    OutsideWindow,
    // The pictures.
    NotPictureName,
    ListedTwice,
    NotListedInPictures,
    NotCarriedNotSvg,
    Base64Expected,
    NotBase64,
    PictureTooBig,
    CarriedPicturesTooBig,
    NotThatKindOfPicture,
    NotBesideTheFile,
    PictureFileTooBig,
    OutsideTheFolder,
    NotARegularFile,
    NotAnSvg,
    // The elements.
    UnknownKind,
    NameTaken,
    UnknownRole,
    RoleOfAnotherKind,
    RoleTaken,
    RoleMissing,
    ButtonMissing,
    RoleWithoutOption,
    TextAndInstruction,
    NoInstructionLine,
    NoElementNamed,
    NotOfKind,
    EntryTaken,
    BoxWithoutEntry,
    ArrowWithoutEntry,
    // The answers and arrows.
    OnlySpaces,
    AlreadyAccepted,
    NotADirection,
    // The marking and the tab order.
    ScaleTooSmall,
    UnknownBrace,
    CaptionLacks,
    TakesNoFocus,
    AlreadyInTabOrder,
    LeftOutOfTabOrder,
    // The program's own copy of its exercise.
    ExerciseMissing,
};

// A fault found: where it lies and its sentence.
struct LoadError {
    std::string where; // "boxes[3].full"; empty for the file as a whole
    std::string what;  // UTF-8

    std::string text() const { return where.empty() ? what : where + " : " + what; }
};

// The fault's sentence as the table holds it, with its blanks; empty for no fault.
std::string_view sentence(Fault fault);

// The fault's sentence with its blanks filled by words, in order.
std::string say(Fault fault, std::initializer_list<std::string> words = {});

} // namespace exercise
