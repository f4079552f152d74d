#!/usr/bin/env bash
# Cross-builds the 64-bit Windows module and tools (Release, MinGW-w64) into build/windows.
#   bash scripts/windows.sh          the VST3 bundle, the Standalone and the command-line tools
#   bash scripts/windows.sh test     also the test programs, run under Wine; then the bundle in
#                                    corvel-plugin-check.exe and a demo render compared with Linux
#   bash scripts/windows.sh bench    also the benchmarks, run under Wine beside the Linux ones
# Installs the packages it needs (as scripts/install-deps.sh does). Wine runs in a prefix made in a
# temporary folder and removed at the end, so nothing of the user's own Wine set-up is touched.
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-build}"
case "$mode" in
build | test | bench) ;;
*)
    echo "usage: bash scripts/windows.sh [build|test|bench]" >&2
    exit 2
    ;;
esac

jobs="${CORVEL_WINDOWS_JOBS:-$(nproc 2>/dev/null || echo 2)}"
build=build/windows
deps="$PWD/$build/deps"
triple=x86_64-w64-mingw32

bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev \
    wine64 wine fonts-wine dpkg-dev xz-utils

# --- Wine ---------------------------------------------------------------------------------------
WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/corvel-wine.XXXXXX")"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
}
trap finish EXIT
echo "==> Wine prefix in $WINEPREFIX"
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
/usr/lib/wine/wineserver -w

# --- The image codecs the framework links, from Debian's source packages -------------------------
# Debian ships libpng and libjpeg for MinGW in neither binary nor -dev form; their sources build in
# seconds. The sources come through a private copy of the machine's own package sources (as
# deb-src), so the machine's configuration stays as it is.
build_codecs() {
    local prefix="$deps/prefix" apt="$deps/apt"
    if [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpegint.h" ]; then
        return
    fi
    echo "==> Building static libpng and libjpeg for MinGW"
    rm -rf "$deps"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$deps/src"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt/sources.list"
    else
        : >"$apt/sources.list"
    fi
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        sed 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$file" >"$apt/sources.list.d/$(basename "$file")"
    done
    for file in /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] || continue
        sed -n 's/^deb \(.*\)/deb-src \1/p' "$file" >"$apt/sources.list.d/$(basename "$file")"
    done
    local options=(-q -o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
    apt-get "${options[@]}" update >"$deps/apt.log" 2>&1 || {
        cat "$deps/apt.log" >&2
        exit 1
    }
    (cd "$deps/src" && apt-get "${options[@]}" source libpng1.6 libjpeg-turbo >>"$deps/apt.log" 2>&1) || {
        cat "$deps/apt.log" >&2
        exit 1
    }
    local cross=(-DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64 -DCMAKE_BUILD_TYPE=Release
        "-DCMAKE_C_COMPILER=$triple-gcc-posix" "-DCMAKE_RC_COMPILER=$triple-windres"
        "-DCMAKE_FIND_ROOT_PATH=/usr/$triple" -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
        -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY "-DCMAKE_INSTALL_PREFIX=$prefix")
    local png jpeg
    png=$(find "$deps/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
    jpeg=$(find "$deps/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
    cmake -S "$png" -B "$deps/build-png" "${cross[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF "-DZLIB_LIBRARY=/usr/$triple/lib/libz.a" "-DZLIB_INCLUDE_DIR=/usr/$triple/include" \
        >"$deps/png.log" 2>&1
    cmake --build "$deps/build-png" -j "$jobs" >>"$deps/png.log" 2>&1
    cmake --install "$deps/build-png" >>"$deps/png.log" 2>&1
    cmake -S "$jpeg" -B "$deps/build-jpeg" "${cross[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >"$deps/jpeg.log" 2>&1
    cmake --build "$deps/build-jpeg" -j "$jobs" >>"$deps/jpeg.log" 2>&1
    cmake --install "$deps/build-jpeg" >>"$deps/jpeg.log" 2>&1
    # The framework includes jpeglib.h inside a namespace of its own, after windows.h has declared
    # a global "boolean": the header's guard against that would leave the namespace without one.
    sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1 /* boolean, inside the namespace that includes this */|' \
        "$prefix/include/jconfig.h"
    # The framework reads the decoder's private declarations too.
    cp "$jpeg/jpegint.h" "$prefix/include/"
    rm -rf "$deps/src" "$deps/build-png" "$deps/build-jpeg" "$apt"
}
build_codecs

# --- Configure and build ------------------------------------------------------------------------
tests=OFF
benchmarks=OFF
[ "$mode" = test ] && tests=ON
[ "$mode" = bench ] && benchmarks=ON
echo "==> Configuring ($build, Release, MinGW-w64)"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=Release "-DCORVEL_WINDOWS_DEPS=$deps/prefix" \
    -DCORVEL_BUILD_TESTS=$tests -DCORVEL_BUILD_BENCHMARKS=$benchmarks >/dev/null

targets=(HalvernCorvel_VST3 HalvernCorvel_Standalone corvel-render corvel-make-library corvel-plugin-check)
echo "==> Building ${targets[*]} with $jobs jobs"
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

bundle="$build/ui/HalvernCorvel_artefacts/Release/VST3/Halvern Corvel.vst3"
echo "==> VST3 bundle: $bundle"
echo "    Standalone:  $build/ui/HalvernCorvel_artefacts/Release/Standalone/Halvern Corvel.exe"
echo "    tools:       $build/tools/corvel-render/corvel-render.exe, corvel-make-library.exe, corvel-plugin-check.exe"

case "$mode" in
test) bash scripts/windows-test.sh "$build" ;;
bench) bash scripts/windows-bench.sh "$build" ;;
esac
