#!/usr/bin/env bash
# The same screenshots from the headless surface and from both window paths on a virtual display
# (Xvfb), compared: the scripts in bench/window_shots/ take them (the title, a story page, room 1,
# room 1 mid-fade, room 6 with the shine turning at two angles):
#   bench/window_shots.sh [ESCAPE_BINARY] [OUT_DIR]      # WINDOW_SIZE=540x960 for the default window
# Prints, for each screenshot and each window path, the pixels that differ from the headless one and
# by how much at most (0-255 in any channel). The screenshots stay in OUT_DIR (default a temporary
# folder, removed) under headless/, software/ and gpu/.
set -euo pipefail
cd "$(dirname "$0")/.."
escape=$(realpath "${1:-build/escape}")
keep=${2:-}
. bench/window_display.sh
shots=${keep:-$out/shots}

for path in headless software gpu; do
  mode=(--render "$path")
  [ "$path" = headless ] && mode=(--headless)
  for script in bench/window_shots/*.play; do
    scene=()
    [ "$(basename "$script")" = game.play ] && scene=(--scene GameScene)
    rm -f "$out"/prefs.sqlite*
    "$escape" --content "$(dirname "$escape")/content" --lang en --size "$size" "${mode[@]}" --script "$script" \
      --prefs "$out/prefs.sqlite" --shots "$shots/$path" "${scene[@]}" >/dev/null 2>&1 || echo "run failed: $path $script" >&2
  done
done

printf '%-14s %-9s %10s %6s\n' shot path differing peak
for file in "$shots"/headless/*.png; do
  name=$(basename "$file")
  for path in software gpu; do
    ae=$(compare -metric AE "$file" "$shots/$path/$name" null: 2>&1 || true)
    pae=$(compare -metric PAE "$file" "$shots/$path/$name" null: 2>&1 || true)
    peak=$(echo "$pae" | sed -n 's/.*(\(.*\)).*/\1/p' | awk '{printf "%d", $1 * 255 + 0.5}')
    printf '%-14s %-9s %10s %6s\n' "$name" "$path" "$ae" "$peak"
  done
done
