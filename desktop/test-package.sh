#!/usr/bin/env bash
# Checks the Debian package without installing anything of it on this machine: builds it with
# dpkg-buildpackage (scripts/package.sh), checks the .changes with lintian (no error or warning),
# the program with hardening-check, shows the Depends dh_shlibdeps computed, then runs the
# package's autopkgtest in a throwaway root of this machine's release (scripts/autopkgtest.sh).
# Usage: desktop/test-package.sh [--no-autopkgtest]
#   --no-autopkgtest  everything but the autopkgtest (scripts/test-debian-13.sh runs it from
#                     outside its chroot, where no user namespace can be made)
# Exits 77 (skipped) when the autopkgtest cannot run here, after the other checks passed; with
# CI=true that is a failure.
set -euo pipefail

autopkgtest=1
case "${1:-}" in
    "") ;;
    --no-autopkgtest) autopkgtest=0 ;;
    *) echo "Usage: $0 [--no-autopkgtest]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=../scripts/prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages lintian devscripts file

deb="$("$root/scripts/package.sh" | tail -n 1)"
changes="${deb%.deb}.changes"
echo "test-package: built $deb"
echo "test-package: depends on $(dpkg-deb -f "$deb" Depends)"
echo "test-package: recommends $(dpkg-deb -f "$deb" Recommends)"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every remark lintian has (info, pedantic and experimental ones too) is shown; errors and
# warnings fail. The package's overrides say why each is there (debian/*.lintian-overrides).
lintian_report="$(lintian --pedantic --display-info --display-experimental "$changes" 2>&1 |
    grep -v '^running with root privileges' || true)"
echo "test-package: $(lintian --version) on $(basename "$changes"):" \
    "${lintian_report:-nothing to report}"
[ -z "$lintian_report" ] || sed 's/^/test-package:   /' <<<"$lintian_report"
! grep -qE '^[EW]: ' <<<"$lintian_report" || fail "lintian reports errors or warnings"

# The program as shipped: built with the hardening flags, and stripped. Three of
# hardening-check's checks cannot pass here, whatever the package does:
# - fortify rewrites the calls whose buffer size the compiler knows; the program's only
#   candidates are memcpy, memmove and memset on sizes known when it runs (the C++ library's
#   copies, and its fills of containers sized by the exercise), so it may find none to rewrite:
#   any other unprotected function fails;
# - control-flow protection: it looks for the IBT/SHSTK note, which the linker keeps only when
#   every object has it, and the C library's start files have none (no program of Debian 12 or
#   13 has the note, /usr/bin/ls neither). Where dpkg-buildflags gives -fcf-protection (Debian
#   13), the program's functions must begin with endbr64 instead;
# - branch protection is AArch64's (BTI, PAC): elsewhere it is reported missing.
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
program="$unpacked/usr/bin/legender-schema"
architecture="$(dpkg --print-architecture)"
cxxflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
options=(--nofortify --nocfprotection)
if [ "$architecture" != arm64 ] && [[ "$(hardening-check --help 2>&1)" == *--nobranchprotection* ]]
then
    options+=(--nobranchprotection)
fi
hardening_status=0
hardening_report="$(hardening-check --verbose "${options[@]}" "$program" 2>&1)" ||
    hardening_status=$?
echo "test-package: hardening-check ${options[*]}:"
sed 's/^/test-package:   /' <<<"$hardening_report"
[ "$hardening_status" -eq 0 ] || fail "hardening-check finds a protection missing"
unprotected="$(sed -n 's/^[[:space:]]*unprotected: //p' <<<"$hardening_report" |
    grep -vxE 'memcpy|memmove|memset' || true)"
[ -z "$unprotected" ] || fail "functions left unfortified: ${unprotected//$'\n'/ }"
if [ "$architecture" = amd64 ] && [[ "$cxxflags" == *-fcf-protection* ]]; then
    landing_pads="$(objdump --disassemble "$program" | grep -c endbr64 || true)"
    echo "test-package:   control-flow protection: $landing_pads endbr64 landing pads"
    [ "$landing_pads" -gt 0 ] || fail "the program was built without -fcf-protection (no endbr64)"
fi
file "$program" | grep -q ', stripped' || fail "the program is not stripped"

if [ "$failures" -ne 0 ]; then
    echo "test-package: $failures check(s) failed"
    exit 1
fi
echo "test-package: the package builds, is lintian-clean, hardened and stripped"
if [ "$autopkgtest" -eq 1 ]; then
    "$root/scripts/autopkgtest.sh" "$deb"
fi
