#!/usr/bin/env bash
# The command line from outside. A wrong one ends with exit code 2 and one line on standard error
# naming what is wrong, before anything is made or written; --help prints the usage and ends with 0.
# With no copy running, --play starts the program and the effect sounds. With a copy running and
# another window in front, each option ends with 0, its command is done by the running copy, no
# other window comes up and the focus stays where it was.
#   command_line.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_command_line
quiet=200
main_windows() { xdotool search --onlyvisible --name '^澜汐音效软件$' 2>/dev/null | sort -u; }
# Runs the program once with the given arguments in its folder; its exit code, stdout and stderr
# land in $code, $out and $err (outside the folder, which is checked for what a start writes).
out=$(mktemp) err=$(mktemp)
run_with() {
  ( cd "$E2E_DIR" && exec "$E2E_WINE_RUN" "./$E2E_PROGRAM" "$@" >"$out" 2>"$err" ) && code=0 || code=$?
}
front_pid=
# The other program's window goes too: left running, it would hold the test's output open.
trap '[ -z "$front_pid" ] || kill "$front_pid" 2>/dev/null; rm -f "$out" "$err"; e2e_teardown' EXIT

step "wrong command lines: exit code 2, one line naming the problem, nothing made or written"
bad_lines=("--play abc|--play" "--play 0|“0”" "--play 141|“141”" "--play|--play" "--page 7|“7”"
           "--fade-all 20000|“20000”" "--stop-all now|“now”" "--play 3 --stop-all|“--stop-all”" "--bogus|“--bogus”"
           "--toggle -1|“-1”")
for case in "${bad_lines[@]}"; do
  arguments=${case%%|*} named=${case#*|}
  # shellcheck disable=SC2086  # the arguments are split on purpose
  run_with $arguments
  [ "$code" -eq 2 ] || fail "'$arguments' ended with $code, not 2"
  [ "$(wc -l < "$err")" -eq 1 ] || fail "'$arguments' wrote $(wc -l < "$err") lines on stderr: $(cat "$err")"
  grep -qF -- "$named" "$err" || fail "'$arguments' did not name '$named': $(cat "$err")"
  [ "$(ls "$E2E_DIR")" = "$E2E_PROGRAM" ] || fail "'$arguments' wrote into the folder: $(ls "$E2E_DIR" | tr '\n' ' ')"
  echo "   $arguments -> $(cat "$err")"
done
[ -z "$(main_windows)" ] || fail "a wrong command line left a window"

step "--help: the usage on stdout, exit code 0, nothing written"
run_with --help
[ "$code" -eq 0 ] || fail "--help ended with $code"
for option in "--play N" "--stop N" "--toggle N" "--stop-all" "--fade-all [MS]" "--page P"; do
  grep -qF -- "$option" "$out" || fail "the usage does not name $option: $(cat "$out")"
done
[ "$(ls "$E2E_DIR")" = "$E2E_PROGRAM" ] || fail "--help wrote into the folder"

step "--play 1 with no copy running: the program starts and the effect sounds"
rm -f "$E2E_ALSA_FILE"
e2e_start_program --play 1 || fail "--play 1 started no window"
e2e_wait_sound_since 0 "$quiet" 20000 || fail "--play 1 started the program but its effect was not heard"
e2e_stop_program

# 开场音乐 (slot 1): 6 s at 700 Hz, long enough to be stopped.
python3 - "$E2E_DIR/music/开场音乐.mp3" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], 'wb') as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
    tone = (int(16000 * math.sin(2 * math.pi * 700 * i / 44100)) for i in range(44100 * 6))
    w.writeframes(b''.join(struct.pack('<hh', v, v) for v in tone))
PY
e2e_start_program || fail "no window on the plain start"
first=$E2E_WINDOW
settings_before=$(cat "$E2E_DIR/settings.ini" 2>/dev/null || true)

# Another program's window in front, holding the focus.
xmessage -geometry 300x80+900+700 "another program" 2>/dev/null &
front_pid=$!
front=$(e2e_wait_window '^xmessage$') || fail "the other program's window did not appear"
xdotool windowfocus --sync "$front"
focus=$(xdotool getwindowfocus)

# Hands the arguments to the running copy: exit code 0, the running window alone, the focus unmoved.
hand_over() {
  run_with "$@"
  [ "$code" -eq 0 ] || fail "'$*' with a copy running ended with $code: $(cat "$err")"
  [ "$(main_windows)" = "$first" ] || fail "'$*' left main windows '$(main_windows | tr '\n' ' ')'"
  [ "$(xdotool getwindowfocus)" = "$focus" ] || fail "'$*' took the focus"
}

step "--play 1 to the running copy"
sleep 1
mark=$(e2e_capture_size)
hand_over --play 1
e2e_wait_sound_since "$mark" "$quiet" || fail "--play 1 to the running copy was not heard"
sleep 1.1  # the tone is judged over its first second
frequency=$(python3 "$(dirname "$0")/../e2e_common/capture.py" tone "$E2E_ALSA_FILE" "$mark")
[ "$frequency" -ge 680 ] && [ "$frequency" -le 720 ] || fail "--play 1 was not heard as 开场音乐's 700 Hz (got $frequency Hz)"

step "--stop-all silences it"
hand_over --stop-all
e2e_wait_silence "$quiet" || fail "--stop-all did not silence the effect"

step "--toggle 1 plays it, --toggle 1 again stops it"
mark=$(e2e_capture_size)
hand_over --toggle 1
e2e_wait_sound_since "$mark" "$quiet" || fail "--toggle 1 did not play the silent effect"
hand_over --toggle 1
e2e_wait_silence "$quiet" || fail "a second --toggle 1 did not stop the effect"

step "--stop 1 stops it"
mark=$(e2e_capture_size)
hand_over --play 1
e2e_wait_sound_since "$mark" "$quiet" || fail "--play 1 was not heard"
hand_over --stop 1
e2e_wait_silence "$quiet" || fail "--stop 1 did not stop the effect"

step "--fade-all 300 and --fade-all fade it out"
for fade in "--fade-all 300" "--fade-all"; do
  mark=$(e2e_capture_size)
  hand_over --play 1
  e2e_wait_sound_since "$mark" "$quiet" || fail "--play 1 was not heard"
  # shellcheck disable=SC2086
  hand_over $fade
  e2e_wait_silence "$quiet" || fail "'$fade' did not fade the effect out"
done

step "--page 3 shows page 3, as its navigation item does"
xdotool mousemove 1200 880
effect_area() { eval "$(xdotool getwindowgeometry --shell "$first")"; import -window root -crop "600x270+$X+$(( Y + 110 ))" +repage "$1"; }
hand_over --page 3
sleep 0.8
effect_area "$shots/page3_by_command.png"
nav_item() { e2e_click $(( 57 + 103 * ($1 - 1) )) 69; xdotool mousemove 1200 880; sleep 0.8; }
nav_item 1
effect_area "$shots/page1.png"
nav_item 3
effect_area "$shots/page3_by_item.png"
[ "$(compare -metric AE "$shots/page3_by_command.png" "$shots/page3_by_item.png" null: 2>&1)" = 0 ] ||
  fail "--page 3 does not show what the third item shows"
[ "$(compare -metric AE "$shots/page3_by_command.png" "$shots/page1.png" null: 2>&1)" != 0 ] ||
  fail "--page 3 left the first page shown"

[ "$settings_before" = "$(cat "$E2E_DIR/settings.ini" 2>/dev/null || true)" ] || fail "a command changed settings.ini"
echo "command line: all checks passed"
