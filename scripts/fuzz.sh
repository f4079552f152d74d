#!/bin/sh
# Builds and runs one libFuzzer target for a while:  scripts/fuzz.sh TARGET SECONDS
# Starts from the seeds in fuzz/corpus/TARGET; new inputs go to fuzz/corpus-run/TARGET (not committed).
set -eu
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVEL_FUZZ=ON \
        -DCORVEL_BUILD_TESTS=OFF -DCORVEL_BUILD_BENCHMARKS=OFF -DCORVEL_BUILD_PLUGIN=OFF
fi
cmake --build "$build" -j6 --target "$target"

run="$root/fuzz/corpus-run/$target"
mkdir -p "$run"
exec "$build/fuzz/$target" -max_total_time="$seconds" "$run" "$root/fuzz/corpus/$target"
