#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over every C++ source of ours, two at a time.
# The native sources use the Debug build's compile_commands.json; the browser page's core
# (web/), which only emscripten compiles, uses the web preset's, with emscripten's own target
# and system headers. Each build is configured here when it is missing.
# Any finding fails: .clang-tidy sets WarningsAsErrors.
# Usage: scripts/tidy.sh [FILE...]   (default: every .cpp file of ours)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_build_dependencies
install_missing_packages "${WEB_CORE_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"

cd "$root"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy)"

if [ $# -gt 0 ]; then
    files=("$@")
else
    # Found without git, so it also works in an unpacked copy of the sources.
    mapfile -t files < <(find rules design window assets bench fuzz desktop web -name '*.cpp' | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "clang-tidy: no source files found" >&2
    exit 1
fi
native=()
web=()
for file in "${files[@]}"; do
    case "$(realpath --relative-to="$root" "$file")" in
        web/*) web+=("$file") ;;
        *) native+=("$file") ;;
    esac
done

if [ ${#native[@]} -gt 0 ]; then
    if [ ! -f build/debug/compile_commands.json ]; then
        cmake --preset debug >/dev/null
    fi
    # The moc and resource sources are generated; building makes sure they exist.
    cmake --build --preset debug >/dev/null
fi
emscripten=()
if [ ${#web[@]} -gt 0 ]; then
    if [ ! -f build/web-core/compile_commands.json ]; then
        cmake --preset web >/dev/null
    fi
    # What em++ adds to the compile commands it is given: the target, the defines, the sysroot.
    for flag in $(em++ --cflags); do
        emscripten+=("--extra-arg=$flag")
    done
fi

echo "== clang-tidy: ${#files[@]} files =="
log="$root/build/clang-tidy.log"
mkdir -p build
: >"$log"
status=0
if [ ${#native[@]} -gt 0 ]; then
    printf '%s\0' "${native[@]}" |
        xargs -0 -P2 -n1 "$tidy" -p build/debug --quiet >>"$log" 2>&1 || status=$?
fi
if [ ${#web[@]} -gt 0 ]; then
    printf '%s\0' "${web[@]}" |
        xargs -0 -P2 -n1 "$tidy" -p build/web-core --quiet "${emscripten[@]}" >>"$log" 2>&1 ||
        status=$?
fi
if [ "$status" -ne 0 ] || grep -qE '(warning|error):' "$log"; then
    grep -vE '^[0-9]+ warnings? generated\.$' "$log" >&2
    echo "clang-tidy: findings above (full log in $log)" >&2
    exit 1
fi
echo "clang-tidy: clean"
