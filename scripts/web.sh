#!/usr/bin/env bash
# Builds the browser edition: installs what is missing, compiles the core with emscripten and
# assembles one self-contained page (the core's wasm, the pictures, the font, the style and the
# script inlined), then the page's SCORM 1.2 package for Moodle and other platforms. Prints the
# paths of both.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
# The web preset builds no Qt, but cmake, Ninja and the font come with the build dependencies.
install_build_dependencies nocheck
install_missing_packages "${WEB_CORE_PACKAGES[@]}" "${WEB_PACKAGES[@]}"

cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web >&2

page="$root/build/web/legender-schema.html"
python3 "$root/web/assemble.py" "$root/build/web-core/web/exercise-core.js" \
    /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf "$page"
echo "$page"

package="$root/build/web/legender-schema-scorm12.zip"
python3 "$root/web/scorm/make-package.py" "$page" "$package"
echo "$package"
