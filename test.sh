#!/usr/bin/env bash
# Builds everything and runs every test: unit tests and the headless play scripts.
# --sanitize builds into build-sanitize with address and undefined-behaviour sanitizers.
# --web builds the web test bundle and plays it in headless Chromium at a phone viewport.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then exec tests/web/run.sh; fi
scripts/install-deps.sh
dir=build flags=()
if [ "${1:-}" = "--sanitize" ]; then dir=build-sanitize flags=(-DESCAPE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug); fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
cmake --build "$dir"
export SDL_AUDIODRIVER=dummy
# Leaks owned by libraries are listed, with their reasons, in the suppressions file.
if [ "$dir" = build-sanitize ]; then
  # Full stacks through the libraries, so an entry can name the library function that leaks.
  export ASAN_OPTIONS="fast_unwind_on_malloc=0"
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
