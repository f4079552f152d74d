#!/usr/bin/env bash
# A plug-in module exports its format's entry points and nothing else: no framework or standard
# library code that another plug-in in the same host could bind to.
# Usage: check-exported-symbols.sh MODULE ENTRY...
set -euo pipefail
module="$1"
shift
exported=$(nm -D --defined-only "$module" | awk '{print $3}' | sort)
expected=$(printf '%s\n' "$@" | sort)
echo "$(wc -l <<<"$exported") symbols exported by $(basename "$module"):"
echo "$exported"
if [ "$exported" != "$expected" ]; then
    echo "expected exactly: $*"
    exit 1
fi
