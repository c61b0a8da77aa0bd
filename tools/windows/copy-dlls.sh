#!/usr/bin/env bash
# Copies the DLLs a Windows program loads, and the DLLs those load, from the search folders
# into a target folder; DLLs of Windows itself are not in the search folders and stay out.
#
#   bash tools/windows/copy-dlls.sh PROGRAM.exe SEARCH_FOLDER[:SEARCH_FOLDER...] TARGET_FOLDER
set -euo pipefail
program=$1
IFS=: read -r -a search <<<"$2"
target=$3
pending=("$program")
declare -A seen=()
while ((${#pending[@]})); do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for folder in "${search[@]}"; do
      found=$(find "$folder" -maxdepth 1 -iname "$dll" -print -quit)
      if [ -n "$found" ]; then
        [ -e "$target/$(basename "$found")" ] || cp "$found" "$target/"
        pending+=("$found")
        break
      fi
    done
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
