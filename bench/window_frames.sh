#!/usr/bin/env bash
# Frame times of the real window on a virtual display (Xvfb) at 1080x1920 (WINDOW_SIZE=540x960 for
# the default window): the title to the story,
# the story to the game, and room changes with their fades, a close-up and room 6's turning shine,
# each played by its script in bench/window/ (a scripted window steps 1/60 s and draws every
# frame, 60 a second). Three runs each with an empty picture cache and then warm; frames of all
# three together, each run's first 5 frames left out (start-up: the boot scene and the first
# scene being built, measured by the FirstTitleFrame benchmark):
#   bench/window_frames.sh [ESCAPE_BINARY] [--render software|gpu]
# Columns: median and longest work a frame (step + drawing + present), frames over 16.7 ms, the
# present alone (median), the process's CPU time a frame over all threads (median).
set -euo pipefail
cd "$(dirname "$0")/.."
escape=$(realpath "${1:-build/escape}")
shift || true
extra=("$@")  # passed on to the game
. bench/window_display.sh

run() {  # run SCRIPT LOG
  local scene=()
  [ "$(basename "$1")" = rooms.play ] && scene=(--scene GameScene)
  rm -f "$out"/prefs.sqlite*
  ESCAPE_FRAME_TIMES="$2" "$escape" --content "$(dirname "$escape")/content" --lang en --size "$size" \
    --script "$1" --prefs "$out/prefs.sqlite" "${scene[@]}" ${extra[@]+"${extra[@]}"} >/dev/null 2>&1
}

printf '%-16s %-6s %8s %8s %10s %9s %8s\n' part cache median max over16.7 present cpu
for script in bench/window/*.play; do
  for cache in empty warm; do
    : > "$out/all"
    for n in 1 2 3; do
      [ $cache = empty ] && rm -rf "$out/cache"
      [ $cache = warm ] && [ ! -d "$out/cache" ] && run "$script" /dev/null
      run "$script" "$out/log" || echo "run failed: $script" >&2
      tail -n +6 "$out/log" >> "$out/all"
    done
    # Fields: frame view update draw script picture-bytes text-bytes peak-rss present cpu.
    awk -v part="$(basename "$script" .play)" -v cache=$cache '
      { work[NR] = $3 + $4; present[NR] = $9; cpu[NR] = $10; if ($3 + $4 > 16.7) over++; if ($3 + $4 > max) { max = $3 + $4; at = $2 " frame " $1 } }
      function median(a, n,   i, j, t) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
                                          return a[int((n + 1) / 2)] }
      END { printf "%-16s %-6s %8.1f %8.1f %6d/%-4d %8.2f %8.1f  longest in %s\n", part, cache, median(work, NR), max, over, NR, median(present, NR), median(cpu, NR), at }' "$out/all"
  done
done
