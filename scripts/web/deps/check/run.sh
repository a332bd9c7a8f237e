#!/usr/bin/env bash
# Links a test program against every library of a web prefix by path and runs it under Node.js.
#   run.sh PREFIX                    smoke.cpp: uses each library, prints OK when all work
#   run.sh PREFIX --bench SVG...     bench.cpp: times the library work the game does in the page
set -euo pipefail
prefix="$1"; shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$prefix/prefix.env" ] || { echo "check: no prefix.env in $prefix" >&2; exit 1; }
[ -f "$font" ] || { echo "check: missing $font (Debian package fonts-dejavu-core)" >&2; exit 1; }
# shellcheck source=/dev/null
. "$prefix/prefix.env"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

files=(--preload-file "$font@/font.ttf")
if [ "${1:-}" = --bench ]; then
  shift
  program=bench
  args=(/font.ttf)
  for svg in "$@"; do
    files+=(--preload-file "$svg@/svg/$(basename "$svg")")
    args+=("/svg/$(basename "$svg")")
  done
else
  program=smoke
  files+=(--preload-file "$here/tone.ogg@/tone.ogg")
  args=(/font.ttf /tone.ogg)
fi

includes=()
for d in $INCLUDE_DIRS; do includes+=("-I$d"); done
# shellcheck disable=SC2086 # LIBS and LINK_FLAGS are word lists
em++ -std=c++17 -O2 -Wall -Werror "${includes[@]}" "$here/$program.cpp" $LIBS $LINK_FLAGS \
  -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 \
  --pre-js "$here/fake-audio.js" "${files[@]}" -o "$tmp/$program.js"
echo "check: $program linked: $(stat -c %s "$tmp/$program.wasm") bytes of wasm"
out="$(cd "$tmp" && node --no-experimental-fetch "$program.js" "${args[@]}" 2>&1)" || { echo "$out"; exit 1; }
echo "$out"
[ "$program" = bench ] || [ "$(tail -n 1 <<<"$out")" = OK ]
