#!/usr/bin/env bash
# A script line that is not a command, or a wait that is not a sensible number, is a usage error:
# exit 2 naming the line, before any line runs; a room change before the game screen is there fails
# its line (exit 1).
set -u
escape=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
for bad in "wait -5" "wait 4294967297" "wait-seconds nan" "wait-seconds inf" "wait-seconds -1" \
           "wait-seconds 1e30" "tapp ButtonStart"; do
  printf 'set ScriptProbe 7\n%s\nexpect scene TitleScene\n' "$bad" > "$dir/bad.play"
  out=$("$escape" --headless --script "$dir/bad.play" --prefs "$dir/prefs.sqlite" 2>&1)
  rc=$?
  if [ $rc -ne 2 ]; then echo "FAILED: '$bad' exited $rc, not 2"; fail=1; continue; fi
  case "$out" in *"line 2: $bad: "*) ;; *) echo "FAILED: '$bad' not named: $out"; fail=1 ;; esac
  stored=$(sqlite3 "$dir/prefs.sqlite" "SELECT value FROM prefs WHERE key = 'ScriptProbe'" 2>/dev/null)
  if [ "$stored" = 7 ]; then echo "FAILED: '$bad' ran the script's first line"; fail=1; fi
  rm -f "$dir"/prefs.sqlite*
done
# A room change before the game screen has set itself up is a failing line, not a crash.
for scene in "" "--scene GameScene" "--scene MangaScene"; do
  printf 'room 3\nexpect room 3\n' > "$dir/room.play"
  # shellcheck disable=SC2086
  out=$("$escape" --headless --script "$dir/room.play" --prefs "$dir/prefs.sqlite" $scene 2>&1)
  rc=$?
  if [ $rc -ne 1 ]; then echo "FAILED: 'room 3' first [$scene] exited $rc, not 1"; fail=1; fi
  case "$out" in *"line 1: room 3: the game screen / "*) ;; *) echo "FAILED: 'room 3' [$scene] not named: $out"; fail=1 ;; esac
  rm -f "$dir"/prefs.sqlite*
done
printf 'settle\nroom 3\nsettle\nexpect room 3\n' > "$dir/room.play"
"$escape" --headless --script "$dir/room.play" --prefs "$dir/prefs.sqlite" --scene GameScene 2>"$dir/err" ||
  { echo "FAILED: 'room 3' after the game screen settled:"; cat "$dir/err"; fail=1; }
[ $fail -eq 0 ] && echo "passed: script usage errors exit 2 naming the line"
exit $fail
