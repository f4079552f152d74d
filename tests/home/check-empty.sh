#!/usr/bin/env bash
# The suite runs with HOME in an empty folder and the XDG folders in the build tree: whatever
# appears in HOME afterwards was written past the user's XDG settings.
# Usage: check-empty.sh [--reset] HOME   (--reset empties it before the suite)
set -euo pipefail
if [ "$1" = "--reset" ]; then
    rm -rf "$2"
    mkdir -p "$2"
    exit 0
fi
home="$1"
left=$(cd "$home" && find . -mindepth 1 | sort)
if [ -n "$left" ]; then
    echo "The tests wrote into HOME ($home):"
    echo "$left"
    exit 1
fi
echo "HOME ($home) is still empty"
