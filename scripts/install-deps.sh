#!/usr/bin/env bash
# Installs what the game needs to build, run and test when it is missing, and does nothing when it
# is all there: Debian packages through apt-get (through sudo when not root), npm packages from the
# npm registry.
#
#   scripts/install-deps.sh              the native game, its tests and tools
#   scripts/install-deps.sh --web-tests  also the browser suite's (tests/web): Chromium, Node.js 20
#                                        or later with npm, and the suite's npm packages; prints the
#                                        Node.js to run the suite with as its last line
#
# Libraries, headers and fonts are Debian packages, checked as packages. The programs the browser
# suite runs may come from elsewhere (a newer Node.js than Debian's, a browser of one's own named by
# CHROMIUM): one on PATH counts, and Debian's is installed only where there is none. Debian 12's
# Node.js is 18: where the one on PATH is older than 20, Node.js 20 comes from the npm registry's
# node package into ${ESCAPE_NODE_CACHE:-~/.cache/escape-studio/node20}.
set -euo pipefail
cd "$(dirname "$0")/.."
# What it says goes to stderr; stdout carries only the answer.
exec 3>&1 1>&2
web=0
case "${1:-}" in
  "") ;;
  --web-tests) web=1 ;;
  *) echo "usage: $0 [--web-tests]" >&2; exit 2 ;;
esac

packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libfontconfig-dev libzstd-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev lld
  libvorbis-dev libstb-dev python3-fonttools
  fonts-mplus fonts-ipafont-gothic
  xvfb xauth libgl1-mesa-dri)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$web" -eq 1 ]; then
  if [ -z "${CHROMIUM:-}" ] && ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
    missing+=(chromium)
  fi
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi
[ "$web" -eq 1 ] || exit 0

# The suite runs on node's own test runner with its concurrency and timeout options.
node_major() { "$1" -p 'process.versions.node.split(".")[0]'; }
node=$(command -v node)
if [ "$(node_major "$node")" -lt 20 ]; then
  cache="${ESCAPE_NODE_CACHE:-$HOME/.cache/escape-studio/node20}"
  if ! [ -x "$cache/node_modules/.bin/node" ]; then
    echo "Installing Node.js 20 from the npm registry into $cache ($node is $("$node" --version))"
    npm install --prefix "$cache" --no-save --no-audit --no-fund --loglevel=error node@20
  fi
  node="$cache/node_modules/.bin/node"
  if ! [ -x "$node" ] || [ "$(node_major "$node")" -lt 20 ]; then
    echo "the web tests need Node.js 20 or later, and none could be installed into $cache" >&2
    exit 1
  fi
fi
# The suite's npm packages, as its lock file pins them; again only when the lock file changed since.
suite=tests/web
if ! [ "$suite/node_modules/.package-lock.json" -nt "$suite/package-lock.json" ]; then
  echo "Installing the npm packages of $suite"
  (cd "$suite" && npm ci --no-audit --no-fund --loglevel=error)
fi
echo "$node" >&3
