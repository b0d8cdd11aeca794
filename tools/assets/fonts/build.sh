#!/bin/bash
# Builds the kit's fonts into assets/ (skips when up to date).
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
src="$root/Classes/kit/fonts.txt"
out="${ASSETS_DIR:-$root/assets}"
mods="$root/tools/assets/node_modules"
mkdir -p "$out"
deps=("$src" "$0" "$root/tools/assets/fonts/build_fonts.py" "$root/tools/assets/package-lock.json")
stale=0
while IFS='|' read -r name _; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  f="$out/$name"
  if [[ ! -f "$f" ]]; then stale=1; break; fi
  for d in "${deps[@]}"; do [[ "$d" -nt "$f" ]] && stale=1; done
done < "$src"
if [[ $stale == 0 ]]; then echo "fonts: up to date"; exit 0; fi
/usr/bin/python3 "$root/tools/assets/fonts/build_fonts.py" "$src" "$mods" "$out"
