#!/usr/bin/env bash
# Builds the test suite with address and undefined-behaviour sanitizers and runs it.
# Usage: scripts/sanitizer-tests.sh [address,undefined | thread]
set -euo pipefail
cd "$(dirname "$0")/.."

sanitizers=${1:-address,undefined}
build="build/sanitize-${sanitizers//,/-}"
jobs=$(nproc 2>/dev/null || echo 2)
flags="-fsanitize=$sanitizers -fno-omit-frame-pointer"

bash scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCORVEL_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=$sanitizers" >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
UBSAN_OPTIONS=print_stacktrace=1 ctest -j "$jobs" --output-on-failure --timeout 1800
