#!/usr/bin/env bash
# The web build's figures (bench/web/measure.mjs) on the built site, served on 127.0.0.1 for the
# run: first title frame, frame times of a fade and a room change, the still screens' load.
#   bench/web_measure.sh [RUNS]      (after ./web.sh --build-only; ESCAPE_WEB_BUILD as for web.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
site="${ESCAPE_WEB_BUILD:-build-web}/site"
[ -f "$site/index.wasm" ] || { echo "web_measure: no site in $site (./web.sh --build-only)" >&2; exit 2; }
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
server=$!
trap 'kill $server' EXIT
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/index.html" >/dev/null && break; sleep 0.1; done
node --experimental-websocket bench/web/measure.mjs "http://127.0.0.1:$port/" "${1:-3}"
