#!/usr/bin/env bash
# save_check FILE [EARLIER] on the files a kill can leave and on broken ones: exit 0 for a sound save
# (an empty file or one stopped before its table was made included), 1 naming each broken rule or
# each progress flag lost since EARLIER, 2 for a file that is no save or fails SQLite's check.
set -u
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
make() {  # make NAME SQL
  sqlite3 "$dir/$1.sqlite" "$2"
}
: >"$dir/empty.sqlite"
make no_table "PRAGMA journal_mode=WAL;" >/dev/null
make sound "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
  INSERT INTO prefs VALUES ('GetItemRod', 1), ('Item2', 6), ('ItemCount', 1), ('OnClickTeaPot', 1);"
make broken "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
  INSERT INTO prefs VALUES ('GetItemRod', 1), ('ItemCount', 1);"
make lost "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs VALUES ('OnClickTeaPot', 0);"
make other "CREATE TABLE scores(n INTEGER);"
head -c 4096 /dev/urandom >"$dir/noise.sqlite"
fail=0
expect() {  # expect CODE TEXT FILE [EARLIER]
  local want=$1 text=$2
  shift 2
  out=$("$check" "$@" 2>&1)
  rc=$?
  if [ $rc -ne "$want" ] || [[ $out != *"$text"* ]]; then
    echo "FAILED: save_check $*: exit $rc, not $want, or no \"$text\" in: $out"; fail=1
  fi
}
expect 0 "sound (0 keys)" "$dir/empty.sqlite"
expect 0 "sound (0 keys)" "$dir/no_table.sqlite"
expect 0 "sound (4 keys)" "$dir/sound.sqlite"
expect 1 "ItemCount is 1 but 0 slots are filled" "$dir/broken.sqlite"
expect 1 "GetItemRod is set and item 6 has not left, but it is not in the bag" "$dir/broken.sqlite"
expect 0 "no progress lost" "$dir/sound.sqlite" "$dir/empty.sqlite"
expect 1 "OnClickTeaPot was set and is now 0" "$dir/lost.sqlite" "$dir/sound.sqlite"
expect 2 "no prefs table" "$dir/other.sqlite"
expect 2 "noise.sqlite" "$dir/noise.sqlite"
expect 2 "cannot open" "$dir/missing.sqlite"
# A game killed right after its first commit leaves its log without the log's index; a reader that
# may not write beside the file cannot rebuild that index and checks a copy instead.
mkdir "$dir/killed"
python3 -c "
import os, sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute('PRAGMA journal_mode=WAL'); c.execute('PRAGMA wal_autocheckpoint=0')
c.execute('CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)')
c.execute(\"INSERT INTO prefs VALUES ('GameStart', 1)\")
os._exit(0)" "$dir/killed/prefs.sqlite"
rm -f "$dir/killed/prefs.sqlite-shm"
if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null; then
  chmod 755 "$dir" "$dir/killed"; chmod 644 "$dir/killed/"*
  check_as_nobody() { runuser -u nobody -- "$check" "$@"; }
  before=$(ls "$dir/killed")
  out=$(check_as_nobody "$dir/killed/prefs.sqlite" 2>&1); rc=$?
  if [ $rc -ne 0 ] || [[ $out != *"sound (1 keys)"* ]] || [ "$(ls "$dir/killed")" != "$before" ]; then
    echo "FAILED: save_check of a killed game's save in a folder it may not write: exit $rc: $out"; fail=1
  fi
else
  expect 0 "sound (1 keys)" "$dir/killed/prefs.sqlite"
fi
[ $fail -eq 0 ] && echo "passed: save_check tells sound saves, broken rules, lost progress and damaged files apart"
exit $fail
