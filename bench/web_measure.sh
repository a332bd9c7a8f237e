#!/usr/bin/env bash
# The web build's figures on the built site, served on 127.0.0.1 for the run: the size of each file
# as stored and compressed (bench/web/sizes.py), then (bench/web/measure.mjs) the first title
# frame on a throttled first and later visit and unthrottled, frame times of the title's fade,
# the story and a room change, the wasm heap over the whole story, the still screens' load.
#   bench/web_measure.sh [RUNS [PART]]   (after ./web.sh --build-only; ESCAPE_WEB_BUILD as for web.sh;
#   PART alone: first-frame (the first and later visits), frames, memory or still)
set -euo pipefail
cd "$(dirname "$0")/.."
site="${ESCAPE_WEB_BUILD:-build-web}/site"
[ -f "$site/index.wasm" ] || { echo "web_measure: no site in $site (./web.sh --build-only)" >&2; exit 2; }
python3 bench/web/sizes.py "$site"
# The site with the play scripts under play/, for the heap over the whole story.
root=$(mktemp -d)
cp -r "$site"/. "$root"/
cp -r tests/play "$root/play"
site="$root"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
node bench/web/serve.mjs "$site" "$port" &
server=$!
trap 'kill $server; rm -rf "$root"' EXIT
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/index.html" >/dev/null && break; sleep 0.1; done
node --experimental-websocket bench/web/measure.mjs "http://127.0.0.1:$port/" "${1:-3}" ${2:+"$2"}
