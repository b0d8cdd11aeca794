#!/usr/bin/env bash
# Builds the pictures: runs every generator gen_*.py in a unit's pictures/ folder
# (tools/assets/sources.py finds the units under Classes/; a group is named after
# its unit) - they write SVGs into build/pictures/GROUP/ - then renders every SVG
# (hand-written ones beside the generators and generated ones) to assets/NAME.png
# at the SVG's own size. Incremental and parallel; output is deterministic.
#
# Usage: tools/assets/pictures/build.sh [GROUP...]   (no group = all groups)
# Env:   JOBS (default: number of cores), PICTURE_BUILD_DIR, ASSETS_DIR
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
TOOLS="$ROOT/tools/assets/pictures"
GEN_DIR="${PICTURE_BUILD_DIR:-$ROOT/build/pictures}"
OUT="${ASSETS_DIR:-$ROOT/assets}"
JOBS="${JOBS:-$(nproc)}"
PY=/usr/bin/python3   # Debian's python, where the python3-* packages live

die() { echo "pictures: $*" >&2; exit 1; }
command -v rsvg-convert >/dev/null || die "rsvg-convert not found (Debian package librsvg2-bin)"
[ -x "$PY" ] || die "$PY not found"

declare -A SRC   # group -> its pictures/ folder
ALL_GROUPS=()
while IFS=$'\t' read -r g d; do SRC[$g]="$d"; ALL_GROUPS+=("$g"); done \
  < <("$PY" "$ROOT/tools/assets/sources.py" "$ROOT" groups)
if [ $# -gt 0 ]; then
  GROUPS_WANTED=("$@")
  for g in "${GROUPS_WANTED[@]}"; do [ -n "${SRC[$g]:-}" ] || die "unknown group '$g' (no unit folder $g with a pictures/ folder under Classes/)"; done
else
  GROUPS_WANTED=("${ALL_GROUPS[@]}")
fi

mkdir -p "$OUT"
# Text in SVGs resolves against the project's fonts only, never the host's.
mkdir -p "$GEN_DIR"
printf '%s\n' '<?xml version="1.0"?>' '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">' \
  "<fontconfig><dir>$OUT</dir><cachedir>$GEN_DIR/fontcache</cachedir></fontconfig>" > "$GEN_DIR/fonts.conf.new"
cmp -s "$GEN_DIR/fonts.conf.new" "$GEN_DIR/fonts.conf" && rm "$GEN_DIR/fonts.conf.new" || mv "$GEN_DIR/fonts.conf.new" "$GEN_DIR/fonts.conf"
export FONTCONFIG_FILE="$GEN_DIR/fonts.conf"
export PYTHONPATH="$TOOLS${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONHASHSEED=0
export SOURCE_DATE_EPOCH=0

newer_than() {  # newer_than TARGET FILE... : true when TARGET is missing or older than a FILE
  local t="$1"; shift
  [ -e "$t" ] || return 0
  local f
  for f in "$@"; do [ "$f" -nt "$t" ] && return 0; done
  return 1
}

ran=0; skipped=0; rendered=0; uptodate=0
for g in "${GROUPS_WANTED[@]}"; do
  gen_out="$GEN_DIR/$g"
  mkdir -p "$gen_out"
  # 1. Generators. A generator reruns when it, a file beside it, or the shared
  #    kit changed since its last run (stamp file).
  while IFS= read -r -d '' gen; do
    stamp="$gen_out/.stamp-$(echo "${gen#${SRC[$g]}/}" | tr '/' '_')"
    mapfile -d '' deps < <(find "$(dirname "$gen")" -maxdepth 1 -type f -print0; find "$TOOLS" -maxdepth 1 -name '*.py' -print0)
    if newer_than "$stamp" "${deps[@]}"; then
      echo "gen  ${gen#$ROOT/}"
      (cd "$(dirname "$gen")" && "$PY" "$gen" "$gen_out") || die "generator failed: ${gen#$ROOT/}"
      touch "$stamp"; ran=$((ran+1))
    else
      skipped=$((skipped+1))
    fi
  done < <(find "${SRC[$g]}" -name 'gen_*.py' -type f -print0 | sort -z)
done

# 2. Render. Every PNG name must come from exactly one SVG.
list="$(mktemp)"; trap 'rm -f "$list" "$list.todo"' EXIT
for g in "${GROUPS_WANTED[@]}"; do
  find "${SRC[$g]}" "$GEN_DIR/$g" -name '*.svg' -type f -print
done | sort > "$list"
dups="$(xargs -r -d '\n' -n1 basename < "$list" | sort | uniq -d)"
[ -z "$dups" ] || die "several SVGs give the same picture name: $dups"

: > "$list.todo"
while IFS= read -r svg; do
  png="$OUT/$(basename "${svg%.svg}").png"
  if newer_than "$png" "$svg" "$TOOLS/build.sh"; then
    printf '%s\n' "$svg" >> "$list.todo"; rendered=$((rendered+1))
  else
    uptodate=$((uptodate+1))
  fi
done < "$list"

if [ -s "$list.todo" ]; then
  # Render to a temporary name and move into place, so a failed or cut run
  # never leaves a half-written PNG that looks up to date.
  OUT="$OUT" xargs -r -d '\n' -P "$JOBS" -n 8 sh -c '
    for svg do
      name=$(basename "${svg%.svg}")
      tmp="$OUT/.$name.$$.png.tmp"
      if rsvg-convert --format=png -o "$tmp" "$svg"; then
        # Fully opaque pictures come out as RGB; the game expects RGBA
        # everywhere (PNG colour type 6). No chunks with dates, so the
        # bytes stay the same from build to build.
        if [ "$(od -An -tu1 -j25 -N1 "$tmp" | tr -d " ")" != 6 ]; then
          convert "$tmp" -strip -define png:exclude-chunks=date,time "PNG32:$tmp.rgba" && mv -f "$tmp.rgba" "$tmp" \
            || { rm -f "$tmp" "$tmp.rgba"; echo "pictures: cannot make $svg RGBA" >&2; exit 255; }
        fi
        mv -f "$tmp" "$OUT/$name.png"
      else rm -f "$tmp"; echo "pictures: cannot render $svg" >&2; exit 255; fi
    done' _ < "$list.todo" || die "rendering failed"
fi

echo "pictures: generators run $ran, skipped $skipped; PNGs rendered $rendered, up to date $uptodate"

# 3. Atlases of the small pictures, over every group (a partial build still sees them all).
all="$(mktemp)"
for g in "${ALL_GROUPS[@]}"; do
  find "${SRC[$g]}" "$GEN_DIR/$g" -name '*.svg' -type f -printf "$g\t%p\n" 2>/dev/null
done | sort -t $'\t' -k2 > "$all"
"$PY" "$TOOLS/atlas.py" "$all" "$GEN_DIR" "$OUT" || { rm -f "$all"; die "atlas packing failed"; }
rm -f "$all"
