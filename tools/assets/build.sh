#!/bin/bash
# Builds the whole asset kit into assets/: fonts first (pictures render text
# with them), then sounds, particles and pictures side by side, then the
# credits, a check that every file the manifests list is there and a pitch
# check of every tuned note.
# Incremental: each builder skips outputs that are up to date.
# Env: ASSETS_DIR (default assets/), JOBS (default: number of cores).
set -euo pipefail
start=$(date +%s%N)
root="$(cd "$(dirname "$0")/../.." && pwd)"
kit="$root/tools/assets"
export ASSETS_DIR="${ASSETS_DIR:-$root/assets}"
export JOBS="${JOBS:-$(nproc)}"
mkdir -p "$ASSETS_DIR" "$root/build"

# npm packages (fonts, emoji pictures): install from the lock file when it is
# newer than the installed tree.
if [ ! -f "$kit/node_modules/.package-lock.json" ] ||
   [ "$kit/package-lock.json" -nt "$kit/node_modules/.package-lock.json" ]; then
  (cd "$kit" && npm ci --no-audit --no-fund --loglevel=error)
fi

"$kit/fonts/build.sh"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
builders=(sounds particles)
[ -x "$kit/pictures/build.sh" ] && builders+=(pictures)
declare -A pid
for b in "${builders[@]}"; do
  "$kit/$b/build.sh" >"$logs/$b.log" 2>&1 &
  pid[$b]=$!
done
failed=()
for b in "${builders[@]}"; do
  wait "${pid[$b]}" || failed+=("$b")
  cat "$logs/$b.log"
done
[ -x "$kit/pictures/build.sh" ] || echo "pictures: no builder yet (tools/assets/pictures/build.sh), skipped"
if [ ${#failed[@]} -gt 0 ]; then
  echo "build: FAILED: ${failed[*]}" >&2
  exit 1
fi

# One credits file for the whole kit, rewritten only when it changes: every unit's
# CREDITS.md (and CREDITS.<part>.md), parts in byte order of their names.
credits="$logs/CREDITS.md"
{
  echo "# Toy Phone asset credits"
  while IFS= read -r f; do
    echo
    cat "$f"
  done < <(/usr/bin/python3 "$kit/sources.py" "$root" credits)
} >"$credits"
cmp -s "$credits" "$ASSETS_DIR/CREDITS.md" || cp "$credits" "$ASSETS_DIR/CREDITS.md"

/usr/bin/python3 "$kit/check_manifests.py" "$root" "$ASSETS_DIR"
# Clipped art, look-alike pictures of a group, one-shots off their loudness, uneven
# instruments, loop seams.
if ! /usr/bin/python3 "$kit/check_kit.py" "$root" >"$logs/kit.log"; then
  cat "$logs/kit.log" >&2
  exit 1
fi
tail -1 "$logs/kit.log"
# Tuned notes (instrument keys, strings, chords) sound at their notes.
command -v aubiopitch >/dev/null || { echo "build: aubiopitch not found (Debian aubio-tools)" >&2; exit 1; }
if ! /usr/bin/python3 "$kit/sounds/check_pitch.py" "$root" >"$logs/pitch.log"; then
  grep -v " ok$" "$logs/pitch.log" >&2
  exit 1
fi
tail -1 "$logs/pitch.log"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
printf "build: done in %d.%03d s\n" $((ms / 1000)) $((ms % 1000))
