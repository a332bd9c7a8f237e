#!/usr/bin/env bash
# Makes sure apt-get source can fetch Debian's source packages: where no deb-src entry is enabled,
# adds entries mirroring the deb ones and updates the package lists (through sudo when not root).
# Quiet when they are there already; what it does goes to stderr.
set -euo pipefail
say() { echo "deb-src: $*" >&2; }

for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && grep -qE '^[[:space:]]*deb-src[[:space:]]' "$f" && exit 0
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -qiE '^Types:.*\bdeb-src\b' "$f" && exit 0
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  say "adding deb-src entries: /etc/apt/sources.list.d/escape-deb-src.sources"
  sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    $sudo tee /etc/apt/sources.list.d/escape-deb-src.sources >/dev/null
elif [ -f /etc/apt/sources.list ] && grep -qE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list; then
  say "adding deb-src entries: /etc/apt/sources.list.d/escape-deb-src.list"
  sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list |
    $sudo tee /etc/apt/sources.list.d/escape-deb-src.list >/dev/null
else
  say "no Debian deb entries found to mirror as deb-src (looked in /etc/apt/sources.list and /etc/apt/sources.list.d/debian.sources)"
  exit 1
fi
say "apt-get update"
DEBIAN_FRONTEND=noninteractive $sudo apt-get update -qq >&2
