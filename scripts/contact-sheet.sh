#!/usr/bin/env bash
# Plays the whole story headless in Japanese and in English and lays every screenshot the two
# runs take side by side in one picture, docs/contact-sheet.png (needs ImageMagick's montage).
# Usage: scripts/contact-sheet.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy
for lang in ja en; do
  tests/run_play.sh "$build/escape" "tests/play/story_$lang.1.play" "$out" >/dev/null
done
# Screenshots are numbered in the order the story reaches them: the Japanese run, then the English.
mapfile -t ja < <(ls "$out/story_ja"/*.png | sort)
mapfile -t en < <(ls "$out/story_en"/*.png | sort)
montage -background '#4a3426' -geometry 180x320+3+3 -tile 16x "${ja[@]}" "${en[@]}" docs/contact-sheet.png
echo "docs/contact-sheet.png: ${#ja[@]} Japanese and ${#en[@]} English screens"
