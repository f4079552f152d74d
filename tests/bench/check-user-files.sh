#!/usr/bin/env bash
# Benchmarks run as a user would run them: one loads the shared library, the next locates another
# root, which writes samples.path. The user's samples.path and home stay as they were, and the
# benchmarks' own home is gone afterwards.
# Usage: check-user-files.sh CORVEL_BENCH
set -euo pipefail
bench="$1"
home=$(mktemp -d)
scratch=$(mktemp -d)
trap 'rm -rf "$home" "$scratch"' EXIT
config="$home/.config/Halvern Audio/Halvern Corvel"
mkdir -p "$config"
printf '/the/users/own/Samples' >"$config/samples.path"
before=$(cd "$home" && find . | sort && cat "$config/samples.path")

env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$home" HALVERN_CORVEL_SAMPLES= \
    TMPDIR="$scratch" "$bench" --benchmark_filter='BM_RenderChart|BM_GesturesPanel' --benchmark_min_time=0.01 >/dev/null
if ls "$scratch" | grep -q '^corvel-bench-home-'; then
    echo "the benchmark left its own home behind"
    exit 1
fi

after=$(cd "$home" && find . | sort && cat "$config/samples.path")
if [ "$before" != "$after" ]; then
    echo "the benchmark changed the user's files:"
    diff <(echo "$before") <(echo "$after") || true
    exit 1
fi
echo "samples.path and HOME unchanged"
