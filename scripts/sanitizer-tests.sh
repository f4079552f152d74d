#!/usr/bin/env bash
# Builds the test suite with address and undefined-behaviour sanitizers and runs it; any finding
# fails the run: a memory error, a leak at exit, undefined behaviour.
# Usage: scripts/sanitizer-tests.sh [address,undefined | thread]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

sanitizers=${1:-address,undefined}
build="build/sanitize-${sanitizers//,/-}"
jobs=$(nproc 2>/dev/null || echo 2)
flags="-fsanitize=$sanitizers -fno-omit-frame-pointer"

bash scripts/install-deps.sh
echo "==> Configuring ($build, Debug, -fsanitize=$sanitizers)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCORVEL_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=$sanitizers" >/dev/null
echo "==> Building with $jobs jobs"
cmake --build "$build" -j "$jobs"

echo "==> Running the tests under the sanitizers"
cd "$build"
# Undefined behaviour only prints by default; here it stops the test, so that it fails. What the
# framework's own sources do is listed, with the reason, in tests/sanitizers/ubsan.supp.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/sanitizers/ubsan.supp
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    # The editor's tests need a display: a virtual one serves them when there is none. It must not
    # reset between two test processes (it would drop the next one's first connection).
    xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" ctest -j "$jobs" --output-on-failure --timeout 1800
else
    ctest -j "$jobs" --output-on-failure --timeout 1800
fi
