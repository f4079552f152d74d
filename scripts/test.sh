#!/usr/bin/env bash
# Builds the instrument with its tests (Debug) and runs the whole suite; fails when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

jobs=$(nproc 2>/dev/null || echo 2)
build=build/test

bash scripts/install-deps.sh

echo "==> Configuring ($build, Debug)"
mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCORVEL_BUILD_BENCHMARKS=ON >"$build/configure.log" ||
    { cat "$build/configure.log"; exit 1; }
# What this build leaves out, so that a run's skipped tests can be read against it.
grep -E "left out of this build" "$build/configure.log" || true

echo "==> Building with $jobs jobs"
cmake --build "$build" -j "$jobs"

echo "==> Running the tests"
cd "$build"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    # The editor's tests need a display: a virtual one serves them when there is none. It must not
    # reset between two test processes (it would drop the next one's first connection).
    xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" ctest -j "$jobs" --output-on-failure --timeout 900
else
    ctest -j "$jobs" --output-on-failure --timeout 900
fi

# The scalar loops, which no x86-64 build otherwise compiles: the signal tests must give the same
# bits with them, the reference hashes of the effects, the voices and whole renders among them.
scalar=build/test-scalar
echo "==> Configuring ($scalar, Debug, scalar loops only)"
cd "$root"
cmake -S . -B "$scalar" -DCMAKE_BUILD_TYPE=Debug -DCORVEL_SIMD=scalar -DCORVEL_BUILD_BENCHMARKS=OFF \
    -DCORVEL_BUILD_PLUGIN=OFF >/dev/null
scalarTests=(corvel_dsp_tests corvel_effects_tests corvel_engine_tests corvel_tools_tests)
cmake --build "$scalar" -j "$jobs" --target "${scalarTests[@]}"
echo "==> Running the signal tests with the scalar loops"
cd "$scalar"
labels=$(IFS='|'; echo "${scalarTests[*]}")
ctest -j "$jobs" --output-on-failure --timeout 900 -L "^($labels)\$"
