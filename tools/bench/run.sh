#!/usr/bin/env bash
# The benchmark: start-up to the first drawn frame, a tour of every scene that exists (10
# virtual seconds each with a scripted interaction), peak memory, memory over repeated visits to
# each game, and the sprite stress (our engine against a plain SDL_Renderer loop). Prints the
# figures and, at the end, each target as met or missed.
#   bash tools/bench/run.sh            (environment: BUILD_DIR, SECONDS_PER_SCENE, VISITS, STRESS_FRAMES)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${BUILD_DIR:-build}"
SECONDS_PER_SCENE="${SECONDS_PER_SCENE:-10}"
VISITS="${VISITS:-50}"
STRESS_FRAMES="${STRESS_FRAMES:-300}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

[ -d assets ] && [ -n "$(ls -A assets 2>/dev/null)" ] || bash tools/assets/build.sh
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target toyphone bench_tour sprite_stress >/dev/null
echo "bench machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $("$BUILD_DIR"/bench/sprite_stress engine 1 1 | sed -n 's/^sprite_stress //p' | head -1)"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Start-up: five cold starts, the median time from program start to the first drawn frame.
printf 'frames 1\n' >"$out/one.txt"
for i in 1 2 3 4 5; do
  t0=$(date +%s%N)
  "$BUILD_DIR"/toyphone --headless --stats --script "$out/one.txt" | sed -n 's/.*stats first_frame_ms=//p' >>"$out/startup"
  echo $(( ($(date +%s%N) - t0) / 1000000 )) >>"$out/startup_wall"
done
startup=$(sort -n "$out/startup" | sed -n 3p)
echo "bench startup first_frame_ms=$startup (median of 5; runs: $(tr '\n' ' ' <"$out/startup")) whole_run_ms_median=$(sort -n "$out/startup_wall" | sed -n 3p)"

# The tour, the idle allocations and the repeated visits.
"$BUILD_DIR"/bench/bench_tour --seconds "$SECONDS_PER_SCENE" --visits "$VISITS" | tee "$out/tour"

# Sprite stress: the same moving, rotating quads through both loops. The two loops take turns,
# three runs each, and the medians are compared, so a change in the machine's load hits both.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for n in 1000 10000; do
  : >"$out/e$n"; : >"$out/s$n"
  for round in 1 2 3; do
    e=$("$BUILD_DIR"/bench/sprite_stress engine $n "$STRESS_FRAMES" | grep loop=engine)
    s=$("$BUILD_DIR"/bench/sprite_stress sdl $n "$STRESS_FRAMES" | grep loop=sdl)
    echo "  $e"
    echo "  $s"
    sed -n 's/.*frame_ms_p50=\([0-9.]*\).*/\1/p' <<<"$e" >>"$out/e$n"
    sed -n 's/.*frame_ms_p50=\([0-9.]*\).*/\1/p' <<<"$s" >>"$out/s$n"
  done
  ep=$(median <"$out/e$n")
  sp=$(median <"$out/s$n")
  # Each round's runs are neighbours in time: the median of the per-round ratios is the fair one.
  ratio=$(paste "$out/s$n" "$out/e$n" | awk '{ printf "%.3f\n", $1 / $2 }' | median)
  echo "bench sprites=$n engine_frame_ms_p50=$ep sdl_frame_ms_p50=$sp sdl_over_engine=$ratio (per-round ratios: $(paste "$out/s$n" "$out/e$n" | awk '{ printf "%.2f ", $1 / $2 }'); above 1: the engine is faster)"
  echo "$n $ratio" >>"$out/stress"
done

# The targets.
verdict() { if [ "$2" = 1 ]; then echo "bench target met:    $1"; else echo "bench target MISSED: $1"; fi; }
awk '/^tour scene=/ {
       name=""; u=0; d=0
       for (i = 1; i <= NF; i++) {
         split($i, kv, "=")
         if (kv[1] == "scene") name = kv[2]
         if (kv[1] == "update_ms_p99") u = kv[2]
         if (kv[1] == "draw_ms_p99") d = kv[2]
       }
       printf "%s %s %s\n", name, u, d
     }' "$out/tour" >"$out/p99"
while read -r name u d; do
  verdict "$name update p99 $u ms < 2 ms" "$(awk -v v="$u" 'BEGIN { print (v < 2) }')"
  verdict "$name draw p99 $d ms < 8 ms" "$(awk -v v="$d" 'BEGIN { print (v < 8) }')"
done <"$out/p99"
verdict "start-up to the first frame $startup ms < 300 ms" "$(awk -v v="$startup" 'BEGIN { print (v < 300) }')"
peak=$(sed -n 's/^tour rss_peak_mb=\([0-9.]*\).*/\1/p' "$out/tour")
verdict "peak memory touring every scene $peak MB < 200 MB" "$(awk -v v="$peak" 'BEGIN { print (v < 200) }')"
while read -r name growth live; do
  # Growth within 1 MB is page-level noise; the live C++ allocation count tells our heap from the driver's.
  verdict "$name memory growth over $VISITS visits $growth MB, live C++ allocations $live (no growth, within 1 MB)" \
    "$(awk -v v="$growth" 'BEGIN { print (v <= 1.0) }')"
done < <(sed -n 's/^visits scene=\([^ ]*\).* growth_mb=\([-0-9.]*\) live_cxx_allocs_growth=\([-0-9]*\).*/\1 \2 \3/p' "$out/tour")
ratio10k=$(awk '$1 == 10000 { print $2 }' "$out/stress")
verdict "engine at least as fast as plain SDL2 at 10,000 sprites (SDL/engine frame time $ratio10k)" \
  "$(awk -v v="$ratio10k" 'BEGIN { print (v >= 1) }')"
