#!/usr/bin/env bash
# Show control from outside, as a host uses it: a toggle effect stopped by its second click, two
# effects overlapping silenced by the stop-all hotkey, an effect at -12 dB heard at a quarter of the
# same file at 0 dB, a hold effect that sounds only while the mouse button is down, Escape that
# stops, and 试听 heard on the monitor alone.
#   show_control.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_show
monitor_file=$SOUNDBOARD_ALSA_MONITOR_FILE
effect=( "" "72 151" "190 151" "308 151" "426 151" )  # 音效1..音效4, page 1
quiet=200
at() { read -r x y <<<"${effect[$1]}"; echo "$x $y"; }

step "first start: the default board is deployed"
e2e_start_program || fail "no window"
e2e_stop_program

# 音效1 700 Hz and 音效2..4 500 Hz, 6 s each, all at the same level.
tone() {  # path hz
  python3 - "$1" "$2" <<'PY'
import math, struct, sys, wave
hz = float(sys.argv[2])
with wave.open(sys.argv[1], 'wb') as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
    w.writeframes(b''.join(struct.pack('<hh', v, v) for v in (int(12000 * math.sin(2 * math.pi * hz * i / 44100)) for i in range(44100 * 6))))
PY
}
tone "$E2E_DIR/music/开场音乐.mp3" 700
for f in 热烈掌声 欢呼声 鼓声滚奏; do tone "$E2E_DIR/music/$f.mp3" 500; done
printf '[playback]\r\noverlap=1\r\nmonitor=Out: monitor\r\n[commands]\r\nstop_all=CTRL+ALT+S键\r\n[slot.1]\r\npress=toggle\r\n[slot.3]\r\ngain_db=-12\r\n[slot.4]\r\nhold=1\r\n' > "$E2E_DIR/settings.ini"
e2e_start_program || fail "no window with the show settings"

step "toggle: the second click stops the effect"
mark=$(e2e_capture_size)
e2e_click $(at 1)
e2e_wait_sound_since "$mark" "$quiet" || fail "the first click played nothing"
sleep 1.1  # the tone is judged over its first second: the median of 50 ms windows, which a gap does not move
hz=$(python3 "$(dirname "$0")/../e2e_common/capture.py" tone "$E2E_ALSA_FILE" "$mark")
[ "$hz" -ge 690 ] && [ "$hz" -le 710 ] || fail "the first click played ${hz} Hz, not the 700 Hz effect"
e2e_click $(at 1)
e2e_wait_silence "$quiet" || fail "the second click of a toggle effect did not stop it"

step "the stop-all hotkey silences two effects that overlap"
mark=$(e2e_capture_size)
e2e_click $(at 1)
e2e_wait_sound_since "$mark" "$quiet" || fail "the toggle effect did not start again"
echo "   first: $(e2e_frequency_since "$mark") Hz"
e2e_click $(at 2)
sleep 0.8
mark=$(e2e_capture_size)
sleep 0.3
together=$(e2e_peak_since "$mark"); echo "   together: peak $together, $(e2e_frequency_since "$mark") Hz"
# Each alone peaks at half its 12000 (the volume at start is 50): together they reach about 12000.
[ "$together" -gt 9000 ] || fail "the two effects did not sound together (peak $together)"
import -window root "$shots/two_effects.png"
xdotool key ctrl+alt+s
e2e_wait_silence "$quiet" 3000 || fail "Ctrl+Alt+S did not stop everything"

step "-12 dB is a quarter of the level of the same file at 0 dB"
mark=$(e2e_capture_size); e2e_click $(at 2); full=$(e2e_loudest_since "$mark" 1000)
xdotool key ctrl+alt+s; e2e_wait_silence "$quiet" || fail "stop all"
mark=$(e2e_capture_size); e2e_click $(at 3); lowered=$(e2e_loudest_since "$mark" 1000)
xdotool key ctrl+alt+s; e2e_wait_silence "$quiet" || fail "stop all"
echo "   0 dB: peak $full; -12 dB: peak $lowered"
python3 -c "import sys; r = $lowered / $full; sys.exit(0 if 0.21 <= r <= 0.29 else 1)" || fail "-12 dB gave $lowered of $full"

step "hold: the effect sounds while the mouse button is down, and not after"
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
read -r hx hy <<<"${effect[4]}"
mark=$(e2e_capture_size)
xdotool mousemove $(( X + hx )) $(( Y + hy )) mousedown 1
e2e_wait_sound_since "$mark" "$quiet" 3000 || fail "the hold effect did not sound while held"
sleep 0.5
xdotool mouseup 1
e2e_wait_silence "$quiet" 2000 || fail "the hold effect sounded on after the release"

step "Escape stops"
e2e_click $(at 2)
sleep 0.5
e2e_keys_to "$E2E_WINDOW" Escape
e2e_wait_silence "$quiet" 3000 || fail "Escape did not stop the effect"

step "试听 plays on the monitor alone"
main_mark=$(e2e_capture_size)
monitor_mark=$(stat -c %s "$monitor_file" 2>/dev/null || echo 0)
e2e_choose_menu_item $(at 2) 6  # 试听
monitor_peak=0
for _ in $(seq 30); do
  monitor_peak=$(python3 "$(dirname "$0")/../e2e_common/capture.py" peak "$monitor_file" "$monitor_mark")
  [ "$monitor_peak" -gt "$quiet" ] && break
  sleep 0.1
done
[ "$monitor_peak" -gt "$quiet" ] || fail "the monitor heard nothing of 试听"
main_peak=$(e2e_peak_since "$main_mark")
[ "$main_peak" -le "$quiet" ] || fail "the audience heard the preview (peak $main_peak)"
echo "show control: as a host expects"
