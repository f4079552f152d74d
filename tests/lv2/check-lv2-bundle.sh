#!/usr/bin/env bash
# An LV2 host library must list the built bundle under its URI and open its description, and the
# description must say what the plug-in really takes: float bounds as decimals, stepped parameters'
# scale points in their own range, no empty maker e-mail.
set -euo pipefail
bundle="$1"
uri="$2"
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
echo "LV2 bundle $uri listed and opened; its description checked"
