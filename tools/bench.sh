#!/usr/bin/env bash
# Builds and runs every benchmark program (bench/*), native ones directly and Windows ones under
# Wine, and the benchmark scripts that drive the built program from outside; prints their figures.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
bash tools/setup.sh
bash tools/build.sh native win64
for b in build/native/bin/*_bench; do [ -x "$b" ] && { echo "== $(basename "$b")"; "$b"; }; done
for b in build/win64/bin/*_bench.exe; do [ -f "$b" ] && { echo "== $(basename "$b")"; build/win64/wine-run.sh "$b"; }; done
for s in bench/*/*_bench.sh; do [ -f "$s" ] && { echo "== $(basename "$s")"; bash "$s" build/win64; }; done
