#!/usr/bin/env bash
# What a host does in a show, from outside: an effect whose file does not play is told without a box
# that holds the board up (the next good click plays at once, its button is marked); a quick second
# click on an effect starts it again; a quick second 停止 cuts a fade at once.
#   quick_clicks_and_bad_file.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_show
effect1=(72 151); effect2=(190 151); stop_button=(572 366)
quiet=200

step "first start: the default board is deployed"
e2e_start_program || fail "no window"
e2e_stop_program

# 开场音乐 (slot 1): 0.15 s at 440 Hz, then 700 Hz for 6 s, so that each start of it can be counted.
# 热烈掌声 (slot 2): bytes that no decoder takes.
python3 - "$E2E_DIR/music/开场音乐.mp3" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], 'wb') as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
    def tone(i):
        hz = 440 if i < 44100 * 0.15 else 700
        return int(16000 * math.sin(2 * math.pi * hz * i / 44100))
    w.writeframes(b''.join(struct.pack('<hh', v, v) for v in (tone(i) for i in range(44100 * 6))))
PY
head -c 20000 /dev/zero | tr '\0' x > "$E2E_DIR/music/热烈掌声.mp3"
e2e_start_program || fail "no window after the files changed"

step "a file that does not play: no box, and the next good click plays at once"
e2e_click "${effect2[@]}"
sleep 2  # the first refusal may wait for the codec framework's start
box=$(xdotool search --onlyvisible --name '^(错误|提示|澜汐音效软件)$' 2>/dev/null | grep -v "^$E2E_WINDOW$" | head -1 || true)
[ -z "$box" ] || fail "a box came up for the file that does not play"
import -window root "$shots/notice.png"
mark=$(e2e_capture_size)
e2e_click "${effect1[@]}"
e2e_wait_sound_since "$mark" "$quiet" 1500 || fail "the good click after a bad file played nothing"

step "an effect clicked twice 0.2 s apart starts twice"
sleep 1
mark=$(e2e_capture_size)
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
xdotool mousemove $(( X + effect1[0] )) $(( Y + effect1[1] )) click --repeat 2 --delay 200 1
sleep 1
starts=$(python3 "$(dirname "$0")/../e2e_common/capture.py" starts "$E2E_ALSA_FILE" "$mark" 570)
[ "$starts" -eq 2 ] || fail "two quick clicks started the effect $starts times"

step "停止 twice 0.2 s apart cuts a 3 s fade at once"
e2e_stop_program
printf '[playback]\r\nfade_out_ms=3000\r\n' > "$E2E_DIR/settings.ini"
e2e_start_program || fail "no window with the fade set"
e2e_click "${effect1[@]}"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
xdotool mousemove $(( X + stop_button[0] )) $(( Y + stop_button[1] )) click --repeat 2 --delay 200 1
sleep 0.5
mark=$(e2e_capture_size)
sleep 0.5
loudest=$(e2e_peak_since "$mark")
[ "$loudest" -le "$quiet" ] || fail "the fade ran on after the second 停止 (peak $loudest)"
echo "quick clicks and a bad file: as a host expects"
