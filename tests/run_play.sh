#!/usr/bin/env bash
# Runs one play script (and its restart parts NAME.2.play, NAME.3.play … on the same save file).
# Scripts may start with "#! args: --lang en --scene GameScene" to pass options.
set -u
escape=$(realpath "$1") script=$(realpath "$2") out=$(realpath -m "$3")
# Paths inside scripts' options (such as --settings) are relative to the repository.
cd "$(dirname "$0")/.." || exit 2
base=${script%.play}; base=${base%.1}
name=$(basename "$base")
mkdir -p "$out/$name"
prefs="$out/$name/prefs.sqlite"
# Rasterised pictures are shared by the scripts of one run, never kept in the user's cache folder.
export ESCAPE_CACHE_DIR="${ESCAPE_CACHE_DIR:-$out/picture-cache}"
rm -f "$prefs" "$prefs"-wal "$prefs"-shm
parts=("$script")
for n in 2 3 4 5 6 7 8 9; do [ -f "$base.$n.play" ] && parts+=("$base.$n.play"); done
for part in "${parts[@]}"; do
  args=$(sed -n 's/^#! args: //p' "$part" | head -n 1)
  # PLAY_ARGS adds options to every part (the contact sheet runs once per language).
  args="$args ${PLAY_ARGS:-}"
  # Scripts are written for Japanese unless they say otherwise, whatever this machine's locale.
  case " $args " in *" --lang "*) ;; *) args="$args --lang ja" ;; esac
  # shellcheck disable=SC2086
  log="$out/$name/$(basename "$part").log"
  "$escape" --headless --script "$part" --prefs "$prefs" --shots "$out/$name" $args 2> >(tee "$log" >&2)
  rc=$?
  wait
  if [ $rc -ne 0 ]; then echo "FAILED: $part (exit $rc)"; exit $rc; fi
  # A controller looked up a name it does not declare: the content checker cannot vouch for it.
  if grep -q "undeclared name:" "$log"; then echo "FAILED: $part"; grep "undeclared name:" "$log"; exit 1; fi
  echo "passed: $part"
done
