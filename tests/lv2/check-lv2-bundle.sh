#!/usr/bin/env bash
# An LV2 host library must list the built bundle under its URI and open its description, and the
# description must say what the plug-in really takes: float bounds as decimals, stepped parameters'
# scale points in their own range, no empty maker e-mail; and what it is: its version, and the tail
# length the VST3 of the same build reports to its host.
# Usage: check-lv2-bundle.sh LV2_BUNDLE URI VERSION [PLUGIN_CHECK VST3_BUNDLE]
set -euo pipefail
bundle="$1"
uri="$2"
version="$3"
export LV2_PATH="$(dirname "$bundle")"
lv2ls | grep -qx "$uri" || { echo "lv2ls does not list $uri"; lv2ls; exit 1; }
info=$(lv2info "$uri")
grep -q "Name: *Halvern Corvel" <<<"$info" || { echo "$info"; exit 1; }
grep -q "Class: *Instrument\|Class: *Plugin" <<<"$info" || { echo "$info"; exit 1; }
if grep -q "Author Email" <<<"$info"; then
    echo "the description names a maker e-mail:"; grep "Author Email" <<<"$info"; exit 1
fi

dsp="$bundle/dsp.ttl"
if command -v serdi >/dev/null 2>&1; then
    triples=$(serdi -i turtle -o ntriples "$dsp")
    integers=$(grep -E 'lv2core#(minimum|maximum|default)> "[^"]*"\^\^<http://www.w3.org/2001/XMLSchema#integer>' <<<"$triples" || true)
    if [ -n "$integers" ]; then
        echo "$(wc -l <<<"$integers") parameter bounds are integer literals, e.g.:"; head -3 <<<"$integers"; exit 1
    fi
    parameters=$(grep -c 'rdf-syntax-ns#type> <http://lv2plug.in/ns/lv2core#Parameter>' <<<"$triples")
    echo "$parameters parameters with decimal bounds"
else
    echo "serdi is missing: the literal types are not checked"
fi

# The amplifier's four types, as a host labels the values it sends.
points=$(awk '/^plug:ampType$/,/ \.$/' "$dsp" | grep -E 'rdfs:label|rdf:value' | sed -E 's/.*(label|value) //; s/ ;$//' | paste -sd' ')
expected='"Amplifier" "Direct / DI" 0.0 "Clean" 1.0 "Crunch" 2.0 "Lead" 3.0'
[ "$points" = "$expected" ] || { echo "amplifier scale points: $points"; echo "expected: $expected"; exit 1; }
# The version and the tail, as the description states them.
plugin_block=$(awk -v uri="<$uri>" '$0 == uri,/ \.$/' "$dsp")
grep -q "doap:description \"Halvern Corvel $version, " <<<"$plugin_block" || { echo "no version in the description"; exit 1; }
grep -q "doap:revision \"$version\"" "$dsp" || { echo "no doap:revision $version"; exit 1; }
tail=$(sed -nE 's/.*<https:\/\/halvern.audio\/ns\/lv2#tailSeconds> ([0-9.]+) ;.*/\1/p' <<<"$plugin_block")
[ -n "$tail" ] || { echo "the description states no tail length"; exit 1; }
if [ $# -ge 5 ]; then
    vst3_tail=$("$4" "$5" 2>/dev/null | sed -nE 's/^  tail: +([0-9.]+) s$/\1/p')
    awk -v a="$tail" -v b="$vst3_tail" 'BEGIN { exit !(a - b < 0.0005 && b - a < 0.0005) }' ||
        { echo "the LV2 description states a tail of $tail s, the VST3 reports $vst3_tail s"; exit 1; }
    echo "tail $tail s, as the VST3 reports"
fi
echo "LV2 bundle $uri listed and opened; its description checked"
