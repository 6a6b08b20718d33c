#!/usr/bin/env bash
# Builds the release a Windows user downloads, into build/package/:
#   LanxiSoundboard-VERSION-win64-setup.exe, LanxiSoundboard-VERSION-win32-setup.exe  (installers)
#   LanxiSoundboard-VERSION-win64-portable.zip, LanxiSoundboard-VERSION-win32-portable.zip
#   SHA256SUMS
# The program is built (alone) in build/win64 and build/win32 as tools/build.sh builds them, so a
# tree that is there is reused and a fresh clone builds from scratch (ccache keeps that cheap).
#   SOUNDBOARD_BUILD_ROOT  another folder for the trees and the packages, as tools/build.sh takes it
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build_root="${SOUNDBOARD_BUILD_ROOT:-$top/build}"
out="$build_root/package"

bash "$top/tools/setup.sh"
bash "$top/tools/build.sh" --program-only win64 win32

version=$(sed -n 's/^version=//p' "$build_root/win64/version.env")
[ "$version" = "$(sed -n 's/^version=//p' "$build_root/win32/version.env")" ] ||
  { echo "package.sh: build/win64 and build/win32 have different versions" >&2; exit 1; }
# Packages of an earlier version are not left beside these.
rm -rf "$out"
mkdir -p "$out"

# The program alone, in a folder of its own: unpacked anywhere the user may write, it makes its board
# there at its first start.
portable_zip() {
  local arch=$1 staging
  staging=$(mktemp -d)
  mkdir "$staging/LanxiSoundboard"
  cp "$build_root/$arch/bin/LanxiSoundboard.exe" "$staging/LanxiSoundboard/"
  ( cd "$staging" && zip -q -X -r "$out/LanxiSoundboard-$version-$arch-portable.zip" LanxiSoundboard )
  rm -rf "$staging"
}

for arch in win64 win32; do
  echo "package.sh: $arch"
  bash "$top/installer/make_installer.sh" "$arch" "$build_root/$arch/bin/LanxiSoundboard.exe" \
    "$build_root/$arch/version.env" "$out/LanxiSoundboard-$version-$arch-setup.exe"
  portable_zip "$arch"
done
( cd "$out" && sha256sum -- *.exe *.zip > SHA256SUMS )
echo "package.sh: $out"
ls -l "$out" | tail -n +2
