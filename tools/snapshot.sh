#!/usr/bin/env bash
# Writes what a build shows into OUT_DIR, to compare two builds of a change meant to alter
# nothing: the harness output of a fixed script through four games (script.out) and a
# screenshot of every scene after 4 s (shots/NAME.png).
# Usage: tools/snapshot.sh OUT_DIR [BUILD_DIR]; compare two with tools/snapshot.sh --compare A B.
set -euo pipefail
if [ "${1:-}" = "--compare" ]; then
  a="$2"; b="$3"; bad=0
  cmp -s "$a/script.out" "$b/script.out" || { echo "snapshot: script output differs"; diff "$a/script.out" "$b/script.out" | head -20 || true; bad=1; }
  for f in "$a"/shots/*.png; do
    n=$(basename "$f")
    if [ ! -f "$b/shots/$n" ]; then echo "snapshot: $n missing in $b"; bad=1; continue; fi
    d=$(compare -metric AE "$f" "$b/shots/$n" null: 2>&1 || true)
    [ "$d" = "0" ] || { echo "snapshot: $n differs in $d pixels"; bad=1; }
  done
  [ $bad -eq 0 ] && echo "snapshot: identical ($(ls "$a"/shots | wc -l) screenshots and the script output)"
  exit $bad
fi
out="$(realpath -m "${1:?usage: tools/snapshot.sh OUT_DIR [BUILD_DIR]}")"
bin="$(realpath "${2:-build}")/toyphone"
cd "$(dirname "$0")/.."
mkdir -p "$out/shots"
cat >"$out/script.txt" <<'SCRIPT'
clock 10:00
wait 2
tap 320 300
wait 3
game 1
wait 2
tap 200 600
tap 320 600
tap 440 600
wait 1
dump
key back
wait 3
game 7
wait 2
tap 160 700
wait 0.5
tap 480 700
wait 2
dump
key back
wait 3
game 11
wait 2
tap 250 500
tap 300 420
wait 1
key back
wait 3
game 23
wait 2
drag 100 700 540 700 0.3
wait 2
dump
SCRIPT
"$bin" --headless --seed 7 --script "$out/script.txt" >"$out/script.out"
scenes="MainScreen Loading_Screen LevelScreen Setting_panel $(find Classes -name GameTable.cpp -exec sed -n 's/.*{[0-9]*, "\([A-Za-z_]*\)".*/\1/p' {} +)"
for s in $scenes; do
  printf 'clock 10:00\nwait 4\nshot %s\n' "$out/shots/$s.png" >"$out/shots/$s.txt"
  "$bin" --headless --seed 7 --scene "$s" --script "$out/shots/$s.txt" >/dev/null &
done
wait
rm -f "$out"/shots/*.txt
echo "snapshot: $(ls "$out/shots" | wc -l) screenshots and $(wc -l <"$out/script.out") script lines in $out"
