#!/usr/bin/env bash
# Builds the instrument (Release), installs the VST3 and LV2 bundles for the current user, checks
# that a host can load them, generates the demo sample library (once), points the plug-in at it and
# renders a short demo; with a display, starts the Standalone.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
build=build/release
artefacts="$build/ui/HalvernCorvel_artefacts/Release"

bash scripts/install-deps.sh

echo "==> Configuring ($build, Release)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVEL_BUILD_TESTS=OFF -DCORVEL_BUILD_BENCHMARKS=OFF >/dev/null

echo "==> Building with $jobs jobs"
cmake --build "$build" -j "$jobs" --target HalvernCorvel_VST3 HalvernCorvel_LV2 HalvernCorvel_Standalone \
    corvel-plugin-check

vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
echo "==> Installing the bundles"
mkdir -p "$vst3_dir" "$lv2_dir"
rm -rf "$vst3_dir/Halvern Corvel.vst3" "$lv2_dir/Halvern Corvel.lv2"
cp -R "$artefacts/VST3/Halvern Corvel.vst3" "$vst3_dir/"
cp -R "$artefacts/LV2/Halvern Corvel.lv2" "$lv2_dir/"
echo "    VST3:       $vst3_dir/Halvern Corvel.vst3"
echo "    LV2:        $lv2_dir/Halvern Corvel.lv2"
echo "    Standalone: $artefacts/Standalone/Halvern Corvel"

echo "==> Loading the installed VST3 as a host does"
"$build/tools/corvel-plugin-check/corvel-plugin-check" "$vst3_dir/Halvern Corvel.vst3"

echo "==> Asking the LV2 host library for the installed bundle"
uri=$(LV2_PATH="$lv2_dir" lv2ls | grep -m1 halvern-corvel)
LV2_PATH="$lv2_dir" lv2info "$uri" | sed -n '1,6p'

bash scripts/demo-render.sh "$build"

if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
    echo "==> Starting the Standalone"
    nohup "$artefacts/Standalone/Halvern Corvel" >/dev/null 2>&1 &
fi
echo "==> Done"
