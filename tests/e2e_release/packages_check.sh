#!/usr/bin/env bash
# The packages without running them (no 32-bit code runs on these machines): each of the five files
# is there under the build's version and SHA256SUMS matches them; each installer is a program of its
# architecture whose payload is this build's program of that architecture, with its uninstaller and
# none of the board's files (the program makes those); each portable zip holds that program alone.
#   packages_check.sh PACKAGES TREES   TREES holds the win64 and win32 build trees
set -euo pipefail
packages=$1 trees=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }
for tool in 7z file unzip sha256sum; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
version=$(sed -n 's/^version=//p' "$trees/win64/version.env")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step "the five files of $version and their sums"
expected="LanxiSoundboard-$version-win32-portable.zip LanxiSoundboard-$version-win32-setup.exe "
expected+="LanxiSoundboard-$version-win64-portable.zip LanxiSoundboard-$version-win64-setup.exe SHA256SUMS "
[ "$(ls "$packages" | sort | tr '\n' ' ')" = "$expected" ] || fail "$packages holds $(ls "$packages" | tr '\n' ' ')"
( cd "$packages" && sha256sum --quiet -c SHA256SUMS ) || fail "SHA256SUMS does not match the files"
[ "$(wc -l < "$packages/SHA256SUMS")" -eq 4 ] || fail "SHA256SUMS does not list the four packages"

# What `file` says of each architecture's programs.
declare -A machine=([win64]="PE32+ executable (GUI) x86-64" [win32]="PE32 executable (GUI) Intel 80386")
for arch in win64 win32; do
  built="$trees/$arch/bin/LanxiSoundboard.exe"
  [ -f "$built" ] || fail "no built program at $built"
  setup="$packages/LanxiSoundboard-$version-$arch-setup.exe"
  zip="$packages/LanxiSoundboard-$version-$arch-portable.zip"

  step "$arch installer"
  file -b "$setup" | grep -q "^${machine[$arch]}" || fail "the $arch installer is $(file -b "$setup")"
  listing=$(7z l -ba -slt "$setup" | sed -n 's/^Path = //p' | sort | tr '\n' ' ')
  echo "   $listing"
  for name in LanxiSoundboard.exe uninstall.exe; do
    [[ " $listing" == *" $name "* ]] || fail "the $arch installer has no $name in the program's folder"
  done
  for board_file in yx.edb settings.ini loudness.ini music; do
    ! grep -qi -- "$board_file" <<<"$listing" || fail "the $arch installer carries $board_file (the program makes it)"
  done
  mkdir -p "$work/$arch-setup"
  7z e -y -bd -o"$work/$arch-setup" "$setup" LanxiSoundboard.exe >/dev/null || fail "the $arch installer does not unpack"
  file -b "$work/$arch-setup/LanxiSoundboard.exe" | grep -q "^${machine[$arch]}" ||
    fail "the $arch installer's program is $(file -b "$work/$arch-setup/LanxiSoundboard.exe")"
  cmp -s "$work/$arch-setup/LanxiSoundboard.exe" "$built" || fail "the $arch installer's program is not this build's"

  step "$arch portable zip"
  [ "$(unzip -Z1 "$zip" | sort | tr '\n' ' ')" = "LanxiSoundboard/ LanxiSoundboard/LanxiSoundboard.exe " ] ||
    fail "the $arch zip holds $(unzip -Z1 "$zip" | tr '\n' ' ')"
  unzip -q "$zip" -d "$work/$arch-zip"
  file -b "$work/$arch-zip/LanxiSoundboard/LanxiSoundboard.exe" | grep -q "^${machine[$arch]}" ||
    fail "the $arch zip's program is $(file -b "$work/$arch-zip/LanxiSoundboard/LanxiSoundboard.exe")"
  cmp -s "$work/$arch-zip/LanxiSoundboard/LanxiSoundboard.exe" "$built" || fail "the $arch zip's program is not this build's"
done
echo "packages: all checks passed"
