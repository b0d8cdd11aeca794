#!/usr/bin/env bash
# Sanitizer run (AddressSanitizer + UndefinedBehaviorSanitizer): builds into build-asan/, runs the
# engine tests and a monkey run over every game scene. Any report fails the run; the failing
# seed is printed so the run can be replayed:
#   build-asan/toyphone --headless --monkey EVENTS --seed SEED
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

log="$BUILD_DIR/monkey-$SEED.log"
if ! "$BUILD_DIR"/toyphone --headless --monkey "$EVENTS" --seed "$SEED" --screen "$MONKEY_SCREEN" --require-all-scenes >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "sanitize: FAILED monkey run, seed $SEED; replay with: $BUILD_DIR/toyphone --headless --monkey $EVENTS --seed $SEED --screen $MONKEY_SCREEN" >&2
  exit 1
fi
if grep -q "runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$log"; then
  grep -m5 "runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$log" >&2
  echo "sanitize: FAILED sanitizer report in monkey run, seed $SEED (log $log)" >&2
  exit 1
fi
grep "monkey summary" "$log"
echo "sanitize: monkey run of $EVENTS events, seed $SEED, clean in $(($(date +%s) - tested)) s"
echo "sanitize: total $(($(date +%s) - start)) s"
