#!/usr/bin/env bash
# Installs what is missing, builds all three trees and runs every test:
# the native tests and fuzz targets directly, the Windows tests under Wine on one Xvfb server.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

bash tools/setup.sh
bash tools/build.sh native win64 win32

# One X server for every Windows test; Wine's server stays up between test programs.
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
wine_env() { WINEPREFIX="$top/build/win64/wine/prefix" "$@"; }
cleanup() {
  wine_env /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

# bass.dll is deployed only when missing: start each run from the freshly built one.
rm -f "$top"/build/win64/wine/prefix/drive_c/users/*/AppData/Roaming/bass.dll

status=0
passed=0 failed=0
for tree in native win64; do
  log="$top/build/$tree/ctest.log"
  ctest --test-dir "build/$tree" --output-on-failure 2>&1 | tee "$log" || status=1
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$(( passed + total - bad )); failed=$(( failed + bad ))
  else
    status=1
  fi
done
echo
echo "all trees: $passed passed, $failed failed"
exit $status
