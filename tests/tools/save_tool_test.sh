#!/bin/sh
# camins-tool save show / save write end to end: every reference file shows as its JSON, that JSON
# written and shown again is the same line, and bad input ends with status 1 and a message.
# Usage: save_tool_test.sh CAMINS_TOOL FIXTURES_NRBF_DIR
set -eu
tool=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for name in fresh2 played3 nulls; do
  expected=$(cat "$fixtures/$name.json")
  [ "$("$tool" save show "$fixtures/$name.sav")" = "$expected" ] || fail "save show $name.sav"
  "$tool" save write "$fixtures/$name.json" "$work/$name.sav" || fail "save write $name.json"
  [ "$("$tool" save show "$work/$name.sav")" = "$expected" ] || fail "written $name.sav"
done

printf 'not a save file' > "$work/junk.sav"
for bad in "$work/junk.sav" "$work/absent.sav"; do
  status=0
  "$tool" save show "$bad" > "$work/out" 2> "$work/err" || status=$?
  [ "$status" = 1 ] || fail "save show $bad gave status $status"
  grep -q "cannot read save file $bad: " "$work/err" || fail "no message for $bad"
  [ ! -s "$work/out" ] || fail "output for $bad"
done

printf '{"playerPoint":[1]}' > "$work/short.json"
status=0
"$tool" save write "$work/short.json" "$work/short.sav" 2> "$work/err" || status=$?
[ "$status" = 1 ] || fail "save write of an incomplete record gave status $status"
grep -q "member 'nCorrectAnswers' is missing" "$work/err" || fail "no message for short.json"
[ ! -e "$work/short.sav" ] || fail "a save file was written from an incomplete record"

status=0
"$tool" save show > /dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "save show without FILE gave status $status"
echo "save tool: ok"
