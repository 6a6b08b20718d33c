#!/usr/bin/env bash
# A silent install into a folder of the user's choice (/D=), then the silent uninstall: it removes
# the program, its uninstaller, the Start-menu shortcut and the uninstall entry, and keeps the board
# the program made there: the store, every effect and settings.ini. Installed again, the silent
# uninstall with /DELETEBOARD (what ticking "同时删除音效板数据" does) removes the board as well, but
# not a file of the user's own in that folder (nor, then, the folder).
#   uninstall_e2e.sh WINE_RUN EXE PACKAGES
source "$(dirname "$0")/release_session.sh"
release_setup "$1" "$2" "$3" e2e_release_uninstall

step "install into C:\\演出音效, and a first start that makes the board"
R_INSTALL_DIR="$WINEPREFIX/drive_c/演出音效"
release_install "$R_SETUP64" '/D=C:\演出音效' || fail "the installer ended with $?"
[ -f "$R_INSTALL_DIR/LanxiSoundboard.exe" ] || fail "the program is not in the chosen folder"
location=$(release_entry_value "$(release_entry)" InstallLocation)
[ "$location" = 'C:\演出音效' ] || fail "InstallLocation is '$location'"
release_start_installed || fail "the installed program showed no window"
release_close_program || fail "the program did not end when its window was closed"
[ -f "$R_INSTALL_DIR/settings.ini" ] || printf '[playback]\r\nvolume=40\r\n' > "$R_INSTALL_DIR/settings.ini"
before=$(release_board_fingerprint "$R_INSTALL_DIR") || fail "no board after the first start"
[ -n "$(release_entry_value "$(release_entry)" DisplayName)" ] || fail "no uninstall entry after the install"

# The uninstaller runs on from a copy of itself: it is done when its files are gone.
uninstall() {
  release_wine "$R_INSTALL_DIR/uninstall.exe" /S "$@" || fail "the uninstaller ended with $?"
  for _ in $(seq 600); do
    [ -e "$R_INSTALL_DIR/uninstall.exe" ] || [ -e "$R_INSTALL_DIR/LanxiSoundboard.exe" ] || break
    sleep 0.1
  done
  WINEPREFIX="$WINEPREFIX" timeout 60 /usr/lib/wine/wineserver -w || true
}

step "silent uninstall"
uninstall
[ ! -e "$R_INSTALL_DIR/LanxiSoundboard.exe" ] || fail "the program is still there"
[ ! -e "$R_INSTALL_DIR/uninstall.exe" ] || fail "the uninstaller is still there"
[ ! -e "$R_SHORTCUT" ] || fail "the Start-menu shortcut is still there"
[ -z "$(release_entry_value "$(release_entry)" DisplayName)" ] || fail "the uninstall entry is still there"
[ "$before" = "$(release_board_fingerprint "$R_INSTALL_DIR")" ] || fail "the silent uninstall touched the board"

step "install again, and the silent uninstall with /DELETEBOARD"
release_install "$R_SETUP64" '/D=C:\演出音效' || fail "the installer ended with $?"
printf '今晚的曲目\r\n' > "$R_INSTALL_DIR/我的笔记.txt"
uninstall /DELETEBOARD
[ "$(ls "$R_INSTALL_DIR")" = "我的笔记.txt" ] || fail "after /DELETEBOARD the folder holds: $(ls "$R_INSTALL_DIR" | tr '\n' ' ')"
echo "uninstall: all checks passed"
