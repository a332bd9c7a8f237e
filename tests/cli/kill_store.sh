#!/usr/bin/env bash
# SIGKILL at random moments of a run that saves every frame: the save file always passes SQLite's
# integrity check, is never taken for damaged, keeps what the last commits wrote, and a restart on it
# plays on.
set -u
escape=$1
kills=${2:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Run k counts KillProbe up from k * 1000000, so the store tells which run saved last.
long_play() {
  { echo "settle"; seq $(($1 * 1000000 + 1)) $(($1 * 1000000 + 200000)) | awk '{ print "set KillProbe " $1; print "wait 1" }'; } \
    > "$dir/long.play"
}
printf 'settle\nexpect scene GameScene\nwait 5\n' > "$dir/restart.play"
store() {  # prints KillProbe, or "integrity: ..." when the check fails
  python3 - "$dir/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
check = db.execute("PRAGMA integrity_check").fetchall()
if check != [("ok",)]:
    print("integrity:", check); sys.exit(0)
# Killed before the store made its table: nothing saved yet, which the next start takes as new.
if not db.execute("SELECT 1 FROM sqlite_master WHERE name = 'prefs'").fetchone():
    print(0); sys.exit(0)
row = db.execute("SELECT value FROM prefs WHERE key = 'KillProbe'").fetchone()
print(row[0] if row else 0)
PY
}
fail=0 most=0
for k in $(seq 1 "$kills"); do
  long_play "$k"
  "$escape" --headless --scene GameScene --lang ja --script "$dir/long.play" --prefs "$dir/prefs.sqlite" 2>>"$dir/err" &
  pid=$!
  # The first kill may land before anything is saved; the others wait for their run's first save
  # (however slow the machine), then land at a random moment of the saving.
  if [ "$k" -gt 1 ]; then
    saved=0
    for _ in $(seq 1 300); do
      [ "$(store)" -gt $((k * 1000000)) ] 2>/dev/null && { saved=1; break; }
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    [ $saved -eq 1 ] || { kill -KILL "$pid" 2>/dev/null; echo "FAILED: run $k saved nothing within 30 s"; fail=1; break; }
  fi
  sleep "0.$((RANDOM % 9 + 1))$((RANDOM % 10))"
  kill -KILL "$pid" 2>/dev/null || { wait "$pid"; echo "FAILED: run $k ended before the kill"; tail -3 "$dir/err"; fail=1; break; }
  wait "$pid" 2>/dev/null
  # The check runs on the files as the kill left them (log included), as the next start finds them.
  probe=$(store)
  case $probe in
    integrity:*) echo "FAILED: kill $k left a damaged store: $probe"; fail=1; break ;;
  esac
  "$escape" --headless --scene GameScene --lang ja --script "$dir/restart.play" --prefs "$dir/prefs.sqlite" 2>>"$dir/err" \
    || { echo "FAILED: the restart after kill $k did not run"; tail -5 "$dir/err"; fail=1; break; }
  after=$(store)
  [ "$after" = "$probe" ] || { echo "FAILED: the restart after kill $k changed KillProbe $probe to $after"; fail=1; }
  if ls "$dir"/prefs.sqlite.damaged-* >/dev/null 2>&1; then echo "FAILED: kill $k: the store was taken for damaged"; fail=1; break; fi
  echo "kill $k: KillProbe $probe"
  [ "$probe" -gt "$most" ] && most=$probe
done
[ "$most" -gt 0 ] || { echo "FAILED: no run got as far as saving"; fail=1; }
[ $fail -eq 0 ] && echo "passed: $kills kills with SIGKILL, each store intact and each restart ran"
exit $fail
