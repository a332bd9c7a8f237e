#!/usr/bin/env bash
# Two runs of a play script at once, each with its own picture cache and its heap filled with other
# bytes: every screenshot is the same byte for byte, whichever thread made each picture and
# whatever the memory it was made in held before.
set -u
escape=$1 script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
runner="$(dirname "$0")/../run_play.sh"
pids=()
for run in 1 2; do
  env -u ESCAPE_CACHE_DIR MALLOC_PERTURB_=$((run * 85)) "$runner" "$escape" "$script" "$dir/run$run" \
    > "$dir/run$run.log" 2>&1 &
  pids+=($!)
done
fail=0
for run in 1 2; do
  wait "${pids[$((run - 1))]}" || { echo "FAILED: run $run of $script"; tail -5 "$dir/run$run.log"; fail=1; }
done
[ $fail -eq 0 ] || exit 1
shots=$(cd "$dir/run1" && find . -name '*.png' | sort)
[ -n "$shots" ] || { echo "FAILED: $script wrote no screenshot"; exit 1; }
[ "$shots" = "$(cd "$dir/run2" && find . -name '*.png' | sort)" ] || { echo "FAILED: the runs wrote other screenshots"; exit 1; }
for shot in $shots; do
  cmp -s "$dir/run1/$shot" "$dir/run2/$shot" || { echo "FAILED: $shot differs between the runs"; fail=1; }
done
[ $fail -eq 0 ] && echo "passed: $(echo "$shots" | wc -l) screenshots the same in both runs"
exit $fail
