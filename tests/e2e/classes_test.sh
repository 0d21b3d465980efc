#!/bin/sh
# Shared tablets end to end: a classroom server with the studio and a class of two pupils; two
# headless game instances with their own data folders join it; each pupil plays a quiz on their
# own tablet, then one moves to the other tablet and sees their star; the teacher's grid shows it
# all; a class of 40 scrolls to its last pupil; a result played while the server cannot take it stays queued, through a time with no
# server at all, and reaches the server once it is back.
# Usage: classes_test.sh CAMINS CAMINS_TOOL SCRIPT_DIR FIXTURES_DIR OUT_DIR
set -eu
camins=$1
tool=$2
scripts=$3
fixtures=$4
out=$5
rm -rf "$out"
mkdir -p "$out/tablet-a" "$out/tablet-b" "$out/tablet-c" "$out/content/cicle-inicial" "$out/state"
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; true' EXIT
fail() { echo "classes_test: $*" >&2; exit 1; }

"$tool" content pack "$fixtures/content/e2e-quizes.json" "$out/content/cicle-inicial/quizes.txt" ||
  fail "cannot pack the test content"

# Starts the server on $port (0: a free one, which is then kept for the restart).
port=0
start_server() {
  : >"$out/server.log"
  "$tool" serve "$out/content" --port "$port" --bind 127.0.0.1 --studio \
    --studio-key-file "$out/state/key" --classes-db "$out/state/classes.sqlite" \
    >>"$out/server.log" 2>&1 &
  server=$!
  for _ in $(seq 100); do
    key=$(sed -n 's|.*/studio/#key=\([0-9a-f]*\)$|\1|p' "$out/server.log")
    [ -n "$key" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$out/server.log"; fail "the server did not start"; }
    sleep 0.1
  done
  [ -n "$key" ] || fail "the server printed no key"
  port=$(sed -n 's|^Serving .* at http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$out/server.log")
}
stop_server() { kill "${1:--TERM}" "$server"; wait "$server" 2>/dev/null || true; server=; }

# The teacher's API: METHOD PATH [JSON BODY], prints the answer's body.
api() {
  python3 - "$port" "$key" "$@" <<'PY'
import json, sys, urllib.request
port, key, method, path = sys.argv[1:5]
body = sys.argv[5].encode() if len(sys.argv) > 5 else None
req = urllib.request.Request(f"http://127.0.0.1:{port}/studio/api/classes{path}", data=body,
                             method=method, headers={"X-Camins-Key": key})
print(urllib.request.urlopen(req).read().decode())
PY
}
field() { python3 -c "import json,sys; print(json.load(sys.stdin)$1)"; }

play() {  # TABLET SCRIPT [CLASS OPTION...]
  tablet=$1 script=$2
  shift 2
  case $script in /*) ;; *) script="$scripts/$script" ;; esac
  (cd "$out" && "$camins" --headless --size 1280x720 --fixed-dt 0.0166667 --seed 12 \
    --data-dir "$out/$tablet" --content-url "http://127.0.0.1:$port/" "$@" \
    --script "$script") >"$out/$tablet-$(basename "$script").log" 2>&1 ||
    { cat "$out/$tablet-$(basename "$script").log"; fail "$(basename "$script") on $tablet failed"; }
}

start_server
made=$(api POST "" '{"name": "4t B"}')
class=$(echo "$made" | field '["id"]')
code=$(echo "$made" | field '["code"]')
anna=$(api POST "/$class/pupils" '{"name": "Anna", "avatar": 0}' | field '["id"]')
pau=$(api POST "/$class/pupils" '{"name": "Pau", "avatar": 6}' | field '["id"]')

# Tablet A joins by typing the code in the main menu's settings; tablet B by its address.
{
  echo "wait-until scene MainMenu"
  echo "expect-hidden PupilChooser_Panel"
  echo "tap StartButton"
  echo "tap SettingsButton"
  echo "tap ClassButton"
  echo "$code" | fold -w1 | sed 's/^/tap ClassKey_/'
  echo "expect-text \"$(echo "$code" | sed 's/./& /g; s/ $//')\""
  echo "screenshot classes-00-join.png"
  echo "tap ClassJoinButton"
  echo "wait-until shown PupilButton_1"
  echo "quit"
} >"$out/classes-join.camins"
play tablet-a "$out/classes-join.camins"
play tablet-a classes-play.camins
play tablet-b classes-play-second.camins --class "$code"
[ -f "$out/tablet-a/pupils/$anna/data.sav" ] || fail "Anna's progress is not in her own folder"
[ ! -f "$out/tablet-a/data.sav" ] || [ "$("$tool" save show "$out/tablet-a/data.sav" |
  sed -n 's/.*"haveProgress":\[\([a-z,]*\)\].*/\1/p')" = "false,false,false" ] ||
  fail "the tablet's own data.sav got a pupil's progress"
play tablet-b classes-move-tablet.camins

grid=$(api GET "/$class/grid")
state() {  # PUPIL -> the state of point 0 of module 0
  echo "$grid" | python3 -c "
import json, sys
g = json.load(sys.stdin)
row = [p for p in g['pupils'] if p['id'] == $1][0]
print([c['state'] for c in row['points'] if c['module'] == 0 and c['point'] == 0][0])"
}
[ "$(state "$anna")" = 2 ] || fail "the grid does not show Anna's perfect point: $grid"
[ "$(state "$pau")" = 1 ] || fail "the grid does not show Pau's passed point: $grid"

# A class of 40, more than "Qui ets?" shows at once: a finger drags the list up to the last pupil.
made=$(api POST "" '{"name": "5è A"}')
big=$(echo "$made" | field '["code"]')
for n in $(seq 40); do
  api POST "/$(echo "$made" | field '["id"]')/pupils" "{\"name\": \"Nen $(printf %02d "$n")\", \"avatar\": $((n % 8))}" \
    >/dev/null
done
cat >"$out/classes-big.camins" <<'SCRIPT'
wait-until shown PupilButton_39
expect-on-screen PupilButton_0
drag 640 600 640 150 0.6
wait 1
screenshot classes-big-scrolled.png
tap PupilButton_39
wait-until text "Hola, Nen 40!"
quit
SCRIPT
play tablet-c "$out/classes-big.camins" --class "$big"

# The server without its classes, then none at all: the result stays queued on the tablet, and
# goes out once the classroom server is back. The classroom server is killed, not stopped.
stop_server -KILL
"$tool" serve "$out/content" --port "$port" --bind 127.0.0.1 >"$out/plain.log" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q '^Serving' "$out/plain.log" && break; sleep 0.1; done
play tablet-a classes-offline.camins
stop_server
play tablet-a classes-down.camins
[ -f "$out/tablet-a/pupils/$anna/outbox.json" ] || fail "no queue for Anna with the server down"
start_server
play tablet-a classes-resend.camins
[ ! -f "$out/tablet-a/pupils/$anna/outbox.json" ] || fail "the queue was not emptied"
results=$(api GET "/$class/results/$anna" | field '["results"].__len__()')
[ "$results" = 2 ] || fail "Anna has $results results on the server, not 2"
echo "classes_test: ok"
