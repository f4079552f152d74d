#!/usr/bin/env bash
# The Windows build's tests, run by scripts/windows.sh test inside its temporary Wine prefix:
#   1. the test programs of tests/CMakeLists.txt under Wine (CTest runs each through the build's
#      wine-run.sh), less those listed in tests/windows/excluded-tests.txt; the editor's tests on a
#      virtual display, or skipped with a message when none can be had;
#   2. corvel-plugin-check.exe on the Windows bundle, beside the Linux check of the Linux bundle;
#   3. the demo chart rendered by corvel-render.exe and by the Linux renderer, compared sample by
#      sample.
# The Linux side comes from build/test (scripts/test.sh), or build/release when that has it.
set -euo pipefail
cd "$(dirname "$0")/.."

build="$1"
# One display for the whole run, Wine's own desktop included: a Wine server started without one
# keeps windowed programs that come later waiting. It must not reset when its last client goes (it
# would drop the next one's first connection).
if [ -z "${DISPLAY:-}" ] && [ -z "${CORVEL_WINDOWS_DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    exec env CORVEL_WINDOWS_DISPLAY=1 xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" bash "$0" "$@"
fi
jobs="${CORVEL_WINDOWS_JOBS:-$(nproc 2>/dev/null || echo 2)}"
: "${WINEPREFIX:?run through scripts/windows.sh test}"

echo "==> Building the test programs"
cmake --build "$build" -j "$jobs"

excluded=$(grep -v '^\s*#' tests/windows/excluded-tests.txt | grep -v '^\s*$' | paste -sd '|' -)
echo "==> Running the tests under Wine (not run here: see tests/windows/excluded-tests.txt)"
ctest_args=(--test-dir "$build" -j "$jobs" --output-on-failure --timeout 600)
[ -n "$excluded" ] && ctest_args+=(-E "$excluded")
# Wine's services and desktop start with its first program; tests started alongside them race
# them (seen as stalls and lost console output of the first few). Start them first, and keep the
# server up for the whole run.
/usr/lib/wine/wineserver -p
"$build/wine-run.sh" "$build/tests/corvel_common_tests.exe" --gtest_list_tests >/dev/null
if [ -n "${DISPLAY:-}" ]; then
    ctest "${ctest_args[@]}"
else
    echo "    No display and no xvfb-run: the editor's tests (label display) are skipped."
    ctest "${ctest_args[@]}" -LE display
fi
/usr/lib/wine/wineserver -k

# --- Nothing but system DLLs imported -------------------------------------------------------------
echo "==> The DLLs the module and the programs import"
system_dlls="advapi32 comdlg32 dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi user32 version wininet winmm ws2_32 wsock32"
for file in "$build/ui/HalvernCorvel_artefacts/Release/VST3/Halvern Corvel.vst3/Contents/x86_64-win/Halvern Corvel.vst3" \
    "$build/ui/HalvernCorvel_artefacts/Release/Standalone/Halvern Corvel.exe" \
    "$build"/tools/corvel-render/corvel-render.exe "$build"/tools/corvel-make-library/corvel-make-library.exe \
    "$build"/tools/corvel-plugin-check/corvel-plugin-check.exe; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
        if ! grep -qw "${dll%.dll}" <<<"$system_dlls"; then
            echo "error: $(basename "$file") imports $dll, which Windows does not ship" >&2
            exit 1
        fi
    done
done
echo "    system DLLs only"

# --- The bundle in the plug-in check --------------------------------------------------------------
linux=""
for candidate in build/test build/release; do
    if [ -x "$candidate/tools/corvel-plugin-check/corvel-plugin-check" ] &&
        [ -x "$candidate/tools/corvel-render/corvel-render" ]; then
        linux="$candidate"
        break
    fi
done
run="$build/wine-run.sh"
bundle="$build/ui/HalvernCorvel_artefacts/Release/VST3/Halvern Corvel.vst3"
work="$(mktemp -d "${TMPDIR:-/tmp}/corvel-windows-check.XXXXXX")"
trap 'rm -rf "$work"' EXIT

echo "==> corvel-plugin-check.exe on the Windows bundle"
"$run" "$build/tools/corvel-plugin-check/corvel-plugin-check.exe" "$PWD/$bundle" | tr -d '\r' | tee "$work/windows.txt"
# What a host sees of the module: the bundle line names a platform path, and nothing else may differ.
report() { grep -E '^Loaded|outputs:|MIDI in:|latency:|tail:|processed' "$1"; }
if [ -n "$linux" ]; then
    linux_bundle=$(echo "$linux"/ui/HalvernCorvel_artefacts/*/VST3/"Halvern Corvel.vst3")
    "$linux/tools/corvel-plugin-check/corvel-plugin-check" "$linux_bundle" >"$work/linux.txt"
    if diff <(report "$work/linux.txt") <(report "$work/windows.txt"); then
        echo "    Same name, version, channels, latency and tail as the Linux bundle ($linux_bundle)."
    else
        echo "error: the Windows bundle reports otherwise than the Linux bundle (above: Linux <, Windows >)" >&2
        exit 1
    fi
else
    echo "    No Linux build (build/test or build/release) to compare with: run scripts/test.sh first."
fi

# --- The demo chart under Wine and on Linux -------------------------------------------------------
if [ -n "$linux" ]; then
    echo "==> The demo chart rendered by corvel-render.exe and by the Linux renderer"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
        "$linux/tools/corvel-make-library/corvel-make-library" --output "$work/Samples" >/dev/null
    "$run" "$build/tools/corvel-make-library/corvel-make-library.exe" --output "$work/SamplesWindows" >/dev/null
    if diff -rq "$work/Samples" "$work/SamplesWindows" >/dev/null; then
        echo "    corvel-make-library.exe wrote the same demo library, byte for byte."
    else
        echo "error: corvel-make-library.exe wrote another demo library than Linux" >&2
        exit 1
    fi
    chart=(--chart "| C | G/B | Am7 | Fmaj7 |" --pattern "D.DU.UDU" --tempo 96 --sound "Archtop Clean"
        --sound "Humbucker Rock" --sound "S-style Glass" --tail 4 --quiet)
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
        "$linux/tools/corvel-render/corvel-render" --samples "$work/Samples" "${chart[@]}" \
        --out "$work/linux.wav" --tab "$work/linux.txt"
    "$run" "$build/tools/corvel-render/corvel-render.exe" --samples "$work/Samples" "${chart[@]}" \
        --out "$work/windows.wav" --tab "$work/windows.txt"
    cmp -s "$work/linux.txt" "$work/windows.txt" || {
        echo "error: the tablature of the Windows render differs from the Linux one" >&2
        exit 1
    }
    python3 scripts/compare-wav.py "$work/linux.wav" "$work/windows.wav" --limit-dbfs -120
fi
echo "==> Windows tests passed"
