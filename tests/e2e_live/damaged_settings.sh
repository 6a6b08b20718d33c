#!/usr/bin/env bash
# Damaged settings.ini files, one start each: the program starts, shows no error, plays, and uses the
# default for each bad value while keeping the good ones and every key it does not know (seen in the
# file it writes when a setting is next changed through the main menu). Lines in another encoding
# are kept byte for byte, a UTF-16 file is written back as UTF-8, and a file too large to be read is
# never written over.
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
# A comment and a section in GBK: the section's volume is not the board's.
gbk_lines() { printf '[playback]\r\ndevice=\r\n; \xD7\xA2\xCA\xCD\r\n[\xD2\xF4\xD0\xA7]\r\nvolume=90\r\n' > "$settings"; }
utf16() { printf '; 我的设置\r\n[playback]\r\nvolume=30\r\n' | iconv -f UTF-8 -t UTF-16LE | { printf '\xFF\xFE'; cat; } > "$settings"; }
# What a case's file must hold after the change, beside the values of its line.
check_ten_megabytes() { [ "$(sha256sum < "$settings")" = "$made" ] || fail "the 10 MB file was written over"; }
check_gbk_lines() {
  [ "$(LC_ALL=C grep -c -F -e $'; \xD7\xA2\xCA\xCD\r' -e $'[\xD2\xF4\xD0\xA7]\r' "$settings")" = 2 ] || fail "a GBK line was lost"
  [ "$(LC_ALL=C grep -A1 -F $'[\xD2\xF4\xD0\xA7]' "$settings" | tail -1)" = $'volume=90\r' ] || fail "the GBK section lost its key"
}
check_utf16() {
  head -1 "$settings" | grep -q 'UTF-16 改存为 UTF-8' || fail "no note of the conversion: $(head -1 "$settings")"
  grep -q $'^; 我的设置\r$' "$settings" || fail "the comment was lost"
}
cases=(
  "garbage overlap=1 volume=50 fade_out_ms=0"
  "ten_megabytes"
  "gbk_lines overlap=1 volume=50"
  "utf16 overlap=1 volume=30"
  "bad_values overlap=1 volume=50 fade_out_ms=0 monitor_volume=75 future=1"
  "unknown_devices overlap=1 volume=30 device=NoSuchDevice monitor=Ghost"
)
for entry in "${cases[@]}"; do
  read -r name expected <<<"$entry"
  step "$name"
  rm -f "$settings"
  "$name"
  made=$(sha256sum < "$settings")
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
  if declare -F "check_$name" >/dev/null; then "check_$name"; fi
  e2e_stop_program
done
echo "damaged settings: all checks passed"
