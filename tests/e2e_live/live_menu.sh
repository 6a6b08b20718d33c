#!/usr/bin/env bash
# The live-show settings as a user sets them: the caption's main-menu button opens the menu, a
# monitor, a fade, overlap and the monitor's level are chosen there, a loop in the effect button's
# context menu, the device in the list and the volume on the slider; settings.ini holds them all, and
# after a restart they are in force (the effect sounds on the chosen device and on the monitor, and
# "停止" fades it out).
#   live_menu.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_live_menu
settings="$E2E_DIR/settings.ini"
monitor_file=$SOUNDBOARD_ALSA_MONITOR_FILE

# The caption's strip holds 主菜单, 最小化 and 关闭 at the window's top right; the device list, the
# slider, the progress bar, 音效1 and 停止 at their places.
menu_button=(546 10); device_list=(240 360); slider=(100 391); effect1=(72 151); effect2=(190 151)
stop_button=(572 366)
progress=(244 419)
quiet=200

open_main_menu() {
  e2e_click "${menu_button[@]}"
  sleep 0.6
  xdotool key shift
}
# Chooses in the main menu: item N, then (for a submenu) its item M.
choose_in_main_menu() {
  local downs=() sub=()
  for _ in $(seq "$1"); do downs+=(Down); done
  if [ -n "${2:-}" ]; then
    sub=(Right)
    for _ in $(seq 2 "$2"); do sub+=(Down); done
  fi
  open_main_menu
  xdotool key "${downs[@]}" "${sub[@]}"
  sleep 0.3
  [ -n "${3:-}" ] && import -window root "$shots/$3"
  xdotool key Return
  sleep 0.5
}
value() { sed -n "/^\[$1\]/,/^\[/p" "$settings" | sed -n "s/^$2=//p" | tr -d '\r' | head -1; }
expect() { [ "$(value "$1" "$2")" = "$3" ] || fail "[$1] $2 is '$(value "$1" "$2")', not '$3'"; }

printf '[playback]\r\nfuture=kept\r\n' > "$settings"
e2e_start_program || fail "no window"

step "the main menu opens under its caption button"
open_main_menu
sleep 0.3
import -window root "$shots/main_menu.png"
xdotool key Escape
sleep 0.3

step "the devices: the main one in the list, the monitor in the menu"
# The list's second item ("Out: monitor") plays the effects; the monitor is "Out: default".
e2e_click "${device_list[@]}"
sleep 0.4
xdotool key Down Return
sleep 0.3
choose_in_main_menu 1 2 monitor_menu.png     # 监听设备 > Out: default (after 无)
choose_in_main_menu 2 3 fade_menu.png        # 停止时淡出 > 1 秒
choose_in_main_menu 3                        # 叠加播放
choose_in_main_menu 4 2                      # 监听音量 > 50 %
e2e_choose_menu_item "${effect1[@]}" 5       # 循环播放
e2e_click "${slider[@]}"                     # a page to the left of 50
sleep 0.5

expect playback monitor "Out: default"
expect playback device "Out: monitor"
expect playback fade_out_ms 1000
expect playback overlap 1
expect playback monitor_volume 50
expect slot.1 loop 1
volume=$(value playback volume)
[ -n "$volume" ] && [ "$volume" -lt 50 ] || fail "the slider's volume was not written: '$volume'"
expect playback future kept

step "after a restart the settings are in force"
e2e_stop_program
e2e_start_program || fail "no window after the restart"
main_start=$(stat -c %s "$monitor_file" 2>/dev/null || echo 0)
monitor_start=$(e2e_capture_size)
e2e_click "${effect1[@]}"
e2e_wait_sound_since "$monitor_start" "$quiet" || fail "the monitor (Out: default) heard nothing"
[ "$(python3 "$(dirname "$0")/../e2e_common/capture.py" peak "$monitor_file" "$main_start")" -gt "$quiet" ] ||
  fail "the chosen device (Out: monitor) played nothing"
sleep 1
import -window root "$shots/progress.png"
# 热烈掌声 (steady applause) over the looping 音效1, with overlap on: "停止" fades both.
e2e_click "${effect2[@]}"
sleep 1
stopped=$(e2e_capture_size)
e2e_click "${stop_button[@]}"
e2e_wait_silence "$quiet" 4000 || fail "the effect was not silent after its fade"
# The capture grows at the pace of playing: how long it still sounded after the click.
heard_ms=$(python3 - "$E2E_ALSA_FILE" "$stopped" "$quiet" <<'PY'
import array, sys
data = open(sys.argv[1], 'rb').read()[int(sys.argv[2]):]
left = array.array('h', data[:len(data) - len(data) % 4])[0::2]
last = max((i for i, s in enumerate(left) if abs(s) > int(sys.argv[3])), default=0)
print(last * 1000 // 44100)
PY
)
[ "$heard_ms" -ge 500 ] || fail "停止 cut the effect off after $heard_ms ms instead of fading it over 1 s"
[ "$(value playback device)" = "Out: monitor" ] || fail "the restart changed settings.ini"
echo "live menu: all checks passed"
