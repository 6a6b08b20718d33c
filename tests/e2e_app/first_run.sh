#!/usr/bin/env bash
# A new user's first start, as seen from outside: the program deploys its files, plays an effect
# when its button is clicked, stops and continues it, leaves everything alone on a second start,
# restores a deleted effect folder, and ends when its window is closed.
#   first_run.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"

fingerprint() { (cd "$E2E_DIR" && find yx.edb music -type f -print0 | sort -z | xargs -0 sha256sum; sha256sum "$(e2e_app_data)/bass.dll") ; }

# 音效1 stands on the tab control (0,109) at (27,22); 停止 and 继续 at their places.
effect1=(72 151); stop_button=(572 366); continue_button=(464 366)
quiet=200

rm -f "$(e2e_app_data)/bass.dll"
e2e_start_program || fail "no window on the first start"
[ -f "$E2E_DIR/yx.edb" ] || fail "yx.edb was not written"
[ "$(find "$E2E_DIR/music" -name '*.mp3' | wc -l)" -eq 113 ] || fail "music does not hold 113 effects"
[ ! -e "$E2E_DIR/music.zip" ] || fail "music.zip was left behind"
[ -f "$(e2e_app_data)/bass.dll" ] || fail "bass.dll was not deployed"

start=$(e2e_capture_size)
e2e_click "${effect1[@]}"
e2e_wait_sound_since "$start" "$quiet" || fail "clicking 音效1 played nothing"
e2e_click "${stop_button[@]}"
e2e_wait_silence "$quiet" || fail "停止 did not silence the effect"
resumed=$(e2e_capture_size)
e2e_click "${continue_button[@]}"
e2e_wait_sound_since "$resumed" "$quiet" || fail "继续 did not resume the effect"

before=$(fingerprint)
e2e_stop_program
e2e_start_program || fail "no window on the second start"
e2e_stop_program
[ "$before" = "$(fingerprint)" ] || fail "a second start changed the deployed files"

store_before=$(sha256sum < "$E2E_DIR/yx.edb")
rm -rf "$E2E_DIR/music"
e2e_start_program || fail "no window after music was deleted"
[ "$(find "$E2E_DIR/music" -name '*.mp3' | wc -l)" -eq 113 ] || fail "music was not restored"
[ ! -e "$E2E_DIR/music.zip" ] || fail "music.zip was left behind after restoring"
[ "$store_before" = "$(sha256sum < "$E2E_DIR/yx.edb")" ] || fail "restoring music touched yx.edb"

# Closing the window ends the process.
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
xdotool key --window "$E2E_WINDOW" alt+F4
for _ in $(seq 100); do e2e_program_running || break; sleep 0.1; done
! e2e_program_running || fail "closing the window did not end the program"
echo "first run: all checks passed"
