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
    wine64 wine fonts-wine dpkg-dev xz-utils python3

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
# A program that crashes ends at once, its exit code the exception's, as where no debugger is
# installed: Wine's own would show a crash dialog and keep the program, and its test, waiting for a
# click that never comes. The value names no program, so none is started.
/usr/lib/wine/wine64 reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
    /t REG_SZ /d none /f >/dev/null 2>&1
/usr/lib/wine/wineserver -w

# --- What Debian has no MinGW build of, built from its source packages ---------------------------
# Debian source packages, unpacked into $deps/src, through a private copy of the machine's own
# package sources (as deb-src), so that the machine's configuration stays as it is.
fetch_sources() {
    local apt="$deps/apt"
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
    if { apt-get "${options[@]}" update && (cd "$deps/src" && apt-get "${options[@]}" source "$@"); } \
        >"$deps/apt.log" 2>&1; then
        rm -rf "$apt"
    else
        cat "$deps/apt.log" >&2
        exit 1
    fi
}

cross=(-DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64 -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_C_COMPILER=$triple-gcc-posix" "-DCMAKE_CXX_COMPILER=$triple-g++-posix"
    "-DCMAKE_RC_COMPILER=$triple-windres" "-DCMAKE_FIND_ROOT_PATH=/usr/$triple"
    -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY
    "-DCMAKE_INSTALL_PREFIX=$deps/prefix")

# Builds and installs one unpacked source folder with CMake; its log stays in $deps.
cross_install() {
    local name="$1" source="$2"
    shift 2
    cmake -S "$source" -B "$deps/build-$name" "${cross[@]}" "$@" >"$deps/$name.log" 2>&1 &&
        cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/$name.log" 2>&1 &&
        cmake --install "$deps/build-$name" >>"$deps/$name.log" 2>&1 || {
        tail -n 30 "$deps/$name.log" >&2
        exit 1
    }
    rm -rf "$deps/build-$name"
}

# The image codecs the framework links: Debian ships libpng and libjpeg for MinGW in neither binary
# nor -dev form; their sources build in seconds.
build_codecs() {
    local prefix="$deps/prefix"
    if [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpegint.h" ]; then
        return
    fi
    echo "==> Building static libpng and libjpeg for MinGW"
    rm -rf "$deps"
    fetch_sources libpng1.6 libjpeg-turbo
    local png jpeg
    png=$(find "$deps/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
    jpeg=$(find "$deps/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
    cross_install png "$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        "-DZLIB_LIBRARY=/usr/$triple/lib/libz.a" "-DZLIB_INCLUDE_DIR=/usr/$triple/include"
    cross_install jpeg "$jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    # The framework includes jpeglib.h inside a namespace of its own, after windows.h has declared
    # a global "boolean": the header's guard against that would leave the namespace without one.
    sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1 /* boolean, inside the namespace that includes this */|' \
        "$prefix/include/jconfig.h"
    # The framework reads the decoder's private declarations too.
    cp "$jpeg/jpegint.h" "$prefix/include/"
    rm -rf "$deps/src"
}

# Google Benchmark, for the benchmarks only.
build_benchmark() {
    [ -f "$deps/prefix/lib/cmake/benchmark/benchmarkConfig.cmake" ] && return
    echo "==> Building Google Benchmark for MinGW"
    fetch_sources benchmark
    local source
    source=$(find "$deps/src" -maxdepth 1 -type d -name 'benchmark-*' | head -n 1)
    # Its version comes from git, which a source package lacks.
    sed -i 's/^set(GENERIC_LIB_VERSION \${VERSION})/set(GENERIC_LIB_VERSION 0.0.0)/' "$source/CMakeLists.txt"
    cross_install benchmark "$source" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LIBPFM=OFF -DBENCHMARK_INSTALL_DOCS=OFF \
        -DBUILD_SHARED_LIBS=OFF
    rm -rf "$deps/src"
}
build_codecs
[ "$mode" = bench ] && build_benchmark

# --- Configure and build ------------------------------------------------------------------------
tests=OFF
benchmarks=OFF
[ "$mode" = test ] && tests=ON
[ "$mode" = bench ] && benchmarks=ON
echo "==> Configuring ($build, Release, MinGW-w64)"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=Release "-DCORVEL_WINDOWS_DEPS=$deps/prefix" \
    -DCORVEL_BUILD_TESTS=$tests -DCORVEL_BUILD_BENCHMARKS=$benchmarks \
    "-Dbenchmark_DIR=$deps/prefix/lib/cmake/benchmark" >/dev/null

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
