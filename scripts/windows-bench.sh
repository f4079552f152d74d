#!/usr/bin/env bash
# The Windows build's benchmarks under Wine beside the Linux build's (build/release), as ratios;
# run by scripts/windows.sh bench inside its temporary Wine prefix. BENCH_FILTER picks the
# benchmarks (default: the voice engine at full load and the whole chain).
set -euo pipefail
cd "$(dirname "$0")/.."

build="$1"
jobs="${CORVEL_WINDOWS_JOBS:-$(nproc 2>/dev/null || echo 2)}"
filter="${BENCH_FILTER:-BM_VoiceEngineFullLoad|BM_WholeChain}"
: "${WINEPREFIX:?run through scripts/windows.sh bench}"
work="$(mktemp -d "${TMPDIR:-/tmp}/corvel-windows-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

echo "==> Building the benchmarks (Windows, and Linux in build/release)"
cmake --build "$build" -j "$jobs" --target corvel_bench
if [ ! -f build/release/CMakeCache.txt ]; then
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCORVEL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build build/release -j "$jobs" --target corvel_bench

options=(--benchmark_filter="$filter" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true)
echo "==> Linux"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    build/release/bench/corvel_bench "${options[@]}" --benchmark_out="$work/linux.json" >/dev/null
echo "==> Windows under Wine"
"$build/wine-run.sh" "$build/bench/corvel_bench.exe" "${options[@]}" \
    "--benchmark_out=$(echo "Z:$work/windows.json" | tr / '\\')" >/dev/null
python3 - "$work/linux.json" "$work/windows.json" <<'PY'
import json, sys
def medians(path):
    runs = json.load(open(path))["benchmarks"]
    return {r["run_name"]: (r["cpu_time"], r["time_unit"]) for r in runs if r.get("aggregate_name") == "median"}
linux, windows = medians(sys.argv[1]), medians(sys.argv[2])
print(f"{'benchmark (median CPU time of 3)':52} {'Linux':>12} {'Wine':>12} {'Wine/Linux':>10}")
for name, (time, unit) in linux.items():
    if name in windows:
        other = windows[name][0]
        print(f"{name:52} {time:9.4g} {unit:2} {other:9.4g} {unit:2} {other / time:10.2f}")
PY
