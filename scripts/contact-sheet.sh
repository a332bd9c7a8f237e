#!/usr/bin/env bash
# Makes docs/contact-sheet-ja.png and docs/contact-sheet-en.png: every screen and popup of the game,
# as the contact-sheet play script shows them, one picture per language; docs/contact-sheet.png:
# those screens and every room, close-up and lock of the whole story, both languages in one picture;
# and the README's docs/screens.png from four of them. Needs a built game (./test.sh) and
# ImageMagick's montage.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v montage >/dev/null || { echo "contact-sheet: ImageMagick's montage is needed (apt-get install imagemagick)" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy
all=()
for lang in ja en; do
  out="build/contact-$lang"
  rm -rf "$out"
  PLAY_ARGS="--lang $lang" tests/run_play.sh build/escape tests/play/contact_sheet/contact_sheet.1.play "$out" >/dev/null
  shots=("$out"/contact_sheet/[0-9]*.png)
  montage "${shots[@]}" -tile 7x -geometry 270x480+6+6 -background '#2b211b' "docs/contact-sheet-$lang.png"
  echo "docs/contact-sheet-$lang.png: ${#shots[@]} screens"
  tests/run_play.sh build/escape "tests/play/whole_story_$lang.1.play" "$out" >/dev/null
  story=("$out/whole_story_$lang"/[0-9]*.png)
  all+=("${shots[@]}" "${story[@]}")
done
# Shrunk one by one first: a single montage of so many full-size screens exceeds ImageMagick's limits.
thumbs=$(mktemp -d)
trap 'rm -rf "$thumbs"' EXIT
i=0
for f in "${all[@]}"; do convert "$f" -resize 135x240 "$thumbs/$(printf %04d $i).png"; i=$((i + 1)); done
montage "$thumbs"/*.png -tile 16x -geometry +3+3 -background '#2b211b' PNG8:docs/contact-sheet.png
echo "docs/contact-sheet.png: ${#all[@]} screens in both languages"
shots=build/contact-ja/contact_sheet
montage "$shots"/01_title.png "$shots"/03_opening1.png "$shots"/12_item.png "$shots"/26_clear.png \
  -tile 4x1 -geometry 270x480+0+0 docs/screens.png
echo "docs/screens.png"
