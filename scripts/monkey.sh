#!/usr/bin/env bash
# The long random-tap campaign: builds the tests with the address and undefined-behaviour sanitizers
# in build-sanitize (at most 4 build jobs, MONKEY_BUILD_JOBS to change) and runs the monkey for TAPS
# taps in all, split over PROCESSES processes with the seeds SEED, SEED+1, ... Each process logs to
# build-sanitize/monkey-SEED.log; a failure there names the episode and the command that replays it.
#   scripts/monkey.sh [taps=1000000] [seed=1] [processes=1]
set -euo pipefail
cd "$(dirname "$0")/.."
taps=${1:-1000000}
seed=${2:-1}
procs=${3:-1}
dir=build-sanitize
cmake -S . -B "$dir" -G Ninja -DESCAPE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$dir" -j "${MONKEY_BUILD_JOBS:-4}" --target escape_tests
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
pids=() logs=()
for ((i = 0; i < procs; i++)); do
  log="$dir/monkey-$((seed + i)).log"
  logs+=("$log")
  MONKEY_TAPS=$((taps / procs)) MONKEY_SEED=$((seed + i)) "$dir/tests/escape_tests" \
    --gtest_filter=Monkey.RandomTapsFromEverySavedStateAlongTheStory >"$log" 2>&1 &
  pids+=($!)
done
status=0
for ((i = 0; i < procs; i++)); do
  if wait "${pids[$i]}"; then
    grep -E '^monkey: [0-9]+ taps, [0-9]+ frames' "${logs[$i]}"
  else
    status=1
    echo "monkey seed $((seed + i)): FAILED (log: ${logs[$i]})"
    grep -E -A14 'Failure|ERROR: AddressSanitizer|runtime error' "${logs[$i]}" | head -40 || true
  fi
done
exit $status
