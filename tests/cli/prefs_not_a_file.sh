#!/usr/bin/env bash
# --prefs naming a folder or a link to nothing is a usage error: exit 2 with a message, nothing touched.
set -u
escape=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/folder/inside"
ln -s "$dir/nowhere" "$dir/dangling"
before=$(cd "$dir" && find . | sort)
for prefs in "$dir/folder" "$dir/dangling"; do
  err=$("$escape" --headless --prefs "$prefs" 2>&1 >/dev/null)
  rc=$?
  if [ $rc -ne 2 ]; then echo "FAILED: --prefs $prefs exited $rc, not 2"; exit 1; fi
  case "$err" in *"--prefs"*"$prefs"*) ;; *) echo "FAILED: no clear message for $prefs: $err"; exit 1 ;; esac
done
after=$(cd "$dir" && find . | sort)
if [ "$before" != "$after" ]; then echo "FAILED: files changed:"; diff <(echo "$before") <(echo "$after"); exit 1; fi
echo "passed: --prefs folder and dangling link are usage errors"
