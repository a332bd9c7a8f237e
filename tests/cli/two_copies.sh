#!/usr/bin/env bash
# Two copies of the game on one save: the second says that the game is already running on it,
# plays on and never writes to the save; the save stays sound; and a first copy killed with
# SIGKILL does not lock the next start out.
set -u
escape=$1 save_check=$2
dir=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill -9 "$first" 2>/dev/null; rm -rf "$dir"' EXIT
save="$dir/prefs.sqlite"
probe() { sqlite3 "$save" "SELECT value FROM prefs WHERE key = 'ScriptProbe'" 2>/dev/null; }
digest() { sha256sum "$save" "$save-wal" 2>/dev/null; }
{ echo "set ScriptProbe 5"; for _ in $(seq 200); do echo "wait 216000"; done; } > "$dir/hold.play"
# The second copy plays for real: the opening of the whole story, up to the bag's second item,
# none of which it may save.
story=$(dirname "$0")/../play/whole_story_ja.1.play
{ echo "expect int ScriptProbe 5"; echo "set ScriptProbe 9"; echo "settle"; echo "screenshot notice.png"
  sed -n '5,60p' "$story" | grep -v '^screenshot'; echo "expect slot 1 2"; echo "expect int ScriptProbe 9"; } > "$dir/second.play"
printf 'expect int ScriptProbe 5\nset ScriptProbe 7\nwait 5\n' > "$dir/third.play"
fail=0

"$escape" --headless --script "$dir/hold.play" --prefs "$save" 2>"$dir/first.err" &
first=$!
for _ in $(seq 600); do [ "$(probe)" = 5 ] && break; sleep 0.1; done
[ "$(probe)" = 5 ] || { echo "FAILED: the first copy did not save"; cat "$dir/first.err"; exit 1; }
before=$(digest)

"$escape" --headless --lang ja --script "$dir/second.play" --prefs "$save" --shots "${TWO_COPIES_SHOTS:-$dir}" 2>"$dir/second.err"
rc=$?
[ $rc -eq 0 ] || { echo "FAILED: the second copy exited $rc"; cat "$dir/second.err"; fail=1; }
grep -q "The game is already running on this save ($save)" "$dir/second.err" ||
  { echo "FAILED: the second copy did not say that the game is already running:"; cat "$dir/second.err"; fail=1; }
[ "$(digest)" = "$before" ] || { echo "FAILED: the second copy changed the save"; fail=1; }
[ "$(probe)" = 5 ] || { echo "FAILED: the save holds ScriptProbe $(probe), not the first copy's 5"; fail=1; }

kill -9 "$first"
wait "$first" 2>/dev/null
first=
"$save_check" "$save" > "$dir/check.out" 2>&1 || { echo "FAILED: the save is not sound:"; cat "$dir/check.out"; fail=1; }

"$escape" --headless --script "$dir/third.play" --prefs "$save" 2>"$dir/third.err"
rc=$?
[ $rc -eq 0 ] || { echo "FAILED: the start after the kill exited $rc"; cat "$dir/third.err"; fail=1; }
if grep -q "already running" "$dir/third.err"; then echo "FAILED: the killed copy still holds the save"; fail=1; fi
[ "$(probe)" = 7 ] || { echo "FAILED: the start after the kill did not save (ScriptProbe $(probe))"; fail=1; }
[ $fail -eq 0 ] && echo "passed: a second copy plays read-only, the save stays sound, a killed copy holds nothing"
exit $fail
