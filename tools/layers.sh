#!/usr/bin/env bash
# Checks every #include of the program's folders against the layering table of README.md: a folder
# may include its own headers and those of folders above it in the table, never one below it.
# Prints each folder with the folders it includes; exits non-zero on an include that points down.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
# The table's folders, bottom layer first, up to the program itself (tests, bench and tools sit apart).
mapfile -t layers < <(sed -n 's/^| \([a-z_/]*\/\) |.*/\1/p' README.md | sed '/^tests\/$/,$d')
# The layer of a path: the longest folder of the table that starts it.
layer_of() {
  local path=$1 best="" rank=-1 i
  for i in "${!layers[@]}"; do
    if [[ $path == "${layers[$i]}"* && ${#layers[$i]} -gt ${#best} ]]; then best=${layers[$i]}; rank=$i; fi
  done
  echo "$rank"
}
bad=0
for i in "${!layers[@]}"; do
  folder=${layers[$i]}
  used=()
  while IFS=: read -r file included; do
    rank=$(layer_of "$included")
    [ "$rank" -ge 0 ] || continue
    used+=("${layers[$rank]}")
    # A folder nested in another (skin/window/ in skin/) is its own layer.
    [ "$(layer_of "$file")" -eq "$i" ] || continue
    if [ "$rank" -gt "$i" ]; then
      echo "layers.sh: $file includes $included, which comes after it in the table of README.md" >&2
      bad=1
    fi
  done < <(grep -rEo '^#include "[a-z_]+/[^"]+"' "$folder" --include='*.h' --include='*.cpp' --include='*.c' --include='*.rc' |
           sed 's/#include "//; s/"$//')
  printf '%-16s includes %s\n' "$folder" "$(printf '%s\n' "${used[@]}" | sort -u | tr '\n' ' ')"
done
exit $bad
