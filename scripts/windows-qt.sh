# shellcheck shell=bash disable=SC2154
# Sourced by windows.sh: builds a static Qt for 64-bit Windows from Debian's own qt6-base source,
# with only what the exercise uses, into the user's cache folder. The folder's name holds the Qt
# version and a digest of the options, so a second call builds nothing and a change of options
# builds a new one beside it. "$root" is the source tree.

# The build machine's Qt runs moc, rcc and uic for the cross build: the very same version.
windows_qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev; }

WINDOWS_QT_CONFIGURE_OPTIONS=(
    -release -static -static-runtime
    -optimize-size -gc-binaries
    -nomake examples -nomake tests
    # Only Core, Gui, Widgets and Test are used.
    -no-feature-concurrent -no-feature-dbus -no-feature-network -no-feature-printsupport
    -no-feature-sql -no-feature-xml -no-opengl -no-feature-vulkan
    # What Gui and Widgets would otherwise carry for documents the exercise never opens.
    -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-textodfwriter
    -no-feature-zstd -no-feature-style-windowsvista
    # Debian's source leaves out the pen tablets' wintab.h for its licence; Windows still
    # delivers a pen's touches to the exercise as mouse clicks.
    -no-feature-tabletevent
    # The libraries Qt bundles, built in; nothing is taken from the build machine.
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype
    # (The XPM reader stays: drag and drop, which the answer boxes use, needs it.)
    -no-feature-imageformat_bmp -no-feature-imageformat_ppm -no-feature-imageformat_xbm
    -no-feature-ico
)

# Prints the folder the Windows Qt is (or will be) installed in.
windows_qt_prefix() {
    local version digest
    version="$(windows_qt_version)"
    digest="$(printf '%s\n' "$version" "${WINDOWS_QT_CONFIGURE_OPTIONS[@]}" \
        "$(cat "$root/cmake/mingw-w64-x86_64.cmake")" | sha256sum | cut -c1-12)"
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/legender-schema/qt-${version%%+*}-mingw64-static-$digest"
}

# Adds Debian's source archive beside the binary one, once, so that apt-get source works.
enable_debian_sources() {
    # Read whole: grep -q stopping early would make the pipe fail under pipefail.
    local targets lists=()
    targets="$(apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null || true)"
    ! grep -qx Sources <<<"$targets" || return 0
    echo "Adding Debian's source archive (deb-src) to apt's sources"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            as_root tee /etc/apt/sources.list.d/legender-schema-src.sources >/dev/null
    else
        mapfile -t lists < <(ls /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null)
        sed -n 's/^deb /deb-src /p' "${lists[@]}" |
            as_root tee /etc/apt/sources.list.d/legender-schema-src.list >/dev/null
    fi
    as_root flock /tmp/legender-schema-packages.lock apt-get update -qq
}

# Takes the Qt's lock on the file descriptor qt_lock; the caller closes it.
lock_windows_qt() {
    mkdir -p "$(dirname "$1")"
    exec {qt_lock}>"$1.lock"
    flock "$qt_lock"
}

build_windows_qt() {
    local prefix version work source
    prefix="$(windows_qt_prefix)"
    [ ! -f "$prefix/.complete" ] || return 0
    # One build at a time: a second caller (CI starts the build early) waits and finds it done.
    lock_windows_qt "$prefix"
    if [ ! -f "$prefix/.complete" ]; then
        version="$(windows_qt_version)"
        work="$prefix.work"
        echo "== Building Qt $version for Windows into $prefix (once; about 40 minutes on 2 cores) =="
        enable_debian_sources
        rm -rf "$work" "$prefix"
        mkdir -p "$work/build"
        (cd "$work" && apt-get source -qq "qt6-base=$version" >/dev/null)
        source="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
        (
            cd "$work/build" || exit 1
            "$source/configure" -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr \
                "${WINDOWS_QT_CONFIGURE_OPTIONS[@]}" -- -G Ninja \
                -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
                -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 ||
                { tail -40 configure.log; exit 1; }
            cmake --build . --parallel
            cmake --install . >/dev/null
        )
        copy_windows_qt_licences "$source" "$prefix/licences"
        touch "$prefix/.complete"
        rm -rf "$work"
    fi
    exec {qt_lock}>&-
}

# The licences of what the static Qt puts into the .exe: Qt itself (LGPL-3.0) and the libraries
# it bundles, copied from its source for the .zip.
copy_windows_qt_licences() {
    local source="$1" licences="$2" library file
    rm -rf "$licences"
    mkdir -p "$licences"
    cp "$source"/LICENSES/{LGPL-3.0-only,GPL-2.0-only,GPL-3.0-only}.txt "$licences/"
    for library in zlib libpng libjpeg pcre2 harfbuzz-ng freetype double-conversion rfc6234 \
        blake2 easing tinycbor icc; do
        mkdir -p "$licences/$library"
        for file in "$source/src/3rdparty/$library"/{LICENSE,LICENSE.txt,LICENCE,COPYING} \
            "$source/src/3rdparty/$library/docs/FTL.TXT"; do
            [ ! -f "$file" ] || cp "$file" "$licences/$library/"
        done
    done
}

# Restores the Windows Qt from a prepared archive in the folder "$1", named after the Qt's
# folder (.tar.xz), instead of building it; a README.md there may give the archive's sha256.
# The digest in the name keeps an archive of other options out. Returns 1 if nothing was
# restored; says what it did either way.
restore_windows_qt() {
    local prefix archive expected
    prefix="$(windows_qt_prefix)"
    archive="$1/$(basename "$prefix").tar.xz"
    [ ! -f "$prefix/.complete" ] || { echo "The Windows Qt is already in $prefix" && return 0; }
    [ -f "$archive" ] || { echo "No prepared Windows Qt $archive: it will be built" && return 1; }
    expected="$(grep -so 'sha256 [0-9a-f]\{64\}' "$1/README.md" | head -n 1 | cut -d' ' -f2)"
    if [ -n "$expected" ] && ! sha256sum --check --status <<<"$expected  $archive"; then
        echo "The prepared Windows Qt $archive is not the sha256 $expected: it will be built"
        return 1
    fi
    # The build's lock, so that the Windows stage waits for the restore.
    lock_windows_qt "$prefix"
    rm -rf "$prefix"
    tar -xJf "$archive" -C "$(dirname "$prefix")" || true
    exec {qt_lock}>&-
    if [ ! -f "$prefix/.complete" ]; then
        rm -rf "$prefix"
        echo "The prepared Windows Qt $archive did not unpack into $prefix: it will be built"
        return 1
    fi
    echo "Restored the Windows Qt into $prefix from $archive${expected:+ (sha256 checked)}"
}
