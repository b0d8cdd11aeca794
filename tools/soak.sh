#!/usr/bin/env bash
# Long runs.
#   tools/soak.sh monkey EVENTS [PROCESSES]   the monkey in its grown-up mode under
#       AddressSanitizer and UndefinedBehaviorSanitizer over every scene, both dialogs and the
#       grown-ups' corner, EVENTS split across PROCESSES seeds run side by side (default 4); prints
#       events, scenes reached, dialogs opened and answered, corner entries, reports and peak
#       memory per process. Fails on any report, crash, grown-up fault or missed scene, dialog or
#       corner. SOAK_SECONDS caps the wall time: then the processes are stopped with SIGTERM and
#       what they ran is reported (what was missed is then not a failure). SOAK_CHILD=1 runs the
#       child's monkey alone, as before the grown-up mode.
#   tools/soak.sh release SECONDS [INTERVAL]   a Release build's monkey for SECONDS of wall time,
#       its resident memory sampled every INTERVAL seconds (default 10) once it has visited every
#       scene (before that, growth is each scene loading its pictures and sounds the first time);
#       fails when the mean of the last sixth of those samples is more than 5 % above the first
#       sixth's, or when the warm-up never ends. Always prints its figures and the monkey summary.
#   tools/soak.sh judge SAMPLES   the same judgement on a samples file ("SECONDS KB" lines).
# SOAK_SEED sets the first seed (then +1 per process); logs go to the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"
[ "$mode" = monkey ] || [ "$mode" = release ] || [ "$mode" = judge ] || {
  echo "usage: tools/soak.sh monkey EVENTS [PROCESSES] | release SECONDS [INTERVAL] | judge SAMPLES" >&2
  exit 2
}
# Growth of resident memory over a samples file: the last sixth's mean against the first's.
judge() {
  awk -v limit=5 '
    { kb[NR] = $2 }
    END {
      if (NR < 6) { print "soak: too few samples after the warm-up (" NR ")"; exit 1 }
      k = int(NR / 6)
      for (i = 1; i <= k; i++) { a += kb[i]; b += kb[NR - k + i] }
      a /= k; b /= k
      growth = (b - a) * 100 / a
      printf "soak: %d samples after the warm-up, first sixth %.1f MB, last sixth %.1f MB, growth %+.2f %% (limit %d %%)\n",
             NR, a / 1024, b / 1024, growth, limit
      exit growth > limit ? 1 : 0
    }' "$1"
}
if [ "$mode" = judge ]; then
  [ -f "${2:-}" ] || { echo "soak: judge needs a samples file" >&2; exit 2; }
  judge "$2"
  exit
fi
whole() { [[ "$1" =~ ^[0-9]+$ ]] && [ "$1" -gt 0 ]; }
SEED="${SOAK_SEED:-9001}"
SCREEN="${MONKEY_SCREEN:-160x284}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
[ -d assets ] && [ -n "$(ls -A assets 2>/dev/null)" ] || bash tools/assets/build.sh

