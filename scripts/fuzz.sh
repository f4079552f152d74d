#!/bin/sh
# Builds and runs one libFuzzer target for a while:  scripts/fuzz.sh TARGET SECONDS
# Starts from the seeds in fuzz/corpus/TARGET; new inputs go to fuzz/corpus-run/TARGET and findings
# (crash-*, timeout-*, ...) to fuzz/findings/TARGET (neither is committed). A reproducer worth
# keeping goes into fuzz/regressions/TARGET, which the test suite replays.
# An input that runs longer than FUZZ_TIMEOUT seconds (default 10) counts as a hang and is a finding.
set -eu
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}
timeout=${FUZZ_TIMEOUT:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"

# Inputs as long as each format allows, so that deep nesting and long documents can be reached.
case "$target" in
    PresetFileFuzz) max_len=262144 ;;         # the preset size limit
    StateRestoreFuzz) max_len=262144 ;;       # a preset's state, with room for deep nesting
    ExternalMapFuzz | LeadMapFuzz) max_len=262144 ;;
    TuningFileFuzz) max_len=262144 ;;
    MidiFileFuzz | RecordingFuzz | SampleDecodingFuzz) max_len=65536 ;;
    SfzInstrumentFuzz) max_len=65536 ;;
    PatternFileFuzz) max_len=12288 ;;       # past the pattern file limit of 8 KiB
    *) max_len=4096 ;;
esac

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVEL_FUZZ=ON \
        -DCORVEL_BUILD_TESTS=OFF -DCORVEL_BUILD_BENCHMARKS=OFF -DCORVEL_BUILD_PLUGIN=OFF
fi
cmake --build "$build" -j5 --target "$target"

run="$root/fuzz/corpus-run/$target"
findings="$root/fuzz/findings/$target"
mkdir -p "$run" "$findings"
exec "$build/fuzz/$target" -max_total_time="$seconds" -timeout="$timeout" -max_len="$max_len" \
    -artifact_prefix="$findings/" "$run" "$root/fuzz/corpus/$target"
