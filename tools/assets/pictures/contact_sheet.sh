#!/usr/bin/env bash
# Lays the built pictures of one group side by side, each with its file name,
# on a neutral grey checker (transparent parts show the checker), so the look
# of a whole group can be reviewed at a glance.
#
# Usage: tools/assets/pictures/contact_sheet.sh GROUP OUT.png [NAME_GLOB] [TILE]
#   NAME_GLOB  only pictures whose file name matches, e.g. 'Level_Thum_*'
#   TILE       largest tile side in pixels (default 220); big pictures shrink
# Run tools/assets/pictures/build.sh GROUP first.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 GROUP OUT.png [NAME_GLOB] [TILE]" >&2; exit 2; }
GROUP="$1"; OUTPNG="$2"; GLOB="${3:-*}"; TILE="${4:-220}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
SRC="$(/usr/bin/python3 "$ROOT/tools/assets/sources.py" "$ROOT" unit "$GROUP")/pictures" ||
  { echo "contact_sheet: unknown group '$GROUP' (no unit folder $GROUP under Classes/)" >&2; exit 2; }
GEN_DIR="${PICTURE_BUILD_DIR:-$ROOT/build/pictures}/$GROUP"
ASSETS="${ASSETS_DIR:-$ROOT/assets}"
[ -d "$SRC" ] || { echo "contact_sheet: group '$GROUP' has no pictures (no folder $SRC)" >&2; exit 2; }
command -v montage >/dev/null || { echo "contact_sheet: montage not found (Debian package imagemagick)" >&2; exit 1; }

tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
files=()
while IFS= read -r name; do
  # shellcheck disable=SC2254
  case "$name.png" in $GLOB) ;; *) continue ;; esac
  png="$ASSETS/$name.png"
  [ -f "$png" ] || { echo "contact_sheet: $png not built (run build.sh $GROUP)" >&2; exit 1; }
  files+=("$png")
done < <(find "$SRC" "$GEN_DIR" -name '*.svg' -type f -printf '%f\n' 2>/dev/null | sed 's/\.svg$//' | sort -u -V)
[ ${#files[@]} -gt 0 ] || { echo "contact_sheet: no pictures match '$GLOB' in group $GROUP" >&2; exit 1; }

# Grey checker tile under every picture.
convert -size 16x16 xc:'#8E8E8E' -fill '#A8A8A8' -draw 'rectangle 0,0 7,7 rectangle 8,8 15,15' "$tmp/check.png"
cols=$(( ${#files[@]} < 6 ? ${#files[@]} : 6 ))
i=0
for png in "${files[@]}"; do
  i=$((i+1))
  # Each picture: shrunk to fit the tile, on the checker, labelled with its
  # file name and pixel size.
  size="$(identify -format '%wx%h' "$png")"
  convert \( -size "${TILE}x${TILE}" tile:"$tmp/check.png" -type TrueColor \) \
          \( "$png" -resize "${TILE}x${TILE}>" \) -gravity center -composite \
          -set label "$(basename "$png") $size" "$tmp/$(printf '%04d' $i).miff"
done
montage "$tmp"/*.miff -tile "${cols}x" -geometry +6+6 -background '#5A5A5A' \
        -fill white -pointsize 13 -type TrueColor "$OUTPNG"
echo "contact_sheet: ${#files[@]} pictures -> $OUTPNG"
