#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour sanitizers) in build-fuzz and
# runs each for SECONDS (default 60) on its seed corpus in fuzz/corpus/<target>. New inputs found go to
# build-fuzz/corpus/<target>, crashes to build-fuzz/crashes/<target>/. Exits 77 without clang.
# FUZZ_RUNS (default 1) targets run side by side; FUZZ_JOBS (default 6) is the build's job count.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_prefs_store fuzz_settings fuzz_view fuzz_play_script fuzz_anim_clip fuzz_svg fuzz_raster_cache)
if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz: clang is not installed, skipping"
  exit 77
fi
dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DESCAPE_FUZZ=ON -DESCAPE_TESTS=OFF >/dev/null
cmake --build "$dir" -j "${FUZZ_JOBS:-6}" --target "${targets[@]}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# The libraries' own leaks are listed in the sanitizer suppressions, as for ./test.sh --sanitize.
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
# One target's run; its verdict goes to build-fuzz/TARGET.result.
run_one() {
  local t=$1 log="$dir/$1.log"
  mkdir -p "$dir/corpus/$t" "$dir/crashes/$t"
  # SDL2_image has no frame pointers: its leak is only named, and so suppressed, on full stacks.
  [ "$t" = fuzz_svg ] && export ASAN_OPTIONS=fast_unwind_on_malloc=0
  if "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/crashes/$t/" "$dir/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    echo "$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs in ${seconds}s, no crash" >"$dir/$t.result"
  else
    { echo "$t: FAILED (log: $log)"
      grep -E 'ERROR|SUMMARY|Test unit written|runtime error' "$log" | head -20 || true; } >"$dir/$t.result"
  fi
}
# FUZZ_RUNS targets run side by side (default 1: one after another), one core each.
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "${FUZZ_RUNS:-1}" ]; do wait -n || true; done
  run_one "$t" &
done
wait
status=0
for t in "${targets[@]}"; do
  cat "$dir/$t.result"
  grep -q "^$t: FAILED" "$dir/$t.result" && status=1
done
exit $status
