#!/usr/bin/env bash
# What the program costs while a user leaves it open: the real program under Wine, started in a folder
# of its own, left to run one whole turn of the four banners (the state a show lives in), then the CPU
# time of its process and of the Wine server over a window of SECONDS (10 by default), first with the
# main window shown and idle (the banner animating), then covered by another window (the empty
# program startup_bench times, which stands exactly over it), then minimised. Prints each as a share of one core. More programs given after the build are measured
# the same way in the same run (an older build, to compare). Asserts nothing.
#   idle_bench.sh [BUILD_DIR] [OTHER_PROGRAM.exe ...]     BUILD_DIR: the win64 tree (build/win64)
#   IDLE_BENCH_SECONDS=N   the measuring window
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$top/build/win64}" && pwd)"
shift || true
programs=("$build/bin/LanxiSoundboard.exe" "$@")
seconds="${IDLE_BENCH_SECONDS:-10}"
turn_seconds="${IDLE_BENCH_TURN_SECONDS:-22}"  # the four banners take 5 s each
settle_seconds=3
minimise_button=(572 12)
cover="$build/bin/empty_window.exe"  # the caption's minimise button, in the main window's coordinates
# A prefix of its own: the bench ends its Wine server between programs, which must not end a test's.
export SOUNDBOARD_WINE_ROOT="${SOUNDBOARD_WINE_ROOT:-$build/wine/idle_bench}"
source "$top/tests/e2e_common/session.sh"
e2e_setup "$build/wine-run.sh" "${programs[0]}"
# Minimised by its own caption button: with no window manager only a window that Wine manages alone
# (not handed to X as managed) is minimised.
for exe in "${programs[@]}"; do
  "$build/wine-run.sh" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$exe")\\X11 Driver" \
    /v Managed /d N /f >/dev/null 2>&1
done

# The Linux processes of this prefix whose name matches: the program (named after its file) and the
# Wine server.
prefix_pids() {
  local name=$1 pid
  for pid in $(pgrep -x "$name" 2>/dev/null || true); do
    if { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then echo "$pid"; fi
  done
}
# CPU time in nanoseconds, every thread of the processes given summed (from the scheduler's own
# count, finer than the clock ticks of /proc/PID/stat).
cpu_ns() {
  local pid total=0 task
  for pid in "$@"; do
    for task in /proc/"$pid"/task/*/schedstat; do
      [ -r "$task" ] && total=$(( total + $(cut -d' ' -f1 "$task" 2>/dev/null || echo 0) ))
    done
  done
  echo "$total"
}
# Measures the program and the server over the window; prints "program% server% total%".
measure() {
  local program_pid=$1 server_pid=$2 p0 s0 t0 p1 s1 t1
  p0=$(cpu_ns "$program_pid"); s0=$(cpu_ns "$server_pid"); t0=$(date +%s%N)
  sleep "$seconds"
  p1=$(cpu_ns "$program_pid"); s1=$(cpu_ns "$server_pid"); t1=$(date +%s%N)
  awk -v p=$(( p1 - p0 )) -v s=$(( s1 - s0 )) -v t=$(( t1 - t0 )) \
    'BEGIN { printf "%6.2f %6.2f %6.2f", 100 * p / t, 100 * s / t, 100 * (p + s) / t }'
}

printf '%-48s %-10s %8s %8s %8s\n' "program" "window" "program" "server" "together"
for exe in "${programs[@]}"; do
  E2E_EXE=$exe
  e2e_stop_program
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  rm -rf "$E2E_DIR" && mkdir -p "$E2E_DIR" && cp "$exe" "$E2E_DIR/"
  E2E_PROGRAM=$(basename "$exe")
  e2e_start_program || { echo "idle bench: $exe did not start" >&2; exit 1; }
  sleep "$turn_seconds"
  name=$(basename "$exe" .exe); name=${name:0:15}  # the kernel keeps 15 characters of a name
  program_pid=$(prefix_pids "$name" | head -1)
  server_pid=$(prefix_pids 'wineserver(64)?' | head -1)
  [ -n "$program_pid" ] && [ -n "$server_pid" ] || { echo "idle bench: no process found for $exe" >&2; exit 1; }
  xdotool mousemove 1270 890  # the pointer away from the window: nothing hovers
  sleep 1
  label=$(realpath --relative-to="$top/.." "$exe" 2>/dev/null || echo "$exe")
  printf '%-48s %-10s %7s%% %7s%% %7s%%\n' "$label" shown $(measure "$program_pid" "$server_pid")
  ( cd "$E2E_DIR" && exec "$build/wine-run.sh" "$cover" >/dev/null 2>&1 ) &
  cover_pid=$!
  sleep "$settle_seconds"
  printf '%-48s %-10s %7s%% %7s%% %7s%%\n' "$label" covered $(measure "$program_pid" "$server_pid")
  kill "$cover_pid" 2>/dev/null || true
  wait "$cover_pid" 2>/dev/null || true
  sleep 1
  e2e_click "${minimise_button[@]}"
  xdotool mousemove 1270 890
  sleep "$settle_seconds"
  printf '%-48s %-10s %7s%% %7s%% %7s%%\n' "$label" minimised $(measure "$program_pid" "$server_pid")
done
echo "(shares of one core over ${seconds} s: shown from ${turn_seconds} s after the start, covered and minimised from ${settle_seconds} s after)"
