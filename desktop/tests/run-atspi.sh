#!/usr/bin/env bash
# Runs the exercise on a virtual X server with a window manager and an accessibility bus, and
# reads it with an AT-SPI client (atspi_client.py).
# Usage: run-atspi.sh PROGRAM
# Exits 77 (skipped) when dbus-run-session, pyatspi or a program of the virtual desktop's is
# missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$1"
# Debian's Python, which has the pyatspi module (a python3 first on the PATH may not).
python=/usr/bin/python3

if ! command -v dbus-run-session >/dev/null 2>&1; then
    echo "run-atspi: dbus-run-session is missing: skipped"
    exit 77
fi
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
    echo "run-atspi: pyatspi is missing (apt-get install python3-pyatspi): skipped"
    exit 77
fi

# The marks come out with the decimal separator of the language the pupil's desktop uses.
if locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
    export LANG=fr_FR.UTF-8 decimal=,
else
    export LANG=C.UTF-8 decimal=.
fi
unset LC_ALL LC_NUMERIC

export here program python
# shellcheck disable=SC2016 # the inner shell expands them
exec dbus-run-session -- "$here/../../scripts/on-virtual-desktop.sh" --size 1024x768 bash -c '
    set -euo pipefail
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" &
    program_pid=$!
    trap "kill $program_pid 2>/dev/null || true" EXIT
    "$python" "$here/atspi_client.py" "$decimal" --instructions
' 2> >(grep -v -e "Failed to set fd limit" -e "Activating service" -e "Successfully activated" \
    -e "SpiRegistry daemon" -e "XDG_RUNTIME_DIR" >&2)
