#!/usr/bin/env bash
# A host's hotkeys and edits, as seen from outside: attach a new effect file to a page-six button
# through the real open-file dialog and input box, bind Ctrl+F1 to it through the context menu and
# the capture window and hear it, bind F2 to 停止 and stop it with that, switch the hotkeys off and
# on, and delete the effect again.
#   hotkeys_e2e.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_hotkeys

# Places in the main window: the sixth navigation item's centre; the tab control stands at (0,109),
# a page's first button at (27,22) on it.
nav_item_6=(572 69); page_button_1=(72 151)
stop_button=(572 366); start_hotkeys=(464 414); stop_hotkeys=(572 414)
# The 添加 button of the capture window, (40,117) 136 x 24; 打开 of the open-file dialog.
capture_add=(108 129); file_dialog_open=(590 327)
quiet=200

# The capture window: the program's window of 226 x 174 without a title. (A window found by the
# search may be gone by the time its size is asked.)
is_capture_window() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
  eval "$geometry"
  [ "$WIDTH" = 226 ] && [ "$HEIGHT" = 174 ]
}
wait_capture_window() {
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name '^$' 2>/dev/null || true); do
      is_capture_window "$id" && { sleep 0.3; echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
capture_window_open() {
  local id
  for id in $(xdotool search --onlyvisible --name '^$' 2>/dev/null || true); do
    is_capture_window "$id" && return 0
  done
  return 1
}
# Plays with the given command and checks what was heard.
expect_tone() {  # label, command...
  local label=$1; shift
  local mark; mark=$(e2e_capture_size)
  "$@"
  local hz; hz=$(e2e_wait_frequency_since "$mark" "$quiet")
  echo "   $label: ${hz} Hz"
  [ "$hz" -ge 690 ] && [ "$hz" -le 710 ] || fail "$label: heard ${hz} Hz, not the 700 Hz effect"
}
# An action that stops what plays: silence comes (bounded wait).
expect_silence() {  # label, command...
  local label=$1; shift
  "$@"
  e2e_wait_silence "$quiet" || fail "$label: something played"
}
# An action that must start nothing: the silence before it lasts a good while after it.
expect_nothing_starts() {  # label, command...
  local label=$1; shift
  local mark; mark=$(e2e_capture_size)
  "$@"
  sleep 1.5
  [ "$(e2e_peak_since "$mark")" -le "$quiet" ] || fail "$label: something played"
}

step "start in an empty folder"
e2e_start_program || fail "no main window"
# A long 700 Hz tone for the new effect, put where the program looks for effects.
python3 - "$E2E_DIR/music/long_tone.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], 'wb') as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
    frames = b''.join(struct.pack('<hh', v, v) for v in
                      (int(16000 * math.sin(2 * math.pi * 700 * i / 44100)) for i in range(44100 * 6)))
    w.writeframes(frames)
PY

step "attach long_tone.wav to the first button of page six"
e2e_click "${nav_item_6[@]}"
sleep 0.3
e2e_choose_menu_item "${page_button_1[@]}" 3  # 添加音效
notice=$(e2e_wait_window '^提示$') || fail "no notice before the file dialog"
e2e_keys_to "$notice" Return
e2e_wait_window_gone '^提示$' || fail "the notice did not close"
dialog=$(e2e_wait_window '^打开$') || fail "no open-file dialog"
sleep 0.5
e2e_keys_to "$dialog" End  # the file name field has the keyboard
xdotool type --delay 30 "long_tone.wav"
xdotool mousemove --window "$dialog" "${file_dialog_open[@]}" click 1
e2e_wait_window_gone '^打开$' || fail "the open-file dialog did not close"
box=$(e2e_wait_window '^输入音效名称$') || fail "no input box"
e2e_keys_to "$box" Return  # the proposed title, long_tone
e2e_wait_window_gone '^输入音效名称$' || fail "the input box did not close"
# Either box may come: 添加成功 (titled 提示, never the system's "错误") or 添加失败.
done_box=$(e2e_wait_window '^(提示|错误|信息：)$') || fail "no message after adding"
[ -z "$(xdotool search --onlyvisible --name '^信息：$' 2>/dev/null)" ] || fail "添加失败"
[ -z "$(xdotool search --onlyvisible --name '^错误$' 2>/dev/null)" ] || fail "a success titled as an error"
e2e_keys_to "$done_box" Return
e2e_wait_window_gone '^提示$' || fail "the message did not close"
expect_tone "a click on the new effect's button" e2e_click "${page_button_1[@]}"
expect_silence "停止" e2e_click "${stop_button[@]}"

step "bind Ctrl+F1 to it through the context menu and the capture window"
e2e_choose_menu_item "${page_button_1[@]}" 1  # 添加快捷键
capture=$(wait_capture_window) || fail "no capture window"
e2e_keys_to "$capture" ctrl+F1
sleep 0.3
xdotool mousemove --window "$capture" "${capture_add[@]}" click 1
for _ in $(seq 50); do capture_window_open || break; sleep 0.1; done
! capture_window_open || fail "the capture window stayed open"
xdotool mousemove --window "$E2E_WINDOW" 300 600
expect_tone "Ctrl+F1" xdotool key ctrl+F1

step "bind F2 to 停止 and stop the effect with it"
expect_silence "停止" e2e_click "${stop_button[@]}"
e2e_choose_menu_item "${stop_button[@]}" 1
capture=$(wait_capture_window) || fail "no capture window for 停止"
e2e_keys_to "$capture" F2
sleep 0.3
xdotool mousemove --window "$capture" "${capture_add[@]}" click 1
for _ in $(seq 50); do capture_window_open || break; sleep 0.1; done
xdotool mousemove --window "$E2E_WINDOW" 300 600
expect_tone "Ctrl+F1 again" xdotool key ctrl+F1
expect_silence "F2" xdotool key F2

step "停用快捷键 silences the hotkeys, 启用快捷键 brings them back"
e2e_click "${stop_hotkeys[@]}"
xdotool mousemove --window "$E2E_WINDOW" 300 600
expect_nothing_starts "Ctrl+F1 while the hotkeys are off" xdotool key ctrl+F1
e2e_click "${start_hotkeys[@]}"
xdotool mousemove --window "$E2E_WINDOW" 300 600
expect_tone "Ctrl+F1 after 启用快捷键" xdotool key ctrl+F1
expect_silence "F2 after 启用快捷键" xdotool key F2

step "delete the effect again"
e2e_choose_menu_item "${page_button_1[@]}" 4  # 删除音效
question=$(e2e_wait_window '^提示$') || fail "no question before deleting"
e2e_keys_to "$question" Return  # 是
e2e_wait_window_gone '^提示$' || fail "the question did not close"
expect_nothing_starts "the emptied button" e2e_click "${page_button_1[@]}"
xdotool mousemove --window "$E2E_WINDOW" 300 600
expect_nothing_starts "Ctrl+F1 after the deletion" xdotool key ctrl+F1
echo "hotkeys and editing: all checks passed"
