#!/usr/bin/env bash
# Peak resident memory and the slowest frames over the whole story, every frame drawn as in the
# window, with an empty picture cache and then with the cache the first run left. A frame's time is
# its update and drawing, as in the window; the script's commands between frames (screenshots) are
# shown beside it, not counted in it:
#   bench/story_memory.sh [ESCAPE_BINARY] [ja|en]
# ESCAPE_BENCH_BEFORE=/path/to/escape adds an older build's peak memory on this build's content (it
# draws only for the scripts' screenshots, so this build's run without drawing every frame comes
# first).
set -euo pipefail
cd "$(dirname "$0")/.."
escape=$(realpath "${1:-build/escape}")
lang=${2:-ja}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy ESCAPE_CACHE_DIR="$out/cache"

# play BINARY LABEL [draw]: every part on one save file, as the play-script runner does.
play() {
  local binary=$1 label=$2 draw=${3:-} peak=0 n=0
  local content=(--content "$(dirname "$escape")/content")
  rm -f "$out"/prefs.sqlite* "$out"/frames-*
  for part in tests/play/whole_story_"$lang".*.play; do
    n=$((n + 1))
    args=$(sed -n 's/^#! args: //p' "$part" | head -n 1)
    case " $args " in *" --lang "*) ;; *) args="$args --lang ja" ;; esac
    # shellcheck disable=SC2086
    if [ -n "$draw" ]; then
      ESCAPE_DRAW_EVERY_FRAME=1 ESCAPE_FRAME_TIMES="$out/frames-$n" /usr/bin/time -f %M -o "$out/rss" \
        "$binary" "${content[@]}" --headless --script "$part" --prefs "$out/prefs.sqlite" --shots "$out" $args 2>/dev/null
    else
      /usr/bin/time -f %M -o "$out/rss" \
        "$binary" "${content[@]}" --headless --script "$part" --prefs "$out/prefs.sqlite" --shots "$out" $args 2>/dev/null
    fi
    rss=$(tail -n 1 "$out/rss")
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  printf '%-34s peak RSS %6.1f MB' "$label" "$(echo "$peak / 1024" | bc -l)"
  if [ -n "$draw" ]; then
    # Fields: part frame view update draw script picture-bytes text-bytes peak-rss (see ESCAPE_FRAME_TIMES).
    for f in "$out"/frames-*; do sed "s|^|${f##*-} |" "$f"; done > "$out/frames"
    if [ "$(awk 'NR == 1 { print NF }' "$out/frames")" != 9 ]; then
      echo " (this build logs its frames in another form: only its peak is shown)"
      return
    fi
    awk '
      { work = $4 + $5; if (work > 16.7) slow++; frames++
        if ($7 > img) img = $7; if ($8 > txt) txt = $8; if ($1 != part) { part = $1; high = 0 }  # each part is a process of its own
        if ($9 > high) { high = $9; if (high > rss) { rss = high; at = $3 " (part " $1 ", frame " $2 ")" } } }
      END { printf ", %d frames, %d over 16.7 ms by update+draw, caches up to %.0f MB pictures %.0f MB text\n",
            frames, slow, img / 1048576, txt / 1048576
            printf "  peak RSS %.1f MB reached in %s or the script before it\n", rss / 1048576, at }' "$out/frames"
    echo "  slowest frames by update+draw (ms: update draw, then the script's own time before the frame):"
    awk '{ printf "%.1f %.1f %.1f %.1f %s part %s frame %s\n", $4 + $5, $4, $5, $6, $3, $1, $2 }' "$out/frames" |
      sort -rn | awk 'NR <= 5 { printf "    %6.1f = %5.1f + %5.1f  script %6.1f  %s (%s %s, %s %s)\n", $1, $2, $3, $4, $5, $6, $7, $8, $9 }'
  else
    echo
  fi
}

play "$escape" "screenshots only"
if [ -n "${ESCAPE_BENCH_BEFORE:-}" ]; then play "$(realpath "$ESCAPE_BENCH_BEFORE")" "screenshots only, before"; fi
rm -rf "$out/cache"
play "$escape" "drawn every frame, first start" draw
play "$escape" "drawn every frame, later start" draw
