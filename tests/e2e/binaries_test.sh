#!/usr/bin/env bash
# libKestrune.so exports Calc and nothing else; launcher finds it through its
# run path, $ORIGIN, written as the tag TAG (RUNPATH, or RPATH in a sanitized
# build) and no other; it is loaded at run time, not linked.
#   binaries_test.sh LAUNCHER LIBRARY TAG
set -uo pipefail
launcher=$1
library=$2
tag=$3
fail() { echo "FAILED: $*"; exit 1; }
for tool in nm readelf; do command -v "$tool" >/dev/null || fail "missing $tool"; done

exports=$(nm -D --defined-only "$library" | awk '{print $2, $3}')
[ "$exports" = "T Calc" ] || fail "exports: $exports"
dynamic=$(readelf -d "$launcher")
paths=$(grep -E '\((RPATH|RUNPATH)\)' <<<"$dynamic" | sed -E 's/.*\((RPATH|RUNPATH)\) +Library r[a-z]*path: /\1 /')
[ "$paths" = "$tag [\$ORIGIN]" ] || fail "run path: '$paths', not '$tag [\$ORIGIN]'"
grep -q 'libKestrune' <<<"$dynamic" && fail "linked against the library: $dynamic"
echo "passed: binaries"
