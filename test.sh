#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test (unit, gl under Xvfb, e2e).
set -euo pipefail
cd "$(dirname "$0")"
./install-deps.sh
BUILD=${BUILD:-build}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja
cmake --build "$BUILD" -j "$JOBS"
# Mesa reports exactly OpenGL 3.3 / GLSL 3.30, so anything newer that slips into the GL code fails here.
export MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330
# One X server for the whole run; gl and e2e tests draw into it. -noreset keeps it from restarting (and refusing
# connections for a moment) each time its last client leaves.
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
  ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 300 "$@"
