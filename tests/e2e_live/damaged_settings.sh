#!/usr/bin/env bash
# Damaged settings.ini files, one start each: the program starts, shows no error, plays, and uses the
# default for each bad value while keeping the good ones and every key it does not know (seen in the
# file it writes when a setting is next changed through the main menu).
#   damaged_settings.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_damaged_settings
settings="$E2E_DIR/settings.ini"
menu_button=(546 10); effect1=(72 151); stop_button=(572 366)
quiet=200
value() { sed -n "/^\[$1\]/,/^\[/p" "$settings" | sed -n "s/^$2=//p" | tr -d '\r' | head -1; }
visible_windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | sort -u; }

# Each case makes the file; its line names what [playback] holds after 叠加播放 is chosen.
garbage() { head -c 65536 /dev/urandom > "$settings"; }
ten_megabytes() { yes '[playback] volume=30' | head -c 10485760 > "$settings" || true; }
bad_values() {
  printf '[playback]\r\nvolume=500\r\nfade_out_ms=abc\r\noverlap=7\r\nmonitor_volume=75\r\nfuture=1\r\n[slot.1]\r\nloop=2\r\n' > "$settings"
}
unknown_devices() { printf '[playback]\r\ndevice=NoSuchDevice\r\nmonitor=Ghost\r\nvolume=30\r\n' > "$settings"; }
cases=(
  "garbage overlap=1 volume=50 fade_out_ms=0"
  "ten_megabytes overlap=1 volume=50"
  "bad_values overlap=1 volume=50 fade_out_ms=0 monitor_volume=75 future=1"
  "unknown_devices overlap=1 volume=30 device=NoSuchDevice monitor=Ghost"
)
for entry in "${cases[@]}"; do
  read -r name expected <<<"$entry"
  step "$name"
  rm -f "$settings"
  "$name"
  e2e_start_program || fail "$name: no window"
  start=$(e2e_capture_size)
  e2e_click "${effect1[@]}"
  e2e_wait_sound_since "$start" "$quiet" || fail "$name: 音效1 played nothing"
  [ "$(visible_windows | grep -vc '^澜汐音效软件$')" -eq 0 ] || { import -window root "$shots/$name.png"; fail "$name: another window is open: $(visible_windows)"; }
  e2e_click "${stop_button[@]}"
  e2e_wait_silence "$quiet" || fail "$name: 停止 did not silence"
  # 叠加播放, the third item of the main menu: the file is written from what is in force.
  e2e_click "${menu_button[@]}"
  sleep 0.6
  xdotool key shift
  xdotool key Down Down Down Return
  sleep 0.8
  for pair in $expected; do
    key=${pair%%=*}; want=${pair#*=}
    [ "$(value playback "$key")" = "$want" ] || fail "$name: $key is '$(value playback "$key")', not '$want'"
  done
  e2e_stop_program
done
echo "damaged settings: all checks passed"
