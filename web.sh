#!/usr/bin/env bash
# Builds the game for the browser and serves it on this machine.
#
#   ./web.sh               build the site and serve it on http://127.0.0.1:PORT/ (printed)
#   ./web.sh --build-only  build the site and stop
#   ./web.sh --test        build the test bundle (the site with the play scripts under play/) and stop
#
# ESCAPE_WEB_BUILD  build folder (default build-web): the site is in it, site/; the test bundle test-site/
# ESCAPE_WEB_PORT   port to serve on (default 8080)
# ESCAPE_WEB_JOBS   parallel compile jobs (default: the cores, at most 8)
#
# Installs what is missing (Debian packages), builds the web libraries once (scripts/web/deps.sh,
# cached), makes the clips, the cut fonts and the icons with a native build and builds the module with
# Debian's emscripten.
set -euo pipefail
cd "$(dirname "$0")"
mode=serve
case "${1:-}" in
  "") ;;
  --build-only) mode=build ;;
  --test) mode=test ;;
  *) echo "usage: $0 [--build-only | --test]" >&2; exit 2 ;;
esac
build="${ESCAPE_WEB_BUILD:-build-web}"
port="${ESCAPE_WEB_PORT:-8080}"
cores=$(nproc)
jobs="${ESCAPE_WEB_JOBS:-$(( cores < 8 ? cores : 8 ))}"

# The native tools (cmake, ninja, a compiler for the synthesiser and the glyph gatherer), the fonts
# cut for the site and nlohmann-json; emscripten and the libraries come with deps.sh.
scripts/install-deps.sh
# python3 for the packer, cwebp for the first visit's title picture, brotli and gzip for the files
# stored compressed beside the site's own.
missing=()
for tool in python3:python3 cwebp:webp brotli:brotli gzip:gzip; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq "${missing[@]}"
fi
# emcc's JavaScript optimiser needs acorn, which Debian's Node.js packages keep here.
export NODE_PATH=/usr/share/nodejs

prefix=$(scripts/web/deps.sh | tail -n 1)
[ -f "$prefix/lib/libSDL2.a" ] || { echo "web.sh: scripts/web/deps.sh gave no prefix ($prefix)" >&2; exit 1; }

# The clips, the fonts cut to the game's texts, the icons and the first visit's title picture, made
# by a native build on this machine.
native="$build/native"
cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DESCAPE_TESTS=OFF >/dev/null
cmake --build "$native" -j "$jobs" --target sounds fonts web_icons web_poster

emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DESCAPE_TESTS=OFF -DESCAPE_PCH=OFF \
  -DESCAPE_WEB_DEPS="$prefix" -DESCAPE_WEB_CLIPS="$PWD/$native/content/Sounds" \
  -DESCAPE_WEB_FONTS="$PWD/$native/content/Fonts" -DESCAPE_WEB_ICONS="$PWD/$native/web-icons" \
  -DESCAPE_WEB_POSTER="$PWD/$native/web-poster" >/dev/null
cmake --build "$build" -j "$jobs"
site="$build/site"
echo "web.sh: the site is $site/ ($(du -sh "$site" | cut -f1))"

if [ "$mode" = test ]; then
  # The same site with the play scripts (and their data) under play/, as the page's play= reads
  # them, and the script that draws the first visit's title picture.
  rm -rf "$build/test-site"
  cp -r "$site" "$build/test-site"
  cp -r tests/play "$build/test-site/play"
  cp scripts/web/poster.play "$build/test-site/play/web_poster.play"
  echo "web.sh: the test bundle is $build/test-site/"
  exit 0
fi
[ "$mode" = build ] && exit 0

echo "web.sh: serving $site/ at http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
