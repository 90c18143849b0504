#pragma once

#include "writer/pagewriter.h"

#include <string>
#include <string_view>

namespace writer {

// The texts a SCORM package carries beside its page.
struct PackageParts {
    // web/scorm/imsmanifest.xml: the manifest, with @TITLE@ for the exercise's title and
    // @IDENTIFIER@ for the package's identifier, listing the files below.
    std::string_view manifestTemplate;
    std::string_view licence;   // LICENSE.txt (the project's LICENSE)
    std::string_view copyright; // copyright.txt (debian/copyright)
};

// The file name the page has inside a package.
inline constexpr std::string_view PackagedPage = "legender-schema.html";

// The package's identifier for an exercise's title: "fr.legender.schema." and the first 16
// hexadecimal digits of the title's SHA-256, so that two exercises in one course have two.
std::string package_identifier(std::string_view title);

// The exercise's title, read from the exercise file inside a page.
Written page_title(std::string_view page);

// The SCORM 1.2 package of a page: a zip with imsmanifest.xml first, then the files the manifest
// lists, in its order (the page byte for byte, the licences), the exercise's title in the
// manifest. The same page and texts always give the same bytes.
Written write_package(std::string_view page, const PackageParts &parts);

} // namespace writer
