# Sourced by windows.sh: builds a static Qt for 64-bit Windows from Debian's own qt6-base
# source, with only what the exercise uses, and keeps it in the user's cache folder. The
# folder's name holds the Qt version and a digest of the configure options, so a second call
# finds it and builds nothing, and a change of options builds a new one beside it.

# The Qt of the build machine runs moc, rcc and uic for the cross build, so the Windows Qt must
# be the very same version.
windows_qt_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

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

# Adds Debian's source archive next to the binary one, once, so apt-get source works.
enable_debian_sources() {
    # Read whole before looking: grep -q would stop reading early and, under pipefail, make the
    # pipe fail even when it found the line.
    local targets
    targets="$(apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null || true)"
    if grep -qx Sources <<<"$targets"; then
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Adding Debian's source archive (deb-src) to apt's sources"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${sudo[@]}" tee /etc/apt/sources.list.d/legender-schema-src.sources >/dev/null
    else
        local lists=() file
        for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            if [ -f "$file" ]; then
                lists+=("$file")
            fi
        done
        sed -n 's/^deb /deb-src /p' "${lists[@]}" |
            "${sudo[@]}" tee /etc/apt/sources.list.d/legender-schema-src.list >/dev/null
    fi
    "${sudo[@]}" flock /tmp/legender-schema-packages.lock apt-get update -qq
}

build_windows_qt() {
    local prefix qt_lock
    prefix="$(windows_qt_prefix)"
    if [ -f "$prefix/.complete" ]; then
        return 0
    fi
    # One build at a time: a second caller (CI starts the build early) waits for the first and
    # then finds it done.
    mkdir -p "$(dirname "$prefix")"
    exec {qt_lock}>"$prefix.lock"
    flock "$qt_lock"
    if [ -f "$prefix/.complete" ]; then
        exec {qt_lock}>&-
        return 0
    fi

    local version work
    version="$(windows_qt_version)"
    work="$prefix.work"
    echo "== Building Qt $version for Windows into $prefix (once; about 40 minutes on 2 cores) =="
    enable_debian_sources
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    (cd "$work" && apt-get source -qq "qt6-base=$version" >/dev/null)

    local source
    source="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
    mkdir -p "$work/build"
    (
        cd "$work/build"
        "$source/configure" -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr \
            "${WINDOWS_QT_CONFIGURE_OPTIONS[@]}" -- \
            -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 ||
            { tail -40 configure.log; exit 1; }
        cmake --build . --parallel
        cmake --install . >/dev/null
    )
    copy_windows_qt_licences "$source" "$prefix"
    touch "$prefix/.complete"
    rm -rf "$work"
    exec {qt_lock}>&-
}

# The licences of what the static Qt puts into the .exe: Qt itself (LGPL-3.0) and the libraries
# it bundles, copied from its source into "$prefix/licences" for the .zip.
copy_windows_qt_licences() {
    local source="$1" prefix="$2" library file
    rm -rf "$prefix/licences"
    mkdir -p "$prefix/licences"
    cp "$source/LICENSES/LGPL-3.0-only.txt" "$source/LICENSES/GPL-2.0-only.txt" \
        "$source/LICENSES/GPL-3.0-only.txt" "$prefix/licences/"
    for library in zlib libpng libjpeg pcre2 harfbuzz-ng freetype double-conversion rfc6234 \
        blake2 easing tinycbor icc; do
        mkdir -p "$prefix/licences/$library"
        for file in "$source/src/3rdparty/$library"/{LICENSE,LICENSE.txt,LICENCE,COPYING} \
            "$source/src/3rdparty/$library/docs/FTL.TXT"; do
            if [ -f "$file" ]; then
                cp "$file" "$prefix/licences/$library/"
            fi
        done
    done
}

# Restores the Windows Qt from a prepared archive instead of building it: "$1" is a folder of
# archives named after the Qt's folder ("qt-…-mingw64-static-<digest>.tar.xz"), beside a
# README.md that may give the archive's sha256. Only an archive whose digest is the one computed
# here is taken, so a change of options still builds a new Qt. Returns 1 when nothing was
# restored; says what it did either way.
restore_windows_qt() {
    local folder="$1" prefix name archive qt_lock
    prefix="$(windows_qt_prefix)"
    name="$(basename "$prefix")"
    archive="$folder/$name.tar.xz"
    if [ -f "$prefix/.complete" ]; then
        echo "The Windows Qt is already in $prefix"
        return 0
    fi
    if [ ! -f "$archive" ]; then
        echo "No prepared Windows Qt named $name.tar.xz in $folder: it will be built"
        return 1
    fi
    local expected=""
    if [ -f "$folder/README.md" ]; then
        expected="$(grep -o 'sha256 [0-9a-f]\{64\}' "$folder/README.md" | head -n 1 | cut -d' ' -f2)"
    fi
    if [ -n "$expected" ]; then
        local actual
        actual="$(sha256sum "$archive" | cut -d' ' -f1)"
        if [ "$actual" != "$expected" ]; then
            echo "The prepared Windows Qt $archive has sha256 $actual, not $expected: it will be built"
            return 1
        fi
    fi
    # The same lock as the build, so the Windows stage waits for the restore to finish.
    mkdir -p "$(dirname "$prefix")"
    exec {qt_lock}>"$prefix.lock"
    flock "$qt_lock"
    rm -rf "$prefix"
    if ! tar -xJf "$archive" -C "$(dirname "$prefix")" || [ ! -f "$prefix/.complete" ]; then
        rm -rf "$prefix"
        exec {qt_lock}>&-
        echo "The prepared Windows Qt $archive did not unpack into $prefix: it will be built"
        return 1
    fi
    exec {qt_lock}>&-
    echo "Restored the Windows Qt into $prefix from $archive${expected:+ (sha256 checked)}"
}
