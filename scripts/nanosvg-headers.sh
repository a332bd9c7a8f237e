#!/usr/bin/env bash
# The SVG parser and rasteriser headers (nanosvg.h, nanosvgrast.h) that SDL2_image draws pictures
# with, taken from Debian's source package of the SDL2_image installed here, so that pictures the
# game rasterises itself in bands are the same as SDL2_image's. Unpacked once into a cache folder
# keyed by the package version; prints that folder as the last line of stdout.
#
# ESCAPE_NANOSVG_CACHE  cache folder (default ~/.cache/escape-studio/nanosvg)
set -euo pipefail

die() { echo "nanosvg-headers: $*" >&2; exit 1; }

# The installed library's version; where there is none (a machine building only the web page), the
# source package apt-get would fetch, as scripts/web/deps.sh does.
version=$(dpkg-query -W -f='${source:Version}' libsdl2-image-dev 2>/dev/null) ||
  version=$(apt-cache showsrc libsdl2-image 2>/dev/null | sed -n 's/^Version: //p' | head -1)
[ -n "$version" ] || die "no version of libsdl2-image known to dpkg or apt (scripts/install-deps.sh)"
cache="$(realpath -m "${ESCAPE_NANOSVG_CACHE:-$HOME/.cache/escape-studio/nanosvg}")"
out="$cache/$version"
if [ -f "$out/nanosvg.h" ] && [ -f "$out/nanosvgrast.h" ]; then
  echo "$out"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
work=$(mktemp -d "$cache/.work.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The web libraries' downloads hold the same package when they were built here.
dsc="${ESCAPE_WEB_DEPS_CACHE:-$HOME/.cache/escape-studio/web-deps}/downloads/libsdl2-image_${version#*:}.dsc"
if [ ! -f "$dsc" ]; then
  fetch() { (cd "$work" && apt-get source --download-only "libsdl2-image=$version") >"$work/fetch.log" 2>&1; }
  "$(dirname "$0")/deb-src.sh" || die "apt-get source needs deb-src entries, and none could be added"
  # Lists from before the deb-src entries know no source packages: update them once and try again.
  if ! fetch; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get update -qq >&2 || true
    fetch || die "apt-get source libsdl2-image=$version failed: $(tail -3 "$work/fetch.log")"
  fi
  dsc="$work/libsdl2-image_${version#*:}.dsc"
fi
dpkg-source -x "$dsc" "$work/src" >"$work/unpack.log" 2>&1 || die "unpacking $dsc failed: $(tail -3 "$work/unpack.log")"
mkdir -p "$work/out"
for h in nanosvg.h nanosvgrast.h; do
  f=$(find "$work/src" -name "$h" -print -quit)
  [ -n "$f" ] || die "$h is not in $dsc"
  cp "$f" "$work/out/$h"
done
rm -rf "$out"
mv "$work/out" "$out"
echo "$out"
