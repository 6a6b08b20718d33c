# Shared by the outside-in tests: runs the built program under Wine in a folder of its own, on an
# X display, and drives it with xdotool as a user would. Source it, then call e2e_setup.
#   e2e_setup WINE_RUN EXE     WINE_RUN is the build's wine-run.sh, EXE the built program; the
#                              prefix is the build's, or SOUNDBOARD_WINE_ROOT's as wine-run.sh takes it
set -euo pipefail

e2e_setup() {
  E2E_WINE_RUN=$1
  E2E_EXE=$2
  # The prefix, capture file and display of this test's Wine worker (see wine-run.sh).
  eval "$("$E2E_WINE_RUN" --env)"
  E2E_WINE_ROOT=$SOUNDBOARD_WINE_DIR
  E2E_ALSA_FILE=$SOUNDBOARD_ALSA_FILE
  E2E_DIR=$(mktemp -d)
  E2E_XVFB_PID=
  if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:$(( 200 + RANDOM % 100 ))
    Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    E2E_XVFB_PID=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  trap e2e_teardown EXIT
  # A program an earlier test left running on this worker would be the running copy that a new
  # start hands over to: the test starts from a Wine server with no program.
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  cp "$E2E_EXE" "$E2E_DIR/"
  E2E_PROGRAM=$(basename "$E2E_EXE")
}

# Where a script's screenshots go: the build's Wine folder, e2e_NAME; `shots` names it.
e2e_shots() {
  shots="$E2E_WINE_ROOT/$1"
  mkdir -p "$shots"
}
# Ends the script as failed, with a screenshot of the screen as it was.
fail() {
  echo "FAIL: $*" >&2
  import -window root "${shots:-$E2E_WINE_ROOT}/failure.png" 2>/dev/null || true
  exit 1
}
step() { echo "-- $*"; }

e2e_teardown() {
  e2e_stop_program
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null
  rm -rf "$E2E_DIR"
}

e2e_app_data() { ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming 2>/dev/null | head -1; }

# Starts the program in its folder (with any arguments given) and waits (bounded) until its main
# window is on screen.
e2e_start_program() {
  ( cd "$E2E_DIR" && exec "$E2E_WINE_RUN" "./$E2E_PROGRAM" "$@" >/dev/null 2>&1 ) &
  E2E_PID=$!
  # A start on a Wine server that the last stop took down starts that server again: on a machine
  # running the other worker's tests beside it, that has taken over a minute.
  for _ in $(seq 1200); do
    E2E_WINDOW=$(xdotool search --onlyvisible --name '^澜汐音效软件$' 2>/dev/null | head -1 || true)
    [ -n "$E2E_WINDOW" ] && { sleep 0.5; return 0; }
    e2e_program_running || { echo "the program ended before its main window appeared" >&2; return 1; }
    sleep 0.1
  done
  echo "the main window did not appear within 120 s" >&2
  return 1
}

e2e_program_running() { kill -0 "$E2E_PID" 2>/dev/null; }

e2e_stop_program() {
  if [ -n "${E2E_PID:-}" ] && e2e_program_running; then
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    # The next script's Wine must not meet this server on its way out.
    /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
    wait "$E2E_PID" 2>/dev/null || true
  fi
  E2E_PID=
}

# Clicks at a point given in the main window's coordinates.
e2e_click() {
  local x=$1 y=$2 button=${3:-1}
  eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
  xdotool mousemove $(( X + x )) $(( Y + y )) click "$button"
}

# The size of the ALSA capture file now (0 when there is none).
e2e_capture_size() { stat -c %s "$E2E_ALSA_FILE" 2>/dev/null || echo 0; }

# What was played after byte OFFSET of the capture file: its loudest sample (0..32767), and the
# frequency (Hz) of its first second of sound (0 when silent).
e2e_peak_since() { python3 "$(dirname "${BASH_SOURCE[0]}")/capture.py" peak "$E2E_ALSA_FILE" "$1"; }
e2e_frequency_since() { python3 "$(dirname "${BASH_SOURCE[0]}")/capture.py" frequency "$E2E_ALSA_FILE" "$1"; }

# Waits (bounded, 5 s by default) until something louder than QUIET was played after byte OFFSET;
# fails when nothing was. Ends as soon as the sound is there, however loaded the machine.
e2e_wait_sound_since() {
  local offset=$1 quiet=$2 deadline=$(( $(date +%s%N) / 1000000 + ${3:-5000} ))
  while [ $(( $(date +%s%N) / 1000000 )) -lt "$deadline" ]; do
    [ "$(e2e_peak_since "$offset")" -gt "$quiet" ] && return 0
    sleep 0.1
  done
  return 1
}
# The loudest sample played after byte OFFSET within the next MS milliseconds, looked at as it comes
# (Wine starts the capture file again when it reopens the device: what was seen counts).
e2e_loudest_since() {
  local offset=$1 deadline=$(( $(date +%s%N) / 1000000 + $2 )) loudest=0 peak
  while [ $(( $(date +%s%N) / 1000000 )) -lt "$deadline" ]; do
    peak=$(e2e_peak_since "$offset")
    [ "$peak" -gt "$loudest" ] && loudest=$peak
    sleep 0.1
  done
  echo "$loudest"
}
# Waits (bounded) until a second of sound after byte OFFSET is in the capture, then prints its frequency.
e2e_wait_frequency_since() {
  local offset=$1 quiet=$2
  e2e_wait_sound_since "$offset" "$quiet" || { echo 0; return 0; }
  sleep 1.1  # the frequency is judged over the first second of sound
  e2e_frequency_since "$offset"
}
# Waits (bounded, 5 s by default) until half a second passes in which nothing louder than QUIET was
# played: an action that silences the program has then taken effect, however loaded the machine.
e2e_wait_silence() {
  local quiet=$1 deadline=$(( $(date +%s%N) / 1000000 + ${2:-5000} )) mark
  while [ $(( $(date +%s%N) / 1000000 )) -lt "$deadline" ]; do
    mark=$(e2e_capture_size)
    sleep 0.5
    [ "$(e2e_peak_since "$mark")" -le "$quiet" ] && return 0
  done
  return 1
}

# Waits (bounded) for a visible window whose title matches, and prints its id.
e2e_wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { sleep 0.3; echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
e2e_wait_window_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Keys go to the window under the pointer (there is no window manager): the pointer is put on the
# window first, and a lone Shift wakes its keyboard up, since the first key after a move can be lost.
e2e_keys_to() {
  local window=$1; shift
  xdotool mousemove --window "$window" 10 10
  sleep 0.2
  xdotool key shift
  sleep 0.1
  xdotool key "$@"
}
# Opens the context menu on a control of the main window and chooses its n-th item (1-based).
e2e_choose_menu_item() {
  local x=$1 y=$2 n=$3 downs=()
  for _ in $(seq "$n"); do downs+=(Down); done
  e2e_click "$x" "$y" 3
  sleep 0.5
  xdotool key shift
  xdotool key "${downs[@]}" Return
}
