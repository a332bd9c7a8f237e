#!/usr/bin/env bash
# Links the test program against every library of a web prefix by path and runs it under Node.js;
# it prints OK when each library works. Usage: run.sh PREFIX
set -euo pipefail
prefix="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$prefix/prefix.env" ] || { echo "check: no prefix.env in $prefix" >&2; exit 1; }
[ -f "$font" ] || { echo "check: missing $font (Debian package fonts-dejavu-core)" >&2; exit 1; }
# shellcheck source=/dev/null
. "$prefix/prefix.env"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

includes=()
for d in $INCLUDE_DIRS; do includes+=("-I$d"); done
# shellcheck disable=SC2086 # LIBS and LINK_FLAGS are word lists
em++ -std=c++17 -O2 -Wall -Werror "${includes[@]}" "$here/smoke.cpp" $LIBS $LINK_FLAGS \
  -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 \
  --pre-js "$here/fake-audio.js" \
  --preload-file "$font@/font.ttf" --preload-file "$here/tone.ogg@/tone.ogg" \
  -o "$tmp/smoke.js"
echo "check: test program linked: $(stat -c %s "$tmp/smoke.wasm") bytes of wasm"
out="$(cd "$tmp" && node --no-experimental-fetch smoke.js /font.ttf /tone.ogg 2>&1)" || { echo "$out"; exit 1; }
echo "$out"
[ "$(tail -n 1 <<<"$out")" = OK ]
