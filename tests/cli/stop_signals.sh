#!/usr/bin/env bash
# SIGTERM and SIGINT end a headless run at the next frame: what was written is saved, a clear line
# says why the run ended, and the exit code is 128 + the signal's number.
set -u
escape=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
{ echo "set ScriptProbe 5"; for _ in $(seq 200); do echo "wait 216000"; done; echo "set ScriptProbe 6"; } > "$dir/long.play"
fail=0
for sig in TERM INT; do
  rm -f "$dir"/prefs.sqlite*
  # A background job starts with SIGINT ignored; the game takes both signals over itself.
  "$escape" --headless --script "$dir/long.play" --prefs "$dir/prefs.sqlite" 2>"$dir/err" &
  pid=$!
  # Signalled once the run is in its long wait: the first line's write is saved by then.
  for _ in $(seq 600); do
    [ "$(sqlite3 "$dir/prefs.sqlite" "SELECT value FROM prefs WHERE key = 'ScriptProbe'" 2>/dev/null)" = 5 ] && break
    sleep 0.1
  done
  kill -s "$sig" "$pid"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "FAILED: SIG$sig did not end the run"; kill -9 "$pid"; fail=1; continue; fi
  wait "$pid"
  rc=$?
  want=$((128 + $(kill -l "$sig")))
  [ $rc -eq $want ] || { echo "FAILED: SIG$sig exited $rc, not $want"; fail=1; }
  grep -Eq "^line [0-9]+: wait 216000: stopped by SIG$sig; saving and ending the run$" "$dir/err" || { echo "FAILED: no clear line:"; cat "$dir/err"; fail=1; }
  stored=$(sqlite3 "$dir/prefs.sqlite" "SELECT value FROM prefs WHERE key = 'ScriptProbe'")
  [ "$stored" = 5 ] || { echo "FAILED: SIG$sig: the save holds ScriptProbe '$stored', not 5"; fail=1; }
done
[ $fail -eq 0 ] && echo "passed: SIGTERM and SIGINT end a headless run with a commit and a clear line"
exit $fail
