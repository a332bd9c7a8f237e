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
[ $fail -eq 0 ] && echo "passed: save_check tells sound saves, broken rules, lost progress and damaged files apart"
exit $fail
