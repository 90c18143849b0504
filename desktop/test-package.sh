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

# The program as shipped: built with the hardening flags, and stripped. hardening-check asks
# for control-flow protection, which this release's dpkg-buildflags gives with hardening=+all
# only from Debian 13 on. Fortify rewrites the calls whose buffer size the compiler knows; the
# program's only candidates are memcpy and memmove on sizes known when it runs (the C++
# library's copies), so the fortify check may find none to rewrite: any other unprotected
# function fails.
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
program="$unpacked/usr/bin/legender-schema"
options=(--nofortify)
DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS | grep -q -- -fcf-protection \
    || options+=(--nocfprotection)
hardening_status=0
hardening_report="$(hardening-check --verbose "${options[@]}" "$program" 2>&1)" ||
    hardening_status=$?
echo "test-package: hardening-check ${options[*]}:"
sed 's/^/test-package:   /' <<<"$hardening_report"
[ "$hardening_status" -eq 0 ] || fail "hardening-check finds a protection missing"
unprotected="$(sed -n 's/^[[:space:]]*unprotected: //p' <<<"$hardening_report" |
    grep -vxE 'memcpy|memmove' || true)"
[ -z "$unprotected" ] || fail "functions left unfortified: ${unprotected//$'\n'/ }"
file "$program" | grep -q ', stripped' || fail "the program is not stripped"

if [ "$failures" -ne 0 ]; then
    echo "test-package: $failures check(s) failed"
    exit 1
fi
echo "test-package: the package builds, is lintian-clean, hardened and stripped"
if [ "$autopkgtest" -eq 1 ]; then
    "$root/scripts/autopkgtest.sh" "$deb"
fi
