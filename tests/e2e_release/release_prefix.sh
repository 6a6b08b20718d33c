#!/usr/bin/env bash
# The release tests' fresh Wine prefix. Making a prefix takes most of a minute, so one is made per
# test run (tools/test.sh makes it beside the workers; a test run by hand makes it when it is
# missing) and each test gets its own copy: the program files Wine never writes into are linked, the
# rest is copied, so that a copy takes a second and nothing a test does reaches the next one.
#   release_prefix.sh WINE_RUN --make        makes the template again
#   release_prefix.sh WINE_RUN --copy ROOT   gives ROOT (a new SOUNDBOARD_WINE_ROOT) a fresh prefix
set -euo pipefail
wine_run=$1
template="$(cd "$(dirname "$wine_run")" && pwd)/wine/release-template"

make_template() {
  rm -rf "$template"
  # Made for no worker: the template is the prefix itself.
  env -u CTEST_RESOURCE_GROUP_0_WINE SOUNDBOARD_WINE_ROOT="$template" "$wine_run" --prepare
  # The registry is on disk once the prefix's server has ended.
  WINEPREFIX="$template/prefix" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$template/prefix" /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  touch "$template/ready"
}

copy_template() {
  local root=$1 prefix folder link target
  # wine-run.sh puts a worker's prefix one folder down.
  eval "$(SOUNDBOARD_WINE_ROOT="$root" "$wine_run" --env | grep -E '^export (WINEPREFIX|SOUNDBOARD_WINE_DIR)=')"
  prefix=$(realpath -m "$WINEPREFIX") folder=$(realpath -m "$SOUNDBOARD_WINE_DIR")
  mkdir -p "$prefix"
  cp -al "$template/prefix/." "$prefix/"
  # The user's Desktop, Documents ... lead to the template's HOME: they lead to the copy's.
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$folder${target#"$template"}" "$link"
  done < <(find "$prefix" -type l -lname "$template*" -print0)
  # Only the built-in program files stay shared; every other file gets a copy of its own.
  ( cd "$template/prefix" &&
    find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys' -o -iname '*.ocx' \
                       -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.ax' -o -iname '*.tlb' -o -iname '*.ttf' \) -print0 |
    while IFS= read -r -d '' file; do cp -p --remove-destination "$file" "$prefix/$file"; done )
}

case "${2:-}" in
  --make)
    mkdir -p "$(dirname "$template")"
    # Before the run's tests: what tests that were killed left of their copies goes too.
    rm -rf "$(dirname "$template")"/release-run.*
    ( flock 9; make_template ) 9>"$template.making.lock" ;;
  --copy)
    mkdir -p "$(dirname "$template")"
    # Under the lock: a template is never copied while it is being made.
    ( flock 9; [ -f "$template/ready" ] || make_template; copy_template "$3" ) 9>"$template.making.lock" ;;
  *)
    echo "usage: release_prefix.sh WINE_RUN --make | --copy ROOT" >&2; exit 2 ;;
esac
