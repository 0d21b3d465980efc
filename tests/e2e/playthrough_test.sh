#!/bin/sh
# Plays a whole session through the real program against a content server on 127.0.0.1 that hands
# out test quizzes whose right answers say "Correcte", reads the save file back, then starts the
# module again from the main menu's delete mode.
# Usage: playthrough_test.sh CAMINS CAMINS_TOOL SCRIPT_DIR FIXTURES_DIR OUT_DIR
set -eu
camins=$1
tool=$2
scripts=$3
fixtures=$4
out=$5
rm -rf "$out"
mkdir -p "$out/data" "$out/content/cicle-inicial"
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; true' EXIT
fail() { echo "playthrough_test: $*" >&2; exit 1; }

"$tool" content pack "$fixtures/content/e2e-quizes.json" "$out/content/cicle-inicial/quizes.txt" ||
  fail "cannot pack the test content"

# Port 0: the server picks a free one and prints it.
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

(cd "$out" && "$camins" --headless --idle-sleep --size 1280x720 --fixed-dt 0.0166667 --seed 11 \
  --data-dir "$out/data" --content-url "http://127.0.0.1:$port/" \
  --script "$scripts/playthrough.camins") >"$out/game.log" 2>&1 ||
  { cat "$out/game.log"; fail "the script failed"; }

grep -q "GET /cicle-inicial/quizes.txt 200" "$out/server.log" ||
  { cat "$out/server.log"; fail "the game never fetched the module's quizzes"; }

save=$("$tool" save show "$out/data/data.sav") || fail "no readable save file"
echo "$save" >"$out/save.json"
points=$(echo "$save" | sed -n 's/.*"playerPoint":\[\([-0-9,]*\)\].*/\1/p')
scores=$(echo "$save" | sed -n 's/.*"nCorrectAnswers":\[\([-0-9,]*\)\].*/\1/p' | cut -d, -f1-3)
progress=$(echo "$save" | sed -n 's/.*"haveProgress":\[\([a-z,]*\)\].*/\1/p')
timeLimit=$(echo "$save" | sed -n 's/.*"timeLimit":\([a-z]*\).*/\1/p')
# Point ids count from 0: "QuizPointUI (2)" is point 1.
[ "${points%%,*}" = "1" ] || fail "position of the first module: $points, not point 1 ($save)"
[ "$scores" = "3,3,0" ] || fail "first scores of the first module: $scores, not 3,3,0 ($save)"
[ "$progress" = "true,false,false" ] || fail "progress: $progress ($save)"
[ "$timeLimit" = "false" ] || fail "time limit: $timeLimit, not false ($save)"

# Then the module is started again from delete mode: its scores and place go, the settings stay.
(cd "$out" && "$camins" --headless --idle-sleep --size 1280x720 --fixed-dt 0.0166667 --seed 11 \
  --data-dir "$out/data" --content-url "http://127.0.0.1:$port/" \
  --script "$scripts/playthrough-reset.camins") >"$out/reset.log" 2>&1 ||
  { cat "$out/reset.log"; fail "the reset script failed"; }
save=$("$tool" save show "$out/data/data.sav") || fail "no readable save file after the reset"
echo "$save" | grep -q '"playerPoint":\[0,-1,-1\],"nCorrectAnswers":\[0\(,0\)*\],' ||
  fail "the reset left progress: $save"
echo "$save" | grep -q '"haveProgress":\[false,false,false\],"timeLimit":false,' ||
  fail "after the reset: $save"
echo "playthrough_test: ok ($out)"
