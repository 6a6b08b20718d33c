#!/usr/bin/env bash
# Makes one installer with makensis from a built program.
#   make_installer.sh win64|win32 PROGRAM VERSION_ENV OUTFILE [SHOWN_VERSION]
# VERSION_ENV is a build tree's version.env (version, product name, publisher, copyright);
# SHOWN_VERSION, when given, is the version the installer and its uninstall entry show instead of
# the build's (a test's second release of the same build).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
arch=$1 program=$2 version_env=$3 outfile=$4
value_of() { sed -n "s/^$1=//p" "$version_env"; }
version=${5:-$(value_of version)}
case "$arch" in
  win64) target=amd64-unicode ;;
  win32) target=x86-unicode ;;
  *) echo "make_installer.sh: unknown architecture '$arch'" >&2; exit 2 ;;
esac
[ -f "$program" ] || { echo "make_installer.sh: no program at $program" >&2; exit 1; }
# The resource's four numbers: the version's leading numbers ("1.4.1-test" gives 1.4.1.0).
numbers=$(grep -oE '^[0-9]+(\.[0-9]+){0,3}' <<<"$version" || true)
[ -n "$numbers" ] || { echo "make_installer.sh: version '$version' does not start with a number" >&2; exit 2; }
while [ "$(tr -cd . <<<"$numbers" | wc -c)" -lt 3 ]; do numbers+=.0; done

definitions=$(mktemp --suffix=.nsh)
trap 'rm -f "$definitions"' EXIT
{
  printf '\xef\xbb\xbf'  # UTF-8, as makensis reads a file with this mark
  printf '!define %s "%s"\n' PRODUCT_NAME "$(value_of product_name)" PUBLISHER "$(value_of publisher)" \
    COPYRIGHT "$(value_of copyright)" VERSION "$version" VERSION_NUMBERS "$numbers" TARGET "$target" \
    PROGRAM "$(realpath "$program")" ICON "$here/../assets/program.ico" OUTFILE "$(realpath -m "$outfile")"
} > "$definitions"
mkdir -p "$(dirname "$outfile")"
makensis -INPUTCHARSET UTF8 -V2 -DRELEASE_NSH="$definitions" "$here/LanxiSoundboard.nsi"
