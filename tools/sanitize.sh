#!/usr/bin/env bash
# Sanitizer run (AddressSanitizer + UndefinedBehaviorSanitizer): builds into build-asan/, runs the
# engine tests, then two monkey runs side by side: the child's over every game scene, and the
# grown-up mode's, which besides also opens and answers both dialogs by touch and goes through
# the gate into the corner. Any report, missed scene, dialog or corner fails the run; the
# failing run is printed so it can be replayed:
#   build-asan/toyphone --headless --monkey EVENTS --seed SEED [--grown-up]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${ASAN_BUILD_DIR:-build-asan}"
EVENTS="${MONKEY_EVENTS:-20000}"
SEED="${MONKEY_SEED:-777}"  # fixed so CI runs replay; set MONKEY_SEED to explore
MONKEY_SCREEN="${MONKEY_SCREEN:-160x284}"  # a small frame buffer: every GL call still runs, less fill
JOBS="${JOBS:-$(nproc)}"

# Every report is fatal and leaves a non-zero exit code.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

[ -d assets ] && [ -n "$(ls -A assets 2>/dev/null)" ] || bash tools/assets/build.sh
start=$(date +%s)
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOYPHONE_SANITIZE=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$JOBS" --target engine_tests toyphone
built=$(date +%s)
echo "sanitize: built in $((built - start)) s"

"$BUILD_DIR"/engine/tests/engine_tests --gtest_brief=1
tested=$(date +%s)
echo "sanitize: engine tests passed in $((tested - built)) s"

# The same seed in both: the child's run is the one CI has always replayed.
pids=()
for mode in child grown-up; do
  flag=""
  [ "$mode" = child ] || flag="--grown-up"
  log="$BUILD_DIR/monkey-$mode-$SEED.log"
  "$BUILD_DIR"/toyphone --headless --monkey "$EVENTS" $flag --seed "$SEED" --screen "$MONKEY_SCREEN" \
    --require-all-scenes >"$log" 2>&1 &
  pids+=($!)
done
fail=0 i=0
for mode in child grown-up; do
  flag=""
  [ "$mode" = child ] || flag=" --grown-up"
  log="$BUILD_DIR/monkey-$mode-$SEED.log"
  replay="$BUILD_DIR/toyphone --headless --monkey $EVENTS$flag --seed $SEED --screen $MONKEY_SCREEN"
  rc=0
  wait "${pids[$i]}" || rc=$?
  i=$((i + 1))
  if grep -q "runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$log"; then
    grep -m5 "runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$log" >&2
    echo "sanitize: FAILED sanitizer report in the $mode monkey run, seed $SEED (log $log); replay with: $replay" >&2
    fail=1
  elif [ "$rc" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "sanitize: FAILED $mode monkey run (exit $rc), seed $SEED; replay with: $replay" >&2
    fail=1
  else
    grep "monkey summary" "$log"
  fi
done
[ "$fail" -eq 0 ] || exit 1
echo "sanitize: monkey runs of $EVENTS events (child and grown-up), seed $SEED, clean in $(($(date +%s) - tested)) s"
echo "sanitize: total $(($(date +%s) - start)) s"
