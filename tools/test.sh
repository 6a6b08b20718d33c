#!/usr/bin/env bash
# Installs what is missing, builds all three trees and runs every test: the native tests and fuzz
# targets directly, the Windows tests under Wine, several at once, each on a worker of its own
# (prefix, Wine server, X display, ALSA capture file). Prints the time of each phase at the end.
# (Building the other trees beside the Windows tests, even at the lowest priority, made the tests
# that listen to real-time audio fail on a 2-core machine: every tree is built first.)
#   SOUNDBOARD_WINE_WORKERS  how many Windows tests run at once (default: the number of cores)
set -eEuo pipefail
trap 'echo "test.sh: failed: $BASH_COMMAND" >&2' ERR
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

phases=()
started=$(date +%s%N)
phase_started=$started
# Records a phase that began at the last end_phase (or at $2, nanoseconds, when given).
end_phase() {
  local now from; now=$(date +%s%N); from=${2:-$phase_started}
  phases+=("$(printf '%-40s %6.1f s' "$1" "$(( (now - from) / 1000000 ))e-3")")
  phase_started=$now
}
print_phases() {
  echo
  echo "phases:"
  printf '  %s\n' "${phases[@]}"
  printf '  %-40s %6.1f s\n' "in all" "$(( ($(date +%s%N) - started) / 1000000 ))e-3"
}

workers=${SOUNDBOARD_WINE_WORKERS:-$(nproc)}
[ "$workers" -ge 1 ] || workers=1
export SOUNDBOARD_WINE_WORKERS=$workers

bash tools/setup.sh
end_phase "set-up"
for tree in win64 native win32; do
  bash tools/build.sh "$tree"
  end_phase "build $tree"
done
# The release packages of these builds, which the release tests check, install and unpack.
bash tools/package.sh
end_phase "packages"

wine_run="$top/build/win64/wine-run.sh"
wine_root="$top/build/win64/wine"

# One X server per worker, on displays base .. base+workers-1.
display_base=$(( 100 + RANDOM % 300 ))
xvfb_pids=()
cleanup() {
  local w
  for (( w = 0; w < workers; w++ )); do
    WINEPREFIX="$wine_root/worker$w/prefix" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  done
  [ ${#xvfb_pids[@]} -eq 0 ] || kill "${xvfb_pids[@]}" 2>/dev/null || true
}
trap cleanup EXIT
for (( w = 0; w < workers; w++ )); do
  Xvfb ":$(( display_base + w ))" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pids+=($!)
done
export SOUNDBOARD_DISPLAY_BASE=$display_base

# Each worker's prefix is made (once per tree) and its Wine server kept up for the whole run, so
# that the server's start is paid once per worker, not once per test.
prepare_worker() {
  local w=$1
  export CTEST_RESOURCE_GROUP_0_WINE="id:$w,slots:1"
  "$wine_run" --prepare
  eval "$("$wine_run" --env)"
  for _ in $(seq 50); do xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && break; sleep 0.1; done
  # Making the prefix left a server running that would end a few seconds after its last program:
  # it gives way to one that stays.
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w
  /usr/lib/wine/wineserver -p
  # The prefix's services start with the first program and live as long as the server: started
  # here, they do not hold the first test's output open until its time-out.
  "$wine_run" cmd /c exit </dev/null >/dev/null 2>&1
  # bass.dll is deployed only when missing: start each run from the freshly built one.
  rm -f "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/bass.dll
}
prepared=()
for (( w = 0; w < workers; w++ )); do prepare_worker "$w" & prepared+=($!); done
# The release tests' fresh prefix, made once per run; each of them works in a copy of it.
DISPLAY=":$display_base" bash tests/e2e_release/release_prefix.sh "$wine_run" --make >/dev/null 2>&1 & prepared+=($!)

passed=0 failed=0 status=0
# Adds up one tree's ctest log; a log without ctest's summary line counts as a failure.
count_tree() {
  local log=$1 line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)
  if [ -z "$line" ]; then status=1; return; fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$(( passed + total - bad )); failed=$(( failed + bad ))
  [ "$bad" -eq 0 ] || status=1
}

# The native tests need no Wine: they run while the workers are made.
native_log="$top/build/native/ctest.log"
ctest --test-dir build/native --output-on-failure -j "$(nproc)" 2>&1 | tee "$native_log" || true
count_tree "$native_log"
end_phase "tests native (workers starting)"
for pid in "${prepared[@]}"; do wait "$pid"; done

resources="$top/build/win64/wine-workers.json"
{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"wine": ['
  for (( w = 0; w < workers; w++ )); do
    [ "$w" -eq 0 ] || printf ', '
    printf '{"id": "%d", "slots": 1}' "$w"
  done
  printf ']}]}\n'
} > "$resources"
end_phase "wine workers (the rest of their start)"

win_log="$top/build/win64/ctest.log"
ctest --test-dir build/win64 --output-on-failure -j "$workers" --resource-spec-file "$resources" 2>&1 | tee "$win_log" || true
count_tree "$win_log"
end_phase "tests win64"

print_phases
echo
echo "all trees: $passed passed, $failed failed"
exit $status
