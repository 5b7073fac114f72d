#!/bin/sh
# Runs a windowed program on the X server of xvfb-run: waits for a window with the
# given title, gives it the focus, sends the exit key and waits for a clean exit.
# With QV_SMOKE_DESKTOP_ENTRY naming the program's desktop entry, it also checks what a
# dock matches the window by: the window class is the entry's StartupWMClass, and the
# window carries an icon.
# Usage: window_smoke.sh PROGRAM TITLE KEY [ARGS...]
set -u
program=$1 title=$2 key=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
# Sanitizer builds: leaks inside the system's desktop libraries are not the program's.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cd "$work" || exit 1
HOME="$work/home" QVHOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" "$program" "$@" &
pid=$!

window=
tries=0
while [ -z "$window" ] && [ $tries -lt 600 ]; do
    window=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1)
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the program ended before its window appeared" >&2
        exit 1
    fi
    [ -n "$window" ] || sleep 0.1
    tries=$((tries + 1))
done
if [ -z "$window" ]; then
    echo "no window titled '$title' appeared" >&2
    kill "$pid"
    exit 1
fi
echo "window $window: $(xdotool getwindowname "$window")"

if [ -n "${QV_SMOKE_DESKTOP_ENTRY:-}" ]; then
    wanted=$(sed -n 's/^StartupWMClass=//p' "$QV_SMOKE_DESKTOP_ENTRY")
    # The window's properties are set as it is mapped: they are waited for (up to 30 s
    # on a busy machine), not read once.
    tries=0
    while [ $tries -lt 150 ]; do
        class=$(xprop -id "$window" WM_CLASS 2>/dev/null)
        icon=no
        if xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ('; then icon=yes; fi
        case "$class" in
            *"\"$wanted\""*) [ "$icon" = yes ] && break ;;
        esac
        sleep 0.2
        tries=$((tries + 1))
    done
    echo "$class"
    case "$class" in
        *"\"$wanted\""*) ;;
        *) echo "the window class is not the desktop entry's StartupWMClass '$wanted'" >&2
           kill "$pid"; exit 1 ;;
    esac
    if [ "$icon" != yes ]; then
        echo "the window carries no icon" >&2
        kill "$pid"; exit 1
    fi
fi

# A key sent while the window is still being mapped or given the focus can be lost on a
# busy machine: send it again every two seconds until the program has gone (a minute).
tries=0
while kill -0 "$pid" 2>/dev/null && [ $tries -lt 600 ]; do
    if [ $((tries % 20)) -eq 0 ]; then
        xdotool windowfocus --sync "$window" 2>/dev/null
        xdotool key --clearmodifiers "$key" 2>/dev/null
    fi
    sleep 0.1
    tries=$((tries + 1))
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not quit on $key" >&2
    kill "$pid"
    exit 1
fi
wait "$pid"
status=$?
echo "exit status $status"
exit $status
