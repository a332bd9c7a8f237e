#!/usr/bin/env bash
# Makes docs/contact-sheet-ja.png and docs/contact-sheet-en.png: every screen and popup of the game,
# as the contact-sheet play script shows them, one picture per language; and the README's
# docs/screens.png from four of them. Needs a built game (./test.sh) and ImageMagick's montage.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v montage >/dev/null || { echo "contact-sheet: ImageMagick's montage is needed (apt-get install imagemagick)" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy
for lang in ja en; do
  out="build/contact-$lang"
  rm -rf "$out"
  PLAY_ARGS="--lang $lang" tests/run_play.sh build/escape tests/play/contact_sheet/contact_sheet.1.play "$out" >/dev/null
  shots=("$out"/contact_sheet/[0-9]*.png)
  montage "${shots[@]}" -tile 7x -geometry 270x480+6+6 -background '#2b211b' "docs/contact-sheet-$lang.png"
  echo "docs/contact-sheet-$lang.png: ${#shots[@]} screens"
done
shots=build/contact-ja/contact_sheet
montage "$shots"/01_title.png "$shots"/03_opening1.png "$shots"/12_item.png "$shots"/26_clear.png \
  -tile 4x1 -geometry 270x480+0+0 docs/screens.png
echo "docs/screens.png"
