#!/usr/bin/env bash
# Builds and runs every benchmark program (bench/*), native ones directly and Windows ones under
# Wine, and the benchmark scripts that drive the built program from outside; prints their figures.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
bash tools/setup.sh
bash tools/build.sh native win64
# A bench that fails is named, the rest still run, and the script fails at the end.
failed=()
run() {
  local name=$1; shift
  echo "== $name"
  "$@" || { echo "== $name FAILED (exit $?)"; failed+=("$name"); }
}
# A crash ends the program at once instead of waiting in Wine's debugger.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winedbg.exe=d"
for b in build/native/bin/*_bench; do [ -x "$b" ] && run "$(basename "$b")" "$b"; done
for b in build/win64/bin/*_bench.exe; do [ -f "$b" ] && run "$(basename "$b")" build/win64/wine-run.sh "$b"; done
for s in bench/*/*_bench.sh; do [ -f "$s" ] && run "$(basename "$s")" bash "$s" build/win64; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench.sh: ${#failed[@]} failed: ${failed[*]}" >&2
  exit 1
fi
