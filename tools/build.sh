#!/usr/bin/env bash
# Configures and builds the trees under build/: native (ASan+UBSan), win64, win32.
# Usage: tools/build.sh [native|win64|win32]...   (default: all three)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build_root="${SOUNDBOARD_BUILD_ROOT:-$top/build}"  # a helper working in parallel can build elsewhere
trees=("$@"); [ ${#trees[@]} -gt 0 ] || trees=(native win64 win32)
jobs=$(nproc)

for tree in "${trees[@]}"; do
  dir="$build_root/$tree"
  case "$tree" in
    native) args=(-DCMAKE_BUILD_TYPE=Debug -DSOUNDBOARD_SANITIZE=ON) ;;
    win64)  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-x86_64.cmake") ;;
    win32)  args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-i686.cmake" -DSOUNDBOARD_TESTS=OFF) ;;
    *) echo "build.sh: unknown tree '$tree'" >&2; exit 2 ;;
  esac
  [ -f "$dir/build.ninja" ] || cmake -S "$top" -B "$dir" -G Ninja "${args[@]}" >/dev/null
  echo "build.sh: building $tree"
  cmake --build "$dir" -j "$jobs"
done
