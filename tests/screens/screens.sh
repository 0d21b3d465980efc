#!/bin/sh
# Every screen a pupil meets, at the window sizes of the tablets and phones the game plays on:
# plays the screen scripts through the real program against a content server on 127.0.0.1 and
# leaves the screenshots in OUT/<W>x<H>/. The scripts fail when a widget they name overlaps
# another it must not, or leaves the screen (rectangles of the widgets, not pixels).
# Usage: screens.sh CAMINS CAMINS_TOOL SCRIPT_DIR FIXTURES_DIR ASSETS_DIR OUT_DIR [WxH...]
set -eu
camins=$1
tool=$2
scripts=$3
fixtures=$4
assets=$5
out=$6
shift 6
sizes=${*:-1024x768 1280x800 1920x1080 2340x1080}
rm -rf "$out"
mkdir -p "$out/content/cicle-inicial"
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; true' EXIT
fail() { echo "screens: $*" >&2; exit 1; }

"$tool" content pack "$fixtures/content/screens-quizes.json" \
  "$out/content/cicle-inicial/quizes.txt" >/dev/null || fail "cannot pack the screens' content"
# The questions' pictures and sounds, from the first module's own.
cp -r "$assets/content/cicle-inicial/pictures" "$assets/content/cicle-inicial/sounds" \
  "$out/content/"

# Every point passed, the first one short of perfect: its next play brings the messages.
scores=$(printf '1,1,1,2,1'; for _ in $(seq 17); do printf ',1'; done; for _ in $(seq 44); do printf ',0'; done)
printf '{"playerPoint":[0,-1,-1],"nCorrectAnswers":[%s],"haveProgress":[true,false,false],"timeLimit":true,"soundON":true,"repeatSound":true,"tutorialsEnd":[false]}\n' \
  "$scores" >"$out/complete-save.json"

"$tool" serve "$out/content" --port 0 --bind 127.0.0.1 >"$out/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's|^Serving .* at http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$out/server.log")
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$out/server.log"; fail "the content server did not start"; }
  sleep 0.1
done
[ -n "$port" ] || fail "the content server printed no port"

# One size: the first session from a fresh save, then the completion messages from a full one.
play() {
  size=$1
  dir="$out/$size"
  mkdir -p "$dir/fresh" "$dir/complete"
  "$tool" save write "$out/complete-save.json" "$dir/complete/data.sav" >/dev/null ||
    { echo "screens $size: cannot write the full save"; return 1; }
  for run in journey:fresh complete:complete; do
    script=${run%%:*}
    data="$dir/${run#*:}"
    (cd "$dir" && "$camins" --headless --idle-sleep --size "$size" --fixed-dt 0.0166667 --seed 7 \
      --data-dir "$data" --content-url "http://127.0.0.1:$port/" \
      --script "$scripts/$script.camins") >"$dir/$script.log" 2>&1 ||
      { echo "screens $size: $script failed:"; grep -iE "error|line [0-9]" "$dir/$script.log" | tail -5; return 1; }
  done
}

pids=
for size in $sizes; do
  play "$size" >"$out/$size.result" 2>&1 &
  pids="$pids $!"
done
status=0
for pid in $pids; do wait "$pid" || status=1; done
for size in $sizes; do cat "$out/$size.result"; done
[ "$status" = 0 ] || fail "some screens are wrong (logs in $out/<size>/)"
echo "screens: $(ls "$out"/*/*.png | wc -l) screenshots in $out"
