#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test (unit, gl under Xvfb, e2e).
set -euo pipefail
cd "$(dirname "$0")"
./install-deps.sh
BUILD=${BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja
cmake --build "$BUILD" -j "$(nproc)"
# One X server for the whole run; gl and e2e tests draw into it.
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  ctest --test-dir "$BUILD" -j "$(nproc)" --output-on-failure --timeout 300 "$@"
