#!/usr/bin/env bash
# Installs the build into a scratch folder, as a package would lay it out under /usr, and
# checks that the menu entry, the icon, the metainfo and the manual page are where a desktop and
# Debian's tools look for them, that they name each other, the program and the project's version
# consistently, and that AppStream accepts the tree. (The copyright, the changelog and the
# compressed manual page are the Debian package's: debian/, checked by lintian.)
# Usage: check-install.sh BUILD_DIR
# Exits with 77 (skipped) when desktop-file-validate or appstreamcli is missing.
set -euo pipefail

build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
app_id=fr.legender.schema
program=legender-schema

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "check-install: $tool is missing (apt-get install desktop-file-utils appstream)"
        exit 77
    fi
done

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_file() { [ -f "$root/$1" ] || fail "$1 is not installed"; }

expect_file "bin/$program"
[ -x "$root/bin/$program" ] || fail "bin/$program is not executable"
expect_file "share/applications/$app_id.desktop"
expect_file "share/metainfo/$app_id.metainfo.xml"
expect_file "share/icons/hicolor/scalable/apps/$app_id.svg"
for size in 16 24 32 48 64 128 256; do
    expect_file "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
done
expect_file "share/man/man1/$program.1"

# Nothing else: no libraries, headers or test programs.
unexpected="$(cd "$root" && find . -type f | sed 's|^\./||' | grep -v \
    -e "^bin/$program\$" -e "^share/applications/$app_id\.desktop\$" \
    -e "^share/metainfo/$app_id\.metainfo\.xml\$" -e "^share/icons/hicolor/.*/apps/$app_id\." \
    -e "^share/man/man1/$program\.1\$" || true)"
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"

desktop="$root/share/applications/$app_id.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "$program" ] || fail "Exec is '$(entry Exec)', not $program"
[ "$(entry Icon)" = "$app_id" ] || fail "Icon is '$(entry Icon)', not $app_id"
[ "$(entry Name)" = "Légender un schéma" ] || fail "Name is '$(entry Name)'"
[ "$(entry StartupNotify)" = "true" ] || fail "no startup notification"
[ "$(entry StartupWMClass)" = "$program" ] || fail "StartupWMClass is not the program's name"
for category in Education Biology; do
    case ";$(entry Categories)" in
        *";$category;"*) ;;
        *) fail "Categories '$(entry Categories)' lack $category" ;;
    esac
done
entry Comment | grep -q "cœur" || fail "the comment is not the French one"

metainfo="$root/share/metainfo/$app_id.metainfo.xml"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $app_id.desktop"
grep -q "<binary>$program</binary>" "$metainfo" || fail "the metainfo does not provide $program"
for element in '<project_license>GPL-3.0-or-later</project_license>' \
    '<metadata_license>CC0-1.0</metadata_license>' '<content_rating type="oars-1.1"' \
    '<summary>' '<summary xml:lang="fr">' '<p xml:lang="fr">' '<developer id='; do
    grep -qF "$element" "$metainfo" || fail "the metainfo lacks $element"
done
# The menu entry alone gives the categories and keywords; the metainfo links to nothing.
for element in '<categories>' '<keywords>' '<url ' '<screenshots>' '<developer_name>'; do
    ! grep -qF "$element" "$metainfo" || fail "the metainfo has $element"
done

# One version, the project's, in the metainfo's latest release and the manual page (the test
# debian_changelog_version checks the package's).
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
release="$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)"
[ "$release" = "$version" ] || fail "the metainfo's latest release is '$release', not $version"
manual="$(head -n1 "$root/share/man/man1/$program.1")"
grep -qF "\"$program $version\"" <<<"$manual" || fail "the manual page is not for $version: $manual"

# desktop-file-validate prints hints and warnings but only fails on errors: any line counts.
report="$(desktop-file-validate "$desktop" 2>&1 || true)"
[ -z "$report" ] || fail "desktop-file-validate: $report"
if ! report="$("$here/../validate-metainfo.sh" "$stage" 2>&1)"; then
    fail "appstreamcli validate-tree: $report"
fi

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "check-install: the installed tree is complete and valid"
