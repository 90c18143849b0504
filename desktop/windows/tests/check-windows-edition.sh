#!/usr/bin/env bash
# Checks the Windows edition under Wine, on the virtual X screen of the caller (DISPLAY, with a
# window manager) and in the Wine prefix of the caller (WINEPREFIX):
# - the portable .exe starts, shows the "CONSIGNES" box and then the window "Légender un schéma";
#   an answer typed in box 1 and "J'ai fini" turn that box green; closing the window ends the
#   process. Screenshots of both moments are saved in OUTDIR.
# - the installer installs silently, puts the program and a Start-menu shortcut in place and
#   lists itself in the installed programs; the program starts from the shortcut; the silent
#   uninstall removes every file and registry entry the installer made.
# Usage: check-windows-edition.sh EXE SETUP OUTDIR
set -euo pipefail

exe="$1"
setup="$2"
outdir="$3"
title="Légender un schéma"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\fr.legender.schema'
mkdir -p "$outdir"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to $2 seconds for a window whose title is exactly $1; prints its X window id.
wait_for_window() {
    local name="$1" seconds="$2" id _
    for _ in $(seq $((seconds * 10))); do
        id="$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1 || true)"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

wait_until_gone() {
    local name="$1" seconds="$2" _
    for _ in $(seq $((seconds * 10))); do
        xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Under Wine the program's process shows the .exe's path alone as its command line; this
# script's own command line names the .exe too, but ends elsewhere.
exercise_running() { pgrep -f 'legender-schema\.exe$' >/dev/null; }

# The window with its frame, cut out of a screenshot of the whole screen.
screenshot_of() {
    local window="$1" output="$2" geometry left top width height
    import -window root "$output"
    geometry="$(xwininfo -id "$window")"
    left="$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")"
    top="$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")"
    width="$(awk '/Width:/ {print $2}' <<<"$geometry")"
    height="$(awk '/Height:/ {print $2}' <<<"$geometry")"
    convert "$output" -crop "${width}x${height}+${left}+${top}" +repage "$output"
}

# The colour of one pixel of the window, as "r,g,b".
pixel_of() {
    local window="$1" x="$2" y="$3" scratch
    scratch="$(mktemp --suffix=.png)"
    import -window "$window" "$scratch"
    convert "$scratch" -format '%[fx:int(255*p{'"$x,$y"'}.r)],%[fx:int(255*p{'"$x,$y"'}.g)],%[fx:int(255*p{'"$x,$y"'}.b)]' info:
    rm -f "$scratch"
}

# Ends a run that went wrong with its program still running, which the check would otherwise
# wait for: every process of the Wine prefix.
give_up() {
    fail "$1"
    wineserver -k 2>/dev/null || true
}

# Runs one exercise in a program already started: answers the instructions box, labels box 1,
# marks, looks at the result and closes the window. $1 names the run in messages and files.
run_exercise() {
    local run="$1" box window colour
    if ! box="$(wait_for_window CONSIGNES 60)"; then
        give_up "$run: the instructions box never opened"
        return
    fi
    sleep 0.5
    import -window root "$outdir/$run-consignes.png"
    xdotool windowactivate --sync "$box" key Return
    wait_until_gone CONSIGNES 10 || fail "$run: the instructions box did not close on Enter"
    if ! window="$(wait_for_window "$title" 10)"; then
        give_up "$run: no window titled $title"
        return
    fi
    # The focus starts in box 1; "J'ai fini" is eight Tabs away.
    xdotool windowactivate --sync "$window"
    sleep 0.3
    xdotool type --delay 30 "veine cave"
    xdotool key --delay 30 Tab Tab Tab Tab Tab Tab Tab Tab space
    sleep 1
    screenshot_of "$window" "$outdir/$run-marked.png"
    # Inside box 1, right of the typed text (the client area starts at the window's corner).
    colour="$(pixel_of "$window" 120 110)"
    [ "$colour" = "192,255,192" ] || fail "$run: box 1 is $colour after marking, not light green"
    xdotool windowactivate --sync "$window" key alt+F4
    local _
    for _ in $(seq 100); do
        exercise_running || break
        sleep 0.1
    done
    ! exercise_running || give_up "$run: the program still runs after its window was closed"
}

echo "== The portable .exe under Wine =="
wine "$exe" >/dev/null 2>&1 &
run_exercise portable
wait || fail "portable: the program exited with status $?"

echo "== The installer under Wine: silent install, Start menu, silent uninstall =="
drive_c="$WINEPREFIX/drive_c"
wineserver -w
before="$(mktemp)"
after="$(mktemp)"
trap 'rm -f "$before" "$after"' EXIT
(cd "$drive_c" && find . ! -path './users/*/Temp*' ! -path './windows/*' | sort) >"$before"

wine "$setup" /S || fail "the silent install exited with status $?"
wineserver -w
installed="$drive_c/Program Files/$title"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$title.lnk"
for file in "$installed/legender-schema.exe" "$installed/LISEZMOI.txt" \
    "$installed/licences/legender-schema-GPL-3.0.txt" "$installed/desinstaller.exe" "$shortcut"; do
    [ -f "$file" ] || fail "not installed: ${file#"$drive_c/"}"
done
wine reg query "$uninstall_key" /v DisplayName >/dev/null 2>&1 ||
    fail "the installed programs do not list the exercise"

wine start /unix "$shortcut" >/dev/null 2>&1
run_exercise start-menu

wine "C:\\Program Files\\$title\\desinstaller.exe" /S || fail "the silent uninstall exited with $?"
wineserver -w
(cd "$drive_c" && find . ! -path './users/*/Temp*' ! -path './windows/*' | sort) >"$after"
if ! diff -u "$before" "$after" >/dev/null; then
    fail "the uninstall left or removed files: $(diff "$before" "$after" | grep '^[<>]' | head -n 10)"
fi
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall left its registry entry"

if [ "$failures" -ne 0 ]; then
    echo "check-windows-edition: $failures failure(s)"
    exit 1
fi
echo "check-windows-edition: passed; screenshots in $outdir"
