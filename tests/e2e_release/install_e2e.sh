#!/usr/bin/env bash
# The 64-bit installer run silently in a fresh prefix: the program alone in the user's programs
# folder, the Start-menu shortcut (no desktop one unless asked for) and the uninstall entry with
# every value; the installed program prints its version, starts, makes its board beside itself and
# plays an effect when its button is clicked.
#   install_e2e.sh WINE_RUN EXE PACKAGES
source "$(dirname "$0")/release_session.sh"
release_setup "$1" "$2" "$3" e2e_release_install

step "silent install of $(basename "$R_SETUP64")"
release_install "$R_SETUP64" || fail "the installer ended with $?"
[ -f "$R_INSTALL_DIR/LanxiSoundboard.exe" ] || fail "no program in $R_INSTALL_DIR"
cmp -s "$R_INSTALL_DIR/LanxiSoundboard.exe" "$E2E_EXE" ||
  fail "the installed program is not this build's (tools/package.sh makes the packages of the build)"
[ "$(ls "$R_INSTALL_DIR" | sort | tr '\n' ' ')" = "LanxiSoundboard.exe uninstall.exe " ] ||
  fail "the installer put more than the program and its uninstaller: $(ls "$R_INSTALL_DIR" | tr '\n' ' ')"
[ -f "$R_SHORTCUT" ] || fail "no Start-menu shortcut at $R_SHORTCUT"
[ ! -e "$R_DESKTOP_SHORTCUT" ] || fail "a desktop shortcut that was not asked for"

step "the uninstall entry"
entry=$(release_entry)
echo "$entry"
expect_value() {
  local got; got=$(release_entry_value "$entry" "$1")
  [ "$got" = "$2" ] || fail "$1 is '$got', not '$2'"
}
expect_value DisplayName "$R_PRODUCT"
expect_value DisplayVersion "$R_VERSION"
expect_value Publisher "$(release_version_value publisher)"
expect_value DisplayIcon "$R_WIN_INSTALL_DIR\\LanxiSoundboard.exe,0"
expect_value InstallLocation "$R_WIN_INSTALL_DIR"
expect_value UninstallString "\"$R_WIN_INSTALL_DIR\\uninstall.exe\""
expect_value QuietUninstallString "\"$R_WIN_INSTALL_DIR\\uninstall.exe\" /S"
expect_value NoModify 0x1
expect_value NoRepair 0x1
size_kib=$(( $(release_entry_value "$entry" EstimatedSize) ))
[ "$size_kib" -ge $(( $(stat -c %s "$E2E_EXE") / 1024 )) ] || fail "EstimatedSize $size_kib KiB is less than the program"

step "--version names the release"
version_out=$(mktemp) version_err=$(mktemp)
( cd "$R_INSTALL_DIR" && "$E2E_WINE_RUN" ./LanxiSoundboard.exe --version </dev/null >"$version_out" 2>"$version_err" ) &&
  code=0 || code=$?
line=$(cat "$version_out") errors=$(cat "$version_err"); rm -f "$version_out" "$version_err"
[ "$code" -eq 0 ] || fail "--version ended with $code: $errors"
expected="$R_PRODUCT $R_VERSION ($(release_version_value commit))"
[ "$line" = "$expected" ] || fail "--version printed '$line', not '$expected'"
[ "$(ls "$R_INSTALL_DIR" | wc -l)" -eq 2 ] || fail "--version wrote into the folder"

step "the installed program starts, makes its board and plays"
release_start_installed || fail "the installed program showed no window"
[ -f "$R_INSTALL_DIR/yx.edb" ] || fail "no store beside the installed program"
[ "$(find "$R_INSTALL_DIR/music" -name '*.mp3' | wc -l)" -eq 113 ] || fail "music does not hold the 113 effects"
release_expect_sound_of "${release_effect1[@]}" || fail "clicking 音效1 of the installed program played nothing"
echo "install: all checks passed"
