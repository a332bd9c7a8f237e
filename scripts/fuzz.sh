#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour sanitizers) in build-fuzz and
# runs each for SECONDS (default 60) on its seed corpus in fuzz/corpus/<target>. New inputs found go to
# build-fuzz/corpus/<target>, crashes to build-fuzz/crashes/<target>/. Exits 77 without clang.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_prefs_store fuzz_settings fuzz_view fuzz_play_script)
if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz: clang is not installed, skipping"
  exit 77
fi
dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DESCAPE_FUZZ=ON -DESCAPE_TESTS=OFF >/dev/null
cmake --build "$dir" -j "${FUZZ_JOBS:-6}" --target "${targets[@]}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
status=0
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$dir/crashes/$t"
  log="$dir/$t.log"
  if "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/crashes/$t/" "$dir/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    echo "$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs in ${seconds}s, no crash"
  else
    status=1
    echo "$t: FAILED (log: $log)"
    grep -E 'ERROR|SUMMARY|Test unit written|runtime error' "$log" | head -20 || true
  fi
done
exit $status
