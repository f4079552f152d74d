#!/usr/bin/env bash
# An LV2 host library must list the built bundle under its URI and open its description.
set -euo pipefail
bundle="$1"
uri="$2"
export LV2_PATH="$(dirname "$bundle")"
lv2ls | grep -qx "$uri" || { echo "lv2ls does not list $uri"; lv2ls; exit 1; }
info=$(lv2info "$uri")
grep -q "Name: *Halvern Corvel" <<<"$info" || { echo "$info"; exit 1; }
grep -q "Class: *Instrument\|Class: *Plugin" <<<"$info" || { echo "$info"; exit 1; }
echo "LV2 bundle $uri listed and opened"
