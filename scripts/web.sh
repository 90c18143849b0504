#!/usr/bin/env bash
# Builds the browser edition of an exercise file with the web preset's targets (web/): one
# self-contained page, its SCORM 1.2 package for Moodle and other platforms, and the teacher's
# editor, and the library of exercises/ (each folder's page and package, and the index listing
# them, in build/web/exercices/); prints the four paths. A faulty file stops with the loader's
# faults and leaves neither page nor package behind.
#   web.sh                    the heart: build/web/legender-schema.html, -scorm12.zip
#   web.sh path/to/NAME.json  that exercise: build/web/NAME.html, NAME-scorm12.zip
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[[ $# -le 1 ]] || { echo "usage: $0 [exercise.json]" >&2; exit 2; }
exercise="$(realpath -e "${1:-$root/exercises/coeur/coeur.json}")"
name="$(basename "${1:-legender-schema}" .json)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
# No Qt here, but cmake, Ninja and the font come with the build dependencies.
install_build_dependencies nocheck
install_missing_packages "${WEB_CORE_PACKAGES[@]}" "${WEB_PACKAGES[@]}"

cd "$root"
target="heart-page"
[[ $# -eq 0 ]] || target="exercise-page"
cmake --preset web -DEXERCISE_PAGE_FILE="${1:+$exercise}" -DEXERCISE_PAGE_NAME="${1:+$name}" \
    >/dev/null
cmake --build --preset web --target "$target" editor library >&2
printf '%s\n' "$root/build/web/$name.html" "$root/build/web/$name-scorm12.zip" \
    "$root/build/web/legender-schema-editeur.html" "$root/build/web/exercices/index.html"
