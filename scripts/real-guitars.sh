#!/usr/bin/env bash
# Installs Debian's FluidR3 General MIDI SoundFont (fluid-soundfont-gm), builds a samples root of
# its recorded nylon guitar (the models the generator would synthesise, from real recordings), and
# renders the demo progression on it. The main job's generated library stays the plug-in's default.
# Usage: scripts/real-guitars.sh [BUILD_FOLDER]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
jobs=$(nproc 2>/dev/null || echo 2)
data="${XDG_DATA_HOME:-$HOME/.local/share}/Halvern Corvel"
root="$data/Samples-FluidR3"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2

bash scripts/install-deps.sh fluid-soundfont-gm

if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "==> Configuring ($build, Release)"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVEL_BUILD_TESTS=OFF -DCORVEL_BUILD_BENCHMARKS=OFF >/dev/null
fi
echo "==> Building the library importer"
cmake --build "$build" -j "$jobs" --target corvel-make-library >/dev/null

mkdir -p "$data/Demo"
echo "==> Importing $soundfont into $root"
"$build/tools/corvel-make-library/corvel-make-library" --import "$soundfont" --output "$root" \
    --report "$data/Demo/fluidr3-import.json"

bash scripts/demo-render.sh "$build" "$root" corvel-demo-fluidr3
echo "    Import report: $data/Demo/fluidr3-import.json"
echo "    To play it in the plug-in: \"Locate samples\" and choose $root"
