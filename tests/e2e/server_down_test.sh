#!/bin/sh
# Plays the first module with its content server down: the module's own packaged default is played
# with its packaged pictures and sounds, the game goes on, and the failed download is the one error
# logged (a picture or sound missing from the package would be another).
# Usage: server_down_test.sh CAMINS CAMINS_TOOL SCRIPT_DIR OUT_DIR
set -eu
camins=$1
tool=$2
scripts=$3
out=$4
rm -rf "$out"
mkdir -p "$out/data" "$out/empty"
fail() { echo "server_down_test: $*" >&2; exit 1; }

# A port that nothing listens on: one the system just handed to a server that is then stopped.
"$tool" serve "$out/empty" --port 0 --bind 127.0.0.1 >"$out/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's|^Serving .* at http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$out/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
[ -n "$port" ] || fail "no free port found"

(cd "$out" && "$camins" --headless --idle-sleep --size 1280x720 --fixed-dt 0.0166667 --seed 12 \
  --data-dir "$out/data" --content-url "http://127.0.0.1:$port/" \
  --script "$scripts/server-down.camins") >"$out/game.log" 2>&1 ||
  { cat "$out/game.log"; fail "the script failed"; }

errors=$(grep -c '^error: ' "$out/game.log" || true)
[ "$errors" = "1" ] || { grep '^error: ' "$out/game.log"; fail "$errors error lines, not 1"; }
grep '^error: ' "$out/game.log" | grep -q "$port" ||
  { grep '^error: ' "$out/game.log"; fail "the error line does not name the content address"; }
progress=$("$tool" save show "$out/data/data.sav" | sed -n 's/.*"haveProgress":\[\([a-z,]*\)\].*/\1/p')
[ "$progress" = "true,false,false" ] || fail "progress after the default content: $progress"
echo "server_down_test: ok ($out)"
