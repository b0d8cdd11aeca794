#!/usr/bin/env bash
# Checks a picture group end to end: builds it from scratch twice and
# compares the bytes, checks that a third run renders nothing, that every
# PNG is RGBA, and that the group's manifest and its SVGs list the same pictures.
# Usage: tools/assets/pictures/verify.sh GROUP
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 GROUP" >&2; exit 2; }
G="$1"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
TOOLS="$ROOT/tools/assets/pictures"
GEN_DIR="${PICTURE_BUILD_DIR:-$ROOT/build/pictures}/$G"
ASSETS="${ASSETS_DIR:-$ROOT/assets}"
UNIT="$(/usr/bin/python3 "$ROOT/tools/assets/sources.py" "$ROOT" unit "$G")" ||
  { echo "verify: unknown group '$G' (no unit folder $G under Classes/)" >&2; exit 2; }
MANIFEST="$UNIT/manifest.txt"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
fail=0

"$TOOLS/build.sh" "$G" >/dev/null
names() { { find "$UNIT/pictures" "$GEN_DIR" -name '*.svg' -type f -printf '%f\n'; } | sed 's/\.svg$/.png/' | sort -u; }
clean() { names | while IFS= read -r n; do rm -f "$ASSETS/$n"; done; rm -rf "$GEN_DIR"; }
digest() { names | while IFS= read -r n; do sha256sum "$ASSETS/$n"; done | sed "s#$ASSETS/##"; }

clean; s=$(date +%s.%N); "$TOOLS/build.sh" "$G" >/dev/null; e=$(date +%s.%N)
echo "clean build: $(awk -v a="$s" -v b="$e" 'BEGIN{printf "%.2f", b-a}') s, $(names | wc -l) pictures"
digest > "$tmp/a"
clean; "$TOOLS/build.sh" "$G" >/dev/null; digest > "$tmp/b"
if cmp -s "$tmp/a" "$tmp/b"; then echo "deterministic: two clean builds give identical bytes"; else echo "FAIL: builds differ:"; diff "$tmp/a" "$tmp/b" | head; fail=1; fi
again="$("$TOOLS/build.sh" "$G" | tail -1)"
case "$again" in *"generators run 0"*"rendered 0"*) echo "incremental: $again" ;; *) echo "FAIL: rebuild did work: $again"; fail=1 ;; esac

notrgba="$(names | while IFS= read -r n; do [ "$(od -An -tu1 -j25 -N1 "$ASSETS/$n" | tr -d ' ')" = 6 ] || echo "$n"; done)"
if [ -z "$notrgba" ]; then echo "RGBA: all"; else echo "FAIL: not RGBA: $notrgba"; fail=1; fi

if [ -f "$MANIFEST" ]; then
  /usr/bin/python3 - "$MANIFEST" > "$tmp/m" <<'EOF'
import itertools, sys
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.split("#")[0].strip()
    if not line:
        continue
    pat, *ranges = line.split()
    rs = [range(int(a), int(b) + 1) for a, b in (r.split("..") for r in ranges)]
    for combo in itertools.product(*rs):
        print(pat % combo if combo else pat)
EOF
  # A game's manifest also lists its sounds; only its pictures come from this group.
  grep '\.png$' "$tmp/m" | sort -u > "$tmp/m.png"; mv "$tmp/m.png" "$tmp/m"; names > "$tmp/n"
  if cmp -s "$tmp/m" "$tmp/n"; then echo "manifest: $(wc -l < "$tmp/m") files, matches the sources"
  else echo "FAIL: manifest and sources differ (< manifest only, > sources only):"; diff "$tmp/m" "$tmp/n" | grep '^[<>]'; fail=1; fi
else
  echo "FAIL: no manifest $MANIFEST"; fail=1
fi
exit $fail
