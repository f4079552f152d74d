#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    juce-modules-source lv2-dev lilv-utils
    googletest libgtest-dev libbenchmark-dev libclang-rt-19-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxext-dev libgl-dev libpng-dev libjpeg-dev
    libfluidsynth-dev libflac-dev libvorbis-dev
    xvfb xauth serdi
    fonts-liberation2
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# A package can be marked installed with its files gone (an image trimmed of documentation and
# development files, say): the libraries the importer links are also looked for where the build
# looks, and their packages installed again when they are not there.
declare -A modules=([libfluidsynth-dev]=fluidsynth [libflac-dev]=flac [libvorbis-dev]="vorbisfile vorbisenc")
reinstall=()
if command -v pkg-config >/dev/null 2>&1; then
    for p in "${!modules[@]}"; do
        # shellcheck disable=SC2086 # the module list is meant to split
        if [[ " ${missing[*]} " != *" $p "* ]] && ! pkg-config --exists ${modules[$p]}; then
            reinstall+=("$p")
        fi
    done
fi

if [ ${#missing[@]} -eq 0 ] && [ ${#reinstall[@]} -eq 0 ]; then
    echo "==> All build packages are installed"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "error: packages missing (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
    echo "==> Installing: ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ ${#reinstall[@]} -gt 0 ]; then
    echo "==> Installing again, their development files are missing: ${reinstall[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends --reinstall \
        "${reinstall[@]}"
fi
