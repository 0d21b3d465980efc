#!/bin/sh
# Plays the main menu's scripts through the real program in a fresh data folder, and reads the save
# file between them: opening a module records progress, resetting it in delete mode clears it.
# Usage: menu_test.sh CAMINS CAMINS_TOOL SCRIPT_DIR
set -eu
camins=$1
tool=$2
scripts=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

play() {
  "$camins" --headless --idle-sleep --size 1280x720 --data-dir "$data" --script "$scripts/$1" >"$data/$1.log" 2>&1 ||
    { cat "$data/$1.log"; echo "menu_test: $1 failed" >&2; exit 1; }
}
progress() { "$tool" save show "$data/data.sav" | sed -n 's/.*"haveProgress":\[\([a-z,]*\)\].*/\1/p'; }

play menu-open-module.camins
[ "$(progress)" = "true,false,false" ] || { echo "menu_test: after the map: $(progress)" >&2; exit 1; }
play menu-reset-module.camins
[ "$(progress)" = "false,false,false" ] || { echo "menu_test: after the reset: $(progress)" >&2; exit 1; }
echo "menu_test: ok"
