# Sourced by the scripts and tests that show the exercise without a real screen.
#
#   start_virtual_desktop [WIDTHxHEIGHT]   (default 1280x1024)
#
# starts a virtual X server with a small window manager and exports DISPLAY and XAUTHORITY for
# the calling shell. It returns non-zero, saying why, when the server or the window manager
# does not come up. The desktop stops by itself soon after the calling shell ends: it watches
# that shell instead of setting a trap, so the caller's own EXIT trap is left alone. A caller
# may stop it earlier with stop_virtual_desktop.
# Needs xvfb-run, Xvfb, xauth, openbox and xprop (packages xvfb, xauth, openbox, x11-utils).

# Runs under xvfb-run, which picks a free display, waits until the server accepts connections,
# gives it an authority file and stops it once this ends. It starts openbox, waits until it has
# taken the screen over (windows are activated only then), reports the display, and lasts as
# long as the calling shell, or until stop_virtual_desktop asks it to end. The server runs with
# -noreset: by default it resets when its last client leaves, and a client that connects just
# then is turned away, as openbox was now and then while the readiness check's xprop left.
# Arguments: the calling shell's process id, the folder to report in.
virtual_desktop_session='
    owner="$1" folder="$2"
    openbox >>"$folder/log" 2>&1 &
    window_manager=$!
    ready=0
    for _ in $(seq 100); do
        case "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" in
            *"window id"*) ready=1; break ;;
        esac
        kill -0 "$window_manager" 2>/dev/null || break
        sleep 0.1
    done
    if [ "$ready" -ne 1 ]; then
        echo "openbox did not take the screen over" >>"$folder/log"
        kill "$window_manager" 2>/dev/null
        exit 1
    fi
    printf "%s\n%s\n" "$DISPLAY" "$XAUTHORITY" >"$folder/display.new"
    mv "$folder/display.new" "$folder/display"
    # The calling shell is gone once its process is gone or a zombie nobody reaps.
    while [ ! -e "$folder/stop" ] && state="$(sed "s/.*) //" "/proc/$owner/stat" 2>/dev/null)" &&
        [ "${state%% *}" != Z ]; do
        sleep 0.2
    done
    kill "$window_manager" 2>/dev/null
    wait "$window_manager" 2>/dev/null
    exit 0
'

# Prints, one a line, the programs above that this machine lacks; prints nothing when none is.
virtual_desktop_missing_tools() {
    local tool
    for tool in xvfb-run Xvfb xauth openbox xprop; do
        command -v "$tool" >/dev/null 2>&1 || echo "$tool"
    done
}

start_virtual_desktop() {
    local size="${1:-1280x1024}"
    # Taken here: in the background command below it would be that command's own process.
    local caller="$BASHPID"
    virtual_desktop_folder="$(mktemp -d)"
    # The folder goes once xvfb-run has stopped the server; after a failure, the log in it is
    # shown below first.
    (
        xvfb-run --auto-servernum --server-args="-screen 0 ${size}x24 -noreset" \
            --error-file="$virtual_desktop_folder/log" \
            bash -c "$virtual_desktop_session" virtual-desktop "$caller" "$virtual_desktop_folder" \
            >>"$virtual_desktop_folder/log" 2>&1 &&
            rm -rf "$virtual_desktop_folder"
    ) </dev/null >/dev/null 2>&1 &
    virtual_desktop_pid=$!

    local _
    for _ in $(seq 200); do
        [ -s "$virtual_desktop_folder/display" ] && break
        kill -0 "$virtual_desktop_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$virtual_desktop_folder/display" ]; then
        echo "virtual desktop: no X server with a window manager came up:" >&2
        sed 's/^/virtual desktop:   /' "$virtual_desktop_folder/log" >&2 2>/dev/null || true
        stop_virtual_desktop
        return 1
    fi
    { read -r DISPLAY && read -r XAUTHORITY; } <"$virtual_desktop_folder/display"
    export DISPLAY XAUTHORITY
}

stop_virtual_desktop() {
    if [ -z "${virtual_desktop_pid:-}" ]; then
        return 0
    fi
    touch "$virtual_desktop_folder/stop" 2>/dev/null || kill "$virtual_desktop_pid" 2>/dev/null || true
    wait "$virtual_desktop_pid" 2>/dev/null || true
    rm -rf "$virtual_desktop_folder"
    virtual_desktop_pid=""
}
