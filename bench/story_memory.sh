#!/usr/bin/env bash
# Peak resident memory and the longest frames over the whole story, every frame drawn as in the
# window, with an empty picture cache and then with the cache the first run left:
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
    cat "$out"/frames-* | awk '
      { if ($3 > worst) { worst = $3; where = $2 } if ($3 > 16.7) slow++; frames++
        if ($4 > img) img = $4; if ($5 > txt) txt = $5 }
      END { printf ", %d frames, longest %.1f ms (%s), %d over 16.7 ms, caches up to %.0f MB pictures %.0f MB text",
            frames, worst, where, slow, img / 1048576, txt / 1048576 }'
  fi
  echo
}

play "$escape" "screenshots only"
if [ -n "${ESCAPE_BENCH_BEFORE:-}" ]; then play "$(realpath "$ESCAPE_BENCH_BEFORE")" "screenshots only, before"; fi
rm -rf "$out/cache"
play "$escape" "drawn every frame, first start" draw
play "$escape" "drawn every frame, later start" draw
