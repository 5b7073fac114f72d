#!/usr/bin/env bash
# Smoke test of the real steno binary under an X server (run through xvfb-run): it
# starts with "Open Note File" with the current job's note file chosen, so that Enter
# alone opens the sample job's SMITH.NOT; shows it in the window "  View Notes - SMITH"
# with the window class the desktop entry names and the program's icon; asks before
# leaving, and leaves on Yes.
# Arguments: the steno binary, the makesample binary, steno's desktop entry.
set -euo pipefail
STENO=$1
MAKESAMPLE=$2
DESKTOP_ENTRY=$3
HERE=$(cd "$(dirname "$0")" && pwd)
# Sanitizer builds: leaks inside the desktop's system libraries are not the program's.
export LSAN_OPTIONS="suppressions=$HERE/../../desktop/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
WORK=$(mktemp -d)
trap 'kill "$PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
"$MAKESAMPLE" "$WORK/sample"
cd "$WORK/sample"
export XDG_RUNTIME_DIR="$WORK/runtime" HOME="$WORK/home" QVHOME="$WORK/home"
# SDL's silent device: the job's recording opens on any machine, with or without a
# sound card, so no "cannot open the sound device" box stands between the dialogs.
export SDL_AUDIODRIVER=dummy
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
"$STENO" >"$WORK/steno.log" 2>&1 &
PID=$!

# Waits (up to 60 s, a busy machine is slow to map windows) for a window whose title matches and prints its id.
wait_window() {
    local id=""
    for _ in $(seq 1 300); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.2
    done
    echo "no window '$1'" >&2
    cat "$WORK/steno.log" >&2
    return 1
}

OPEN=$(wait_window "^Open Note File$")
xdotool windowactivate --sync "$OPEN" >/dev/null 2>&1 || true
# Only Enter: QUORVANT.DAT names the job, and its note file is chosen already.
xdotool key Return
CHOOSE=$(wait_window "^Choose Job Dictionary$")
xdotool windowactivate --sync "$CHOOSE" >/dev/null 2>&1 || true
xdotool key Return
MAIN=$(wait_window "View Notes - SMITH")
xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1 || true
WANTED=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP_ENTRY")
# The window's properties are set as it is mapped: they are waited for (up to 30 s on
# a busy machine), not read once.
for _ in $(seq 1 150); do
    CLASS=$(xprop -id "$MAIN" WM_CLASS 2>/dev/null || true)
    ICON=$(xprop -id "$MAIN" _NET_WM_ICON 2>/dev/null | head -c 200 || true)
    [[ "$CLASS" == *"\"$WANTED\""* && "$ICON" == *"Icon ("* ]] && break
    sleep 0.2
done
[[ "$CLASS" == *"\"$WANTED\""* ]] || { echo "window class $CLASS is not StartupWMClass $WANTED" >&2; exit 1; }
[[ "$ICON" == *"Icon ("* ]] || { echo "the notes window carries no icon" >&2; exit 1; }
xdotool key alt+x
CONFIRM=$(wait_window "^Quorvanta - Confirm Exit$")
xdotool windowactivate --sync "$CONFIRM" >/dev/null 2>&1 || true
xdotool key y
for _ in $(seq 1 50); do
    if ! kill -0 "$PID" 2>/dev/null; then
        rc=0
        wait "$PID" || rc=$?
        if [ "$rc" -ne 0 ]; then
            echo "steno exited with $rc" >&2
            cat "$WORK/steno.log" >&2
            exit 1
        fi
        echo "1 passed, 0 failed"
        exit 0
    fi
    sleep 0.2
done
echo "steno did not leave after Yes" >&2
exit 1
