#!/usr/bin/env bash
# libKestrune.so exports Calc and nothing else; launcher finds it through its
# run path, $ORIGIN, written as DT_RUNPATH; it is loaded at run time, not linked.
#   binaries_test.sh LAUNCHER LIBRARY
set -uo pipefail
launcher=$1
library=$2
fail() { echo "FAILED: $*"; exit 1; }
for tool in nm readelf; do command -v "$tool" >/dev/null || fail "missing $tool"; done

exports=$(nm -D --defined-only "$library" | awk '{print $2, $3}')
[ "$exports" = "T Calc" ] || fail "exports: $exports"
dynamic=$(readelf -d "$launcher")
grep -q 'RUNPATH.*\[\$ORIGIN\]' <<<"$dynamic" || fail "no RUNPATH \$ORIGIN: $dynamic"
grep -q '(RPATH)' <<<"$dynamic" && fail "an RPATH, which LD_LIBRARY_PATH cannot override"
grep -q 'libKestrune' <<<"$dynamic" && fail "linked against the library: $dynamic"
echo "passed: binaries"
