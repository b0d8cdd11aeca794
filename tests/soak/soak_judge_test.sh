#!/usr/bin/env bash
# tools/soak.sh judge on sample files ("SECONDS KB" lines, as the release soak records them
# once the monkey has visited every scene): flat memory passes and says by how much it moved,
# growth fails with the same figures, too few samples fail.
set -uo pipefail
soak="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fails=0
check() {  # NAME EXPECTED_EXIT EXPECTED_TEXT SAMPLES...
  local name="$1" want="$2" text="$3"
  shift 3
  printf '%s\n' "$@" >"$dir/$name"
  out=$(bash "$soak" judge "$dir/$name" 2>&1)
  rc=$?
  if [ "$rc" -ne "$want" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL $name: exit $rc (wanted $want), output: $out"
    fails=$((fails + 1))
  else
    echo "ok   $name: $out"
  fi
}
# The probe's run after its warm-up: 106.0 -> 106.5 MB over the hour.
flat=()
for i in $(seq 0 59); do flat+=("$((i * 60)) $((108544 + i * 512 / 59))"); done
check flat_after_warm_up 0 "first sixth 106.0 MB, last sixth 106.5 MB, growth +0.40 %" "${flat[@]}"
# A leak: 1 MB a minute.
leak=()
for i in $(seq 0 59); do leak+=("$((i * 60)) $((108544 + i * 1024))"); done
check steady_growth 1 "growth +45.25 %" "${leak[@]}"
check too_few 1 "too few samples after the warm-up (3)" "10 1000" "20 1000" "30 1000"
echo "$((3 - fails)) passed, $fails failed"
[ "$fails" -eq 0 ]
