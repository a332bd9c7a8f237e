#!/usr/bin/env bash
# The web build in headless Chromium at a phone viewport: builds the test bundle into
# ${ESCAPE_WEB_BUILD:-build-web-test}/test-site, the native game for reference frames into
# ${ESCAPE_NATIVE_REF_BUILD:-build-native-ref}, then runs the suite in tests/web.
set -euo pipefail
cd "$(dirname "$0")/../.."
export ESCAPE_WEB_BUILD=${ESCAPE_WEB_BUILD:-build-web-test}
ref=${ESCAPE_NATIVE_REF_BUILD:-build-native-ref}

# Chromium, Node.js and the suite's npm packages besides the native build's packages.
node=$(scripts/install-deps.sh --web-tests | tail -n 1)
./web.sh --test
cmake -S . -B "$ref" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ref" --target escape
export ESCAPE_NATIVE_REF_BUILD=$ref

cd tests/web
exec "$node" --test --test-concurrency=1 --test-timeout=1800000
