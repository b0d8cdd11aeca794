#!/usr/bin/env bash
# The browser test: plays tools/web/test/tour.txt in the desktop harness and, by touch, in the
# browser page of build-web/site/ (Debian's Chromium, driven by playwright-core), compares the
# screenshots, and checks threads, offline play, bad asset files and a browser without WebGL.
# Needs bash tools/web/build.sh first; builds the desktop program when it is missing.
# Output: OUT (default build-web/test) with desktop/ and browser/ screenshots.
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=$(realpath -m "${OUT:-build-web/test}")
SEED=7
[ -f build-web/site/files.json ] || { echo "browser test: no build-web/site; run bash tools/web/build.sh" >&2; exit 1; }
bash tools/web/setup.sh
[ -x build/toyphone ] || bash tools/build.sh >/dev/null
rm -rf "$OUT" && mkdir -p "$OUT/desktop"
root=$(pwd)

# The desktop's screenshots of the tour.
(cd "$OUT/desktop" && "$root/build/toyphone" --headless --seed $SEED --script "$root/tools/web/test/tour.txt" \
  >tour.out) || { echo "browser test: the desktop tour failed" >&2; tail -5 "$OUT/desktop/tour.out" >&2; exit 1; }

# The title on a desktop started at a landscape size, for the page turned on the title.
printf 'clock 10:08\nwait 2\nframes 2\nshot title_turned.png\n' >"$OUT/turned.txt"
(cd "$OUT/desktop" && "$root/build/toyphone" --headless --seed $SEED --screen 1136x640 --script ../turned.txt >turned.out)

# The desktop's error lines for the same bad files the browser will be served: one picture
# missing, one damaged past its signature (bytes 8..63 overwritten).
missing=Loading_cloud.png damaged=Loading.png
bad="$OUT/bad-assets"
cp -a assets "$bad"
rm "$bad/$missing"
python3 - "$bad/$damaged" <<'PY'
import sys
p = sys.argv[1]; b = bytearray(open(p, "rb").read())
b[8:min(len(b), 64)] = b"\x5a" * (min(len(b), 64) - 8)
open(p, "wb").write(b)
PY
printf 'wait 2\ntap 320 300\nwait 3\n' >"$OUT/bad.txt"
build/toyphone --headless --seed $SEED --assets "$bad" --script "$OUT/bad.txt" >"$OUT/bad.out" || true
expected=$(python3 -c '
import json, sys
lines = [l.split(" ", 1)[1].strip() for l in open(sys.argv[1]) if l.split(" ")[1:2] == ["error"]]
print(json.dumps(sorted(set(lines))))' "$OUT/bad.out")
rm -rf "$bad"
[ "$expected" != "[]" ] || { echo "browser test: the desktop gave no error line for the bad files" >&2; exit 1; }

SITE="$root/build-web/site" TOUR="$root/tools/web/test/tour.txt" DESKTOP_SHOTS="$OUT/desktop" \
  OUT="$OUT" SERVE="$root/tools/web/serve.py" SEED=$SEED BAD_MISSING=$missing BAD_DAMAGED=$damaged \
  BAD_EXPECTED="$expected" TURNED_SHOT="$OUT/desktop/title_turned.png" node tools/web/test/browser_test.mjs
