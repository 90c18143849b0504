#!/usr/bin/env bash
# Builds the browser edition of an exercise file: installs what is missing, compiles the core and
# the tools (the exercise loader) with emscripten, checks the file with the tools and assembles
# one self-contained page (the exercise, the core's wasm, the pictures beside the file, the
# font, the style and the script inlined), then the page's SCORM 1.2 package for Moodle and
# other platforms, and the teacher's editor (build/web/legender-schema-editeur.html). Prints the
# paths of all three.
#   web.sh                      the heart: build/web/legender-schema.html and
#                               build/web/legender-schema-scorm12.zip
#   web.sh path/to/NAME.json    that exercise: build/web/NAME.html and build/web/NAME-scorm12.zip
# A faulty file stops the build with the loader's faults, and leaves neither file behind.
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
cmake --preset web >/dev/null
cmake --build --preset web >&2

page="$root/build/web/$name.html"
package="$root/build/web/$name-scorm12.zip"
# What an earlier build left is not taken for this one's.
rm -f "$page" "$package"
python3 "$root/web/assemble.py" "$root/build/web-core/web/exercise-core.js" \
    "$root/build/web-core/web/exercise-tools.js" "$exercise" "$page"
echo "$page"

python3 "$root/web/scorm/make-package.py" "$page" "$package"
echo "$package"

# The teacher's editor, the same for every exercise.
editor="$root/build/web/legender-schema-editeur.html"
python3 "$root/web/editor/assemble-editor.py" "$root/build/web-core/web/exercise-core.js" \
    "$root/build/web-core/web/exercise-tools.js" "$editor"
echo "$editor"
