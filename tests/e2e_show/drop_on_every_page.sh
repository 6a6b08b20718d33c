#!/usr/bin/env bash
# Files dropped from a file manager (XDND, as Wine takes drops from Linux) onto the effect buttons of
# pages made after the first paint: page 4's first button, which holds an effect, asks before its
# effect is replaced; several files dropped on page 6 fill its empty buttons in order, a file that
# does not play is left out; each new effect plays from its button.
#   drop_on_every_page.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_drop
nav_item_4=(376 69); nav_item_6=(572 69); page_button_1=(72 151); page_button_2=(190 151)
quiet=200
drops="$E2E_DIR/下载"
mkdir -p "$drops"
for hz in 500 900 1200; do
  sox -n -r 44100 -c 2 -b 16 "$drops/tone_$hz.wav" synth 4 sine "$hz" vol 0.5
done
echo "这不是音频文件" > "$drops/notes.txt"

drop_onto() {  # drop_onto X Y FILE...: X, Y in the main window's coordinates
  local x=$1 y=$2; shift 2
  eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
  xdotool mousemove $(( X + x )) $(( Y + y ))
  /usr/bin/python3 "$(dirname "$0")/../e2e_common/xdnd_drop.py" $(( X + x )) $(( Y + y )) "$@"
}
expect_tone() {  # expect_tone HZ X Y: a click on the button there plays HZ
  local mark; mark=$(e2e_capture_size)
  e2e_click "$2" "$3"
  e2e_wait_sound_since "$mark" "$quiet" || fail "the button at $2,$3 played nothing"
  sleep 1.1  # a second of sound
  local heard; heard=$(python3 "$(dirname "$0")/../e2e_common/capture.py" tone "$E2E_ALSA_FILE" "$mark")
  [ "$heard" -ge $(( $1 - 30 )) ] && [ "$heard" -le $(( $1 + 30 )) ] || fail "the button at $2,$3 played $heard Hz, not $1"
  e2e_click 572 366  # 停止
  e2e_wait_silence "$quiet" || true
}

e2e_start_program || fail "no window"

step "page 4: a drop onto a button that holds an effect asks first"
e2e_click "${nav_item_4[@]}"
sleep 0.5
[ "$(drop_onto "${page_button_1[@]}" "$drops/tone_500.wav")" = accepted ] || fail "page 4's button refused the drop"
question=$(e2e_wait_window '^提示$') || fail "no question before replacing the effect"
import -window root "$shots/replace_question.png"
e2e_keys_to "$question" Return  # 是
e2e_wait_window_gone '^提示$' || fail "the question did not close"
sleep 0.5
expect_tone 500 "${page_button_1[@]}"

step "page 6: three files fill its empty buttons in order, the one that does not play left out"
e2e_click "${nav_item_6[@]}"
sleep 0.5
[ "$(drop_onto "${page_button_1[@]}" "$drops/tone_900.wav" "$drops/notes.txt" "$drops/tone_1200.wav")" = accepted ] ||
  fail "page 6's button refused the drop"
sleep 1.5
[ -z "$(xdotool search --onlyvisible --name '^提示$' 2>/dev/null)" ] || fail "a box came up for a drop onto empty buttons"
import -window root "$shots/left_out_notice.png"
expect_tone 900 "${page_button_1[@]}"
expect_tone 1200 "${page_button_2[@]}"
echo "drops on pages made after the first paint: taken"
