#!/usr/bin/env bash
# Builds everything and runs every test: unit tests and the headless play scripts.
# --sanitize builds into build-sanitize with address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
dir=build flags=()
if [ "${1:-}" = "--sanitize" ]; then dir=build-sanitize flags=(-DESCAPE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug); fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
cmake --build "$dir"
export SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
