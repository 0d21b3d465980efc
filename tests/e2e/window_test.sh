#!/bin/sh
# The game in a real window, as a pupil starts it, with no script: under a virtual X server, a
# module opened from the menu must glide from the whole-land view to the traveller by itself, the
# window's idle sleep on, with nothing but the two taps that open it. The screenshots stay in
# OUT_DIR (xwd files).
# Usage: window_test.sh CAMINS OUT_DIR. Skipped (77) without Xvfb, xdotool and xwd.
set -eu
camins=$1
out=$2
for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || { echo "window_test: no $tool, skipped"; exit 77; }
done
rm -rf "$out"
mkdir -p "$out/data"
xvfb=
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; true' EXIT
fail() { echo "window_test: $*" >&2; [ -f "$out/game.log" ] && tail -20 "$out/game.log" >&2; exit 1; }

# The server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || fail "Xvfb did not start"
DISPLAY=:$(cat "$out/display")
export DISPLAY
shot() { xwd -root -silent >"$out/$1.xwd" || fail "no screenshot $1"; }

# No content server: the module plays its packaged quizzes. No size given: on a 1280 × 800 screen
# the window takes it all.
SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$camins" --data-dir "$out/data" \
  --content-url "http://127.0.0.1:9/" >"$out/game.log" 2>&1 &
game=$!
sleep 3
kill -0 "$game" 2>/dev/null || fail "the game did not start"
geometry=$(xdotool search --name '^Camins$' getwindowgeometry | sed -n 's/ *Geometry: //p')
[ "$geometry" = 1280x800 ] || fail "the window is $geometry on a 1280x800 screen"
# The start panel's button, then the first module's cover, where a 1280 × 800 window has them.
xdotool mousemove 640 477 click 1
sleep 1.5
xdotool mousemove 240 360 click 1
sleep 1
shot opening
sleep 6
shot traveller
cmp -s "$out/opening.xwd" "$out/traveller.xwd" && fail "the map never left its opening view"
echo "window_test: ok ($out)"
