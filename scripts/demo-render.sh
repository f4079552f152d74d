#!/usr/bin/env bash
# Generates the demo sample library (once) into the user's data folder, points the plug-in at it
# through samples.path, and renders a four-chord progression on three factory sounds into a WAV file
# with its tablature (MusicXML and plain text) next to it.
# Usage: scripts/demo-render.sh [BUILD_FOLDER [SAMPLES_ROOT NAME]]
#   BUILD_FOLDER  default build/release, configured if needed
#   SAMPLES_ROOT  render on this root instead (nothing is generated and samples.path is left alone);
#                 the outputs are then called NAME.wav, NAME.musicxml and NAME.txt
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
jobs=$(nproc 2>/dev/null || echo 2)
data="${XDG_DATA_HOME:-$HOME/.local/share}/Halvern Corvel"
root=${2:-"$data/Samples"}
name=${3:-corvel-demo}
out="$data/Demo/$name.wav"
tabs=("$data/Demo/$name.musicxml" "$data/Demo/$name.txt")

if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "==> Configuring ($build, Release)"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVEL_BUILD_TESTS=OFF -DCORVEL_BUILD_BENCHMARKS=OFF >/dev/null
fi
echo "==> Building the library generator and the renderer"
cmake --build "$build" -j "$jobs" --target corvel-make-library corvel-render >/dev/null

remember=()
if [ -n "${2:-}" ]; then
    echo "==> Rendering on $root"
elif [ -d "$root/shinyguitar/Samples/corvel" ] && [ -d "$root/emilyguitar/notes" ] && [ -f "$root/sg-lead/map.json" ]; then
    echo "==> Demo library already in $root"
    remember=(--remember-samples)
else
    echo "==> Generating the demo library into $root"
    "$build/tools/corvel-make-library/corvel-make-library" --output "$root"
    remember=(--remember-samples)
fi

echo "==> Rendering the demo"
mkdir -p "$(dirname "$out")"
"$build/tools/corvel-render/corvel-render" --samples "$root" "${remember[@]}" \
    --chart "| C | G/B | Am7 | Fmaj7 |" --pattern "D.DU.UDU" --tempo 96 \
    --sound "Archtop Clean" --sound "Humbucker Rock" --sound "S-style Glass" --tail 4 \
    --out "$out" --tab "${tabs[0]}" --tab "${tabs[1]}"
echo "    Demo: $out"
echo "    Tab:  ${tabs[0]}, ${tabs[1]}"
