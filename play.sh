#!/usr/bin/env bash
# Installs the dependencies, builds both programs, starts a local server and the client.
set -euo pipefail
cd "$(dirname "$0")"
./install-deps.sh
BUILD=${BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja
cmake --build "$BUILD" -j "$(nproc)" --target Client Server gm_run_tree
RUN="$BUILD/run/Bin"
"$RUN/Server/Server" &
SERVER=$!
trap 'kill "$SERVER" 2>/dev/null || true; wait "$SERVER" 2>/dev/null || true' EXIT
"$RUN/Client/Client"