if [ "$mode" = monkey ]; then
  EVENTS="${2:-}" PROCS="${3:-4}"
  whole "$EVENTS" && whole "$PROCS" || { echo "soak: EVENTS and PROCESSES must be whole numbers above 0" >&2; exit 2; }
  BUILD_DIR="${ASAN_BUILD_DIR:-build-asan}"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0:halt_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOYPHONE_SANITIZE=ON >/dev/null
  cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" --target toyphone >/dev/null
  per=$(((EVENTS + PROCS - 1) / PROCS))
  grown=--grown-up
  [ "${SOAK_CHILD:-0}" = 1 ] && grown=""
  start=$(date +%s)
  pids=()
  for ((i = 0; i < PROCS; i++)); do
    seed=$((SEED + i))
    nice "$BUILD_DIR"/toyphone --headless --monkey "$per" $grown --seed "$seed" --screen "$SCREEN" --stats \
      --require-all-scenes >"$BUILD_DIR/soak-$seed.log" 2>&1 &
    pids+=($!)
  done
  if [ -n "${SOAK_SECONDS:-}" ]; then
    whole "$SOAK_SECONDS" || { echo "soak: SOAK_SECONDS must be a whole number above 0" >&2; exit 2; }
    (
      end=$(($(date +%s) + SOAK_SECONDS))
      while [ "$(date +%s)" -lt "$end" ]; do
        sleep 5
        alive=0
        for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
        [ "$alive" -eq 1 ] || exit 0
      done
      kill -TERM "${pids[@]}" 2>/dev/null
    ) &
    watchdog=$!
  fi
  fail=0 total=0
  for ((i = 0; i < PROCS; i++)); do
    seed=$((SEED + i)) log="$BUILD_DIR/soak-$((SEED + i)).log"
    rc=0
    wait "${pids[$i]}" || rc=$?
    reports=$(grep -c "runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$log" || true)
    summary=$(grep -m1 "monkey summary" "$log" || true)
    events=$(sed -n 's/.* events=\([0-9]*\).*/\1/p' <<<"$summary")
    scenes=$(sed -n 's/.* distinct_scenes=\([0-9]*\).*/\1/p' <<<"$summary")
    missing=$(sed -n 's/.* missing=\(.*\)$/\1/p' <<<"$summary")
    peak=$(grep -o "rss_peak_mb=[0-9.]*" "$log" | tail -n1 | cut -d= -f2)
    field() { sed -n "s/.* $1=\([0-9a-z_,]*\).*/\1/p" <<<"$summary"; }
    grownup=""
    [ -z "$grown" ] || grownup=" exit_dialog $(field exit_dialog_opened)/$(field exit_dialog_answered) back_dialog $(field back_dialog_opened)/$(field back_dialog_answered) corner $(field corner_entries) faults $(field faults) unreached $(field unreached)"
    echo "soak: seed $seed exit $rc events ${events:-?} scenes ${scenes:-?} missing ${missing:-?}$grownup reports $reports peak_mb ${peak:-?}"
    total=$((total + ${events:-0}))
    stopped=0
    [ "$rc" -eq 143 ] && grep -q "host stopped by SIGTERM" "$log" && stopped=1
    if { [ "$rc" -ne 0 ] && [ "$stopped" -eq 0 ]; } || [ "$reports" -ne 0 ] || [ -z "$summary" ]; then
      fail=1
      grep -m5 "runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$log" >&2 || tail -n 20 "$log" >&2
      echo "soak: replay with: $BUILD_DIR/toyphone --headless --monkey $per${grown:+ $grown} --seed $seed --screen $SCREEN" >&2
    fi
  done
  [ -z "${watchdog:-}" ] || kill "$watchdog" 2>/dev/null || true
  echo "soak: $total of $EVENTS events over $PROCS processes in $(($(date +%s) - start)) s, $([ "$fail" -eq 0 ] && echo clean || echo FAILED)"
  exit "$fail"
fi

SECONDS_WANTED="${2:-}" INTERVAL="${3:-10}"
whole "$SECONDS_WANTED" && whole "$INTERVAL" || { echo "soak: SECONDS and INTERVAL must be whole numbers above 0" >&2; exit 2; }
BUILD_DIR="${RELEASE_BUILD_DIR:-build-release}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" --target toyphone >/dev/null
log="$BUILD_DIR/soak-release-$SEED.log" samples="$BUILD_DIR/soak-release-$SEED.rss"
# More events than the time allows: SIGTERM ends the run when the time is up.
"$BUILD_DIR"/toyphone --headless --monkey 1000000000000 --seed "$SEED" --screen "$SCREEN" >"$log" 2>&1 &
pid=$!
: >"$samples"
began=$(date +%s)
end=$((began + SECONDS_WANTED))
warm=""
while [ "$(date +%s)" -lt "$end" ] && kill -0 "$pid" 2>/dev/null; do
  sleep "$INTERVAL"
  if [ -z "$warm" ]; then
    grep -q "monkey visited every scene" "$log" || continue
    warm=$(($(date +%s) - began))
  fi
  kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$kb" ] && echo "$(($(date +%s) - began)) $kb" >>"$samples"
done
alive=0
kill -0 "$pid" 2>/dev/null && alive=1
kill -TERM "$pid" 2>/dev/null || true
rc=0
wait "$pid" || rc=$?
fail=0
if [ "$alive" -ne 1 ] || [ "$rc" -ne 143 ]; then
  tail -n 20 "$log" >&2
  echo "soak: the release run ended early or did not stop on SIGTERM (exit $rc)" >&2
  fail=1
fi
if [ -z "$warm" ]; then
  echo "soak: the monkey had not visited every scene after $SECONDS_WANTED s: no memory judged"
  fail=1
else
  echo "soak: every scene visited after $warm s; memory sampled from then on"
  judge "$samples" || fail=1
fi
grep "monkey summary" "$log" || echo "soak: no monkey summary in $log"
exit "$fail"
