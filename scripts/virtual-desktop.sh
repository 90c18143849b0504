# Sourced by the scripts and tests that show the exercise without a real screen: starts a
# virtual X server with a small window manager for the calling shell, and stops them, with
# every process added to virtual_desktop_pids, when that shell exits.
# Needs Xvfb, openbox and xprop (packages xvfb, openbox, x11-utils).

# Usage: start_virtual_desktop [WIDTHxHEIGHT]
start_virtual_desktop() {
    local size="${1:-1280x1024}"
    virtual_desktop_display_file="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp \
        3>"$virtual_desktop_display_file" 2>/dev/null &
    virtual_desktop_pids=($!)
    trap stop_virtual_desktop EXIT

    local _
    for _ in $(seq 100); do
        [ -s "$virtual_desktop_display_file" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$virtual_desktop_display_file")"

    openbox >/dev/null 2>&1 &
    virtual_desktop_pids+=($!)
    # Windows are activated only once the window manager has taken the screen over.
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
}

stop_virtual_desktop() {
    kill "${virtual_desktop_pids[@]}" 2>/dev/null || true
    rm -f "$virtual_desktop_display_file"
}
