#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it: under Wine on the user's display,
# or, with no display, under Xvfb with a screenshot written to build/run/screenshot.png.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

bash tools/setup.sh
bash tools/build.sh win64

# The program deploys its store and effects beside itself: give it a folder of its own.
run_dir="$top/build/run"
mkdir -p "$run_dir"
cp build/win64/bin/LanxiSoundboard.exe "$run_dir/"
cd "$run_dir"
# The user's own prefix, apart from the tests', with windows handed to the window manager.
export SOUNDBOARD_WINE_ROOT="$run_dir/wine" SOUNDBOARD_WINE_MANAGED=1

if [ -n "${DISPLAY:-}" ]; then
  exec "$top/build/win64/wine-run.sh" ./LanxiSoundboard.exe
fi

echo "run.sh: no display; starting under Xvfb and writing $run_dir/screenshot.png"
xvfb-run -a -s '-screen 0 1280x900x24' bash -c '
  "$1" ./LanxiSoundboard.exe &
  for _ in $(seq 60); do
    xdotool search --name "澜汐音效软件" >/dev/null 2>&1 && break; sleep 1
  done
  sleep 3
  import -window root screenshot.png
  echo "run.sh: screenshot written; closing the program"
  WINEPREFIX="$2/prefix" /usr/lib/wine/wineserver -k
' _ "$top/build/win64/wine-run.sh" "$SOUNDBOARD_WINE_ROOT"
