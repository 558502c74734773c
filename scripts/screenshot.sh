#!/usr/bin/env bash
# Makes the README's screenshot: builds the program, starts it from the build folder in Xvfb under
# openbox, picks Sunday, January and the year of the rat from the keyboard, starts a reading and
# saves the window, title bar included.
#
#   scripts/screenshot.sh [build folder] [picture]     (default build/run and docs/screenshot.png)
#
# QT_SCALE_FACTOR is passed on to the program; SCREEN_SIZE sets the Xvfb screen (1024x720).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/run}"
picture="${2:-$root/docs/screenshot.png}"
screen="${SCREEN_SIZE:-1024x720}"
python=/usr/bin/python3  # Debian's, which has python3-pil

for tool in Xvfb openbox xdotool xprop xwininfo cmake; do
    command -v "$tool" >/dev/null || {
        echo "screenshot.sh: $tool is missing; run scripts/install-deps.sh" >&2
        exit 1
    }
done
"$python" -c 'import PIL.ImageGrab' 2>/dev/null || {
    echo "screenshot.sh: python3-pil is missing; run scripts/install-deps.sh" >&2
    exit 1
}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVENQUI_BUILD_TESTS=OFF
fi
cmake --build "$build" -j "$(nproc)" --target tolvenqui

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

LANG=C.UTF-8 "$build/bin/tolvenqui" >"$work/program.log" 2>&1 &
pids+=($!)
window="$(timeout 20 xdotool search --sync --onlyvisible --class tolvenqui | head -n 1)"
xdotool windowactivate --sync "$window"
sleep 1

# From the start button: past the reading area to the day list; each list opens on its first
# entry (Alt+Down, F4, Space) and Enter picks it; then round past the close button and start.
xdotool key --delay 200 Tab Tab alt+Down Return Tab F4 Return Tab space Return Tab Tab Return
sleep 1

# The window with its frame: the client's geometry widened by the frame's extents. (xwininfo,
# not xdotool, whose position counts the frame twice under a reparenting window manager.)
info="$(xwininfo -id "$window")"
X="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")"
Y="$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
WIDTH="$(sed -n 's/^ *Width: *//p' <<<"$info")"
HEIGHT="$(sed -n 's/^ *Height: *//p' <<<"$info")"
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
    sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
mkdir -p "$(dirname "$picture")"
"$python" - "$DISPLAY" "$picture" "$((X - ${left:-0}))" "$((Y - ${top:-0}))" \
    "$((X + WIDTH + ${right:-0}))" "$((Y + HEIGHT + ${bottom:-0}))" <<'EOF'
import sys
from PIL import ImageGrab

display, picture = sys.argv[1], sys.argv[2]
box = tuple(max(0, int(v)) for v in sys.argv[3:7])
ImageGrab.grab(bbox=box, xdisplay=display).save(picture)
EOF
echo "screenshot.sh: saved $picture"
