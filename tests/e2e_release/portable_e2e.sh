#!/usr/bin/env bash
# The 64-bit portable zip: the program alone in a folder of its own; unpacked into a new folder (a
# name with Chinese and a space, as a user's stick may have), it starts, makes its board there and
# plays an effect when its button is clicked.
#   portable_e2e.sh WINE_RUN EXE PACKAGES
source "$(dirname "$0")/release_session.sh"
release_setup "$1" "$2" "$3" e2e_release_portable

step "unpack $(basename "$R_ZIP64")"
[ "$(unzip -Z1 "$R_ZIP64" | sort | tr '\n' ' ')" = "LanxiSoundboard/ LanxiSoundboard/LanxiSoundboard.exe " ] ||
  fail "the zip holds more than the program: $(unzip -Z1 "$R_ZIP64" | tr '\n' ' ')"
folder="$R_ROOT/我的 音效板"
mkdir "$folder"
unzip -q "$R_ZIP64" -d "$folder" || fail "the zip does not unpack"
cmp -s "$folder/LanxiSoundboard/LanxiSoundboard.exe" "$E2E_EXE" ||
  fail "the zip's program is not this build's (tools/package.sh makes the packages of the build)"

step "it starts there and plays"
E2E_DIR="$folder/LanxiSoundboard" e2e_start_program || fail "the unpacked program showed no window"
[ -f "$folder/LanxiSoundboard/yx.edb" ] || fail "no store beside the unpacked program"
release_expect_sound_of "${release_effect1[@]}" || fail "clicking 音效1 of the unpacked program played nothing"
echo "portable: all checks passed"
