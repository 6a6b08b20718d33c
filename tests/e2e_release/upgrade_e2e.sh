#!/usr/bin/env bash
# An installation over an earlier one keeps the user's board. The user deletes an effect (the store
# changes) and adds to settings.ini; a newer release (this build packaged under a higher version)
# installed silently leaves the store, settings.ini and every effect file byte for byte, the
# uninstall entry shows the new version and the upgraded program plays the user's board. Installed
# again while the program runs, the installer closes it through its --exit, and the board is kept.
#   upgrade_e2e.sh WINE_RUN EXE PACKAGES
source "$(dirname "$0")/release_session.sh"
release_setup "$1" "$2" "$3" e2e_release_upgrade

step "install $R_VERSION; the user deletes 音效1 and adds to settings.ini"
release_install "$R_SETUP64" || fail "the installer ended with $?"
release_start_installed || fail "the installed program showed no window"
e2e_choose_menu_item "${release_effect1[@]}" 4  # 删除音效
question=$(e2e_wait_window '^提示$') || fail "no question before deleting"
e2e_keys_to "$question" Return  # 是
e2e_wait_window_gone '^提示$' || fail "the question did not close"
release_close_program || fail "the program did not end when its window was closed"
printf '[升级测试]\r\n记号=用户自己的\r\n' >> "$R_INSTALL_DIR/settings.ini"
before=$(release_board_fingerprint "$R_INSTALL_DIR") || fail "no board after the first start"

step "install a newer release over it"
newer_version=$(awk -F. '{ print $1 "." $2 "." $3 + 1 }' <<<"$R_VERSION")
newer="$R_ROOT/newer-setup.exe"
bash "$release_here/../../installer/make_installer.sh" win64 "$E2E_EXE" "$R_VERSION_ENV" "$newer" "$newer_version" ||
  fail "could not make the newer installer"
release_install "$newer" || fail "the newer installer ended with $?"
[ "$before" = "$(release_board_fingerprint "$R_INSTALL_DIR")" ] || fail "the upgrade changed the user's board"
version=$(release_entry_value "$(release_entry)" DisplayVersion)
[ "$version" = "$newer_version" ] || fail "DisplayVersion is '$version' after the upgrade, not '$newer_version'"

step "the upgraded program plays the user's board"
release_start_installed || fail "the upgraded program showed no window"
release_expect_sound_of "${release_effect2[@]}" || fail "音效2 played nothing after the upgrade"
e2e_click "${release_stop_button[@]}"
e2e_wait_silence "$release_quiet" 10000 || fail "停止 did not silence 音效2"
mark=$(e2e_capture_size)
e2e_click "${release_effect1[@]}"
sleep 2
[ "$(e2e_peak_since "$mark")" -le "$release_quiet" ] || fail "the deleted 音效1 plays again: the store was replaced"

step "install again while the program runs"
release_install "$newer" || fail "installing over the running program ended with $?"
for _ in $(seq 100); do e2e_program_running || break; sleep 0.1; done
! e2e_program_running || fail "the running copy was not closed"
E2E_PID=
[ "$before" = "$(release_board_fingerprint "$R_INSTALL_DIR")" ] || fail "installing over the running copy changed the board"
cmp -s "$R_INSTALL_DIR/LanxiSoundboard.exe" "$E2E_EXE" || fail "the program file was not installed"
echo "upgrade: all checks passed"
