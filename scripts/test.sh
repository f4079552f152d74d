#!/usr/bin/env bash
# Builds the instrument with its tests (Debug) and runs the whole suite; fails when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
build=build/test

bash scripts/install-deps.sh

echo "==> Configuring ($build, Debug)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCORVEL_BUILD_BENCHMARKS=ON >/dev/null

echo "==> Building with $jobs jobs"
cmake --build "$build" -j "$jobs"

echo "==> Running the tests"
cd "$build"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    # The editor's tests need a display: a virtual one serves them when there is none.
    xvfb-run -a -s "-screen 0 1920x1200x24" ctest -j "$jobs" --output-on-failure --timeout 900
else
    ctest -j "$jobs" --output-on-failure --timeout 900
fi
