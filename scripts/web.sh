#!/usr/bin/env bash
# Builds the browser edition of an exercise file: installs what is missing, compiles the core and
# the tools (the exercise loader and the page's writer) with emscripten, checks the file with the
# tools and writes with them (web/build-page.mjs) one self-contained page (the exercise, the
# core's wasm, the pictures beside the file, the font, the style and the script inlined) and the
# page's SCORM 1.2 package for Moodle and other platforms, and the teacher's editor
# (build/web/legender-schema-editeur.html). Prints the paths of all three.
#   web.sh                      the heart: build/web/legender-schema.html and
#                               build/web/legender-schema-scorm12.zip
#   web.sh path/to/NAME.json    that exercise: build/web/NAME.html and build/web/NAME-scorm12.zip
# A faulty file stops the build with the loader's faults, and leaves neither file behind. The
# page and package are build targets of the web preset (web/CMakeLists.txt): heart-page, and
# exercise-page for the file named here.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -gt 1 ]]; then
    echo "usage: $0 [exercise.json]" >&2
    exit 2
fi
if [[ $# -eq 1 ]]; then
    exercise="$(realpath "$1")"
    name="$(basename "$exercise" .json)"
else
    exercise="$root/exercises/coeur/coeur.json"
    name=legender-schema
fi
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
# The web preset builds no Qt, but cmake, Ninja and the font come with the build dependencies.
install_build_dependencies nocheck
install_missing_packages "${WEB_CORE_PACKAGES[@]}" "${WEB_PACKAGES[@]}"

cd "$root"
page="$root/build/web/$name.html"
package="$root/build/web/$name-scorm12.zip"
if [[ $# -eq 1 ]]; then
    cmake --preset web -DEXERCISE_PAGE_FILE="$exercise" -DEXERCISE_PAGE_NAME="$name" >/dev/null
    target=exercise-page
else
    cmake --preset web -DEXERCISE_PAGE_FILE= -DEXERCISE_PAGE_NAME= >/dev/null
    target=heart-page
fi
cmake --build --preset web >&2
# The page and package (web/build-page.mjs over the tools module), written again when anything
# they are made of changed; a faulty file leaves neither behind, not even an earlier build's.
if ! cmake --build --preset web --target "$target" >&2; then
    rm -f "$page" "$package"
    exit 1
fi
echo "$page"
echo "$package"

# The teacher's editor, the same for every exercise.
cmake --build --preset web --target editor >&2
echo "$root/build/web/legender-schema-editeur.html"
