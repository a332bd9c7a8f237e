#!/usr/bin/env bash
# The web build in headless Chromium at a phone viewport: builds the test bundle into
# ${ESCAPE_WEB_BUILD:-build-web-test}/test-site, the native game for reference frames into
# ${ESCAPE_NATIVE_REF_BUILD:-build-native-ref}, then runs the suite in tests/web.
set -euo pipefail
cd "$(dirname "$0")/../.."
export ESCAPE_WEB_BUILD=${ESCAPE_WEB_BUILD:-build-web-test}
ref=${ESCAPE_NATIVE_REF_BUILD:-build-native-ref}

missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi
if [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
  echo "the web tests need Node.js 20 or later; this is $(node --version)" >&2
  exit 1
fi

./web.sh --test
scripts/install-deps.sh
cmake -S . -B "$ref" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ref" --target escape
export ESCAPE_NATIVE_REF_BUILD=$ref

cd tests/web
npm ci --no-audit --no-fund --loglevel=error
exec node --test --test-concurrency=1 --test-timeout=1800000
