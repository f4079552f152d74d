#!/usr/bin/env bash
# Generates the demo sample library (once) into the user's data folder, points the plug-in at it
# through samples.path, and renders a four-chord progression on three factory sounds into a WAV file
# with its tablature (MusicXML and plain text) next to it.
# Usage: scripts/demo-render.sh [BUILD_FOLDER]   (default build/release, configured if needed)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
jobs=$(nproc 2>/dev/null || echo 2)
data="${XDG_DATA_HOME:-$HOME/.local/share}/Halvern Corvel"
root="$data/Samples"
out="$data/Demo/corvel-demo.wav"
tabs=("$data/Demo/corvel-demo.musicxml" "$data/Demo/corvel-demo.txt")

if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "==> Configuring ($build, Release)"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVEL_BUILD_TESTS=OFF -DCORVEL_BUILD_BENCHMARKS=OFF >/dev/null
fi
echo "==> Building the library generator and the renderer"
cmake --build "$build" -j "$jobs" --target corvel-make-library corvel-render >/dev/null

if [ -d "$root/shinyguitar/Samples/corvel" ] && [ -d "$root/emilyguitar/notes" ] && [ -f "$root/sg-lead/map.json" ]; then
    echo "==> Demo library already in $root"
else
    echo "==> Generating the demo library into $root"
    "$build/tools/corvel-make-library/corvel-make-library" --output "$root"
fi

echo "==> Rendering the demo"
mkdir -p "$(dirname "$out")"
"$build/tools/corvel-render/corvel-render" --samples "$root" --remember-samples \
    --chart "| C | G/B | Am7 | Fmaj7 |" --pattern "D.DU.UDU" --tempo 96 \
    --sound "Archtop Clean" --sound "Humbucker Rock" --sound "S-style Glass" --tail 4 \
    --out "$out" --tab "${tabs[0]}" --tab "${tabs[1]}"
echo "    Demo: $out"
echo "    Tab:  ${tabs[0]}, ${tabs[1]}"
