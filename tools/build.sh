#!/usr/bin/env bash
# Configures and builds the trees under build/: native (ASan+UBSan), win64, win32.
# Usage: tools/build.sh [--configure-only | --program-only] [native|win64|win32]...   (default: all three)
#   --program-only  builds the program alone (tools/package.sh), not the tests and benches
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build_root="${SOUNDBOARD_BUILD_ROOT:-$top/build}"  # a helper working in parallel can build elsewhere
configure_only=0 program_only=0
if [ "${1:-}" = --configure-only ]; then configure_only=1; shift; fi
if [ "${1:-}" = --program-only ]; then program_only=1; shift; fi
trees=("$@"); [ ${#trees[@]} -gt 0 ] || trees=(native win64 win32)
jobs=$(nproc)

# A compiler cache keyed by content: a tree built again from scratch, in this folder or in a clone
# elsewhere, compiles only what changed (paths below the tree are hashed relative to it).
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi

for tree in "${trees[@]}"; do
  dir="$build_root/$tree"
  targets=()
  case "$tree" in
    native) args=(-DCMAKE_BUILD_TYPE=Debug -DSOUNDBOARD_SANITIZE=ON) ;;
    # The test tree: optimised as the release, without debug information (which made every test
    # program over 30 MB and linking the slowest step of the build).
    win64)  args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
                  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-x86_64.cmake")
            # tools/test.sh's number of Wine workers: a test that runs alone takes them all.
            [ -z "${SOUNDBOARD_WINE_WORKERS:-}" ] || args+=(-DSOUNDBOARD_WINE_WORKERS="$SOUNDBOARD_WINE_WORKERS") ;;
    # The 32-bit release: the program alone (its debug information kept apart), compiled and linked.
    win32)  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-i686.cmake" -DSOUNDBOARD_TESTS=OFF)
            targets=(--target LanxiSoundboard) ;;
    *) echo "build.sh: unknown tree '$tree'" >&2; exit 2 ;;
  esac
  cmake -S "$top" -B "$dir" -G Ninja "${args[@]}" >/dev/null  # quick on a configured tree; takes changed settings
  [ "$configure_only" -eq 0 ] || continue
  [ "$program_only" -eq 0 ] || targets=(--target LanxiSoundboard)
  echo "build.sh: building $tree"
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
done
