#!/usr/bin/env bash
# The benchmark: start-up to the first drawn frame, a tour of every scene that exists (10
# virtual seconds each with a scripted interaction; draw calls, texture binds and overdraw per
# frame; the cost of a still frame), peak memory beside a plain GL program's as the floor, a long
# headless run, memory over repeated visits to each game, and the sprite stress (our engine
# against a plain SDL_Renderer loop). Prints the
# figures and, at the end, each target as met or missed.
#   bash tools/bench/run.sh            (environment: BUILD_DIR, SECONDS_PER_SCENE, VISITS, STRESS_FRAMES, LONG_SECONDS)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${BUILD_DIR:-build}"
SECONDS_PER_SCENE="${SECONDS_PER_SCENE:-10}"
VISITS="${VISITS:-50}"
STRESS_FRAMES="${STRESS_FRAMES:-300}"
LONG_SECONDS="${LONG_SECONDS:-600}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

[ -d assets ] && [ -n "$(ls -A assets 2>/dev/null)" ] || bash tools/assets/build.sh
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target toyphone bench_tour sprite_stress gl_floor >/dev/null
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

# The memory floor: a plain off-screen GL program, measured now so it shares the machine's state.
for i in 1 2 3; do "$BUILD_DIR"/bench/gl_floor | sed -n 's/^gl_floor rss_mb=//p' >>"$out/floor"; done
floor=$(sort -n "$out/floor" | sed -n 2p)
echo "bench gl_floor rss_mb=$floor (median of 3: a plain SDL off-screen GLES2 program after one frame)"
for i in 1 2 3; do "$BUILD_DIR"/bench/gl_floor --textured | sed -n 's/^gl_floor textured rss_mb=//p' >>"$out/floor_textured"; done
echo "bench gl_floor_textured rss_mb=$(sort -n "$out/floor_textured" | sed -n 2p) (median of 3: the same program drawing one textured quad through a shader; for context, the targets use the plain floor)"

# A long headless run: ten virtual minutes in the dial pad. Its memory at the start (the game
# open), its peak and at the end, told by `memory` lines: without --stats no frame times are
# kept, so the figures are the game's own.
printf 'wait 3\ngame 1\nwait 2\nmemory\nwait %s\nmemory\n' "$LONG_SECONDS" >"$out/long.txt"
"$BUILD_DIR"/toyphone --headless --script "$out/long.txt" | grep ' memory ' >"$out/long"
long_start=$(sed -n '1s/.* rss_mb=\([0-9.]*\) .*/\1/p' "$out/long")
long_rss=$(sed -n '2s/.* rss_mb=\([0-9.]*\) .*/\1/p' "$out/long")
long_peak=$(sed -n '2s/.* rss_peak_mb=\([0-9.]*\).*/\1/p' "$out/long")
echo "bench long_run virtual_s=$LONG_SECONDS rss_mb start=$long_start peak=$long_peak end=$long_rss"

# The tour, the idle allocations and the repeated visits.
"$BUILD_DIR"/bench/bench_tour --seconds "$SECONDS_PER_SCENE" --visits "$VISITS" | tee "$out/tour"

# The same tour in the browser page (built by tools/web/build.sh) in Chromium, its update and draw
# p99 per scene beside the desktop's. The browser's draw is the time to hand the frame to WebGL,
# which renders it after the frame's script has run.
if [ -f build-web/site/bench/bench_tour.js ] && [ -d tools/web/test/node_modules/playwright-core ] && [ -x /usr/bin/chromium ]; then
  node tools/web/test/bench.mjs build-web/site tools/web/serve.py "$SECONDS_PER_SCENE" >"$out/browser" ||
    echo "bench browser: the browser tour failed: $(tail -3 "$out/browser")"
  grep '^browser bench:' "$out/browser" || true
  awk 'FNR == NR && /^tour scene=/ { key = "desktop" } FNR != NR && /^browser tour scene=/ { key = "browser" }
       key != "" {
         for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
         s = f["scene"]; up[key, s] = f["update_ms_p99"]; dr[key, s] = f["draw_ms_p99"]
         if (key == "desktop") order[++n] = s
         key = ""
       }
       END {
         for (i = 1; i <= n; i++) {
           s = order[i]
           printf "bench browser scene=%s update_ms_p99 desktop=%s browser=%s draw_ms_p99 desktop=%s browser=%s\n",
                  s, up["desktop", s], ((("browser", s) in up) ? up["browser", s] : "-"), dr["desktop", s],
                  ((("browser", s) in dr) ? dr["browser", s] : "-")
         }
       }' "$out/tour" "$out/browser"
else
  echo "bench browser: skipped (no browser build: bash tools/web/build.sh)"
fi

# Sprite stress: the same moving, rotating quads through our engine, the plain SDL_Renderer loop
# and the plain loop given the picture's trimmed box as its source rectangle. The loops take
# turns, five rounds each, and the medians are compared, so a change in the machine's load hits
# all of them.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for n in 1000 10000; do
  : >"$out/e$n"; : >"$out/s$n"; : >"$out/t$n"
  for round in 1 2 3 4 5; do
    e=$("$BUILD_DIR"/bench/sprite_stress engine $n "$STRESS_FRAMES" | grep loop=engine)
    s=$("$BUILD_DIR"/bench/sprite_stress sdl $n "$STRESS_FRAMES" | grep loop=sdl)
    t=$("$BUILD_DIR"/bench/sprite_stress sdl-trimmed $n "$STRESS_FRAMES" | grep loop=sdl-trimmed)
    echo "  $e"
    echo "  $s"
    echo "  $t"
    sed -n 's/.*frame_ms_p50=\([0-9.]*\).*/\1/p' <<<"$e" >>"$out/e$n"
    sed -n 's/.*frame_ms_p50=\([0-9.]*\).*/\1/p' <<<"$s" >>"$out/s$n"
    sed -n 's/.*frame_ms_p50=\([0-9.]*\).*/\1/p' <<<"$t" >>"$out/t$n"
  done
  # Each round's runs are neighbours in time: the median of the per-round ratios is the fair one.
  ratio=$(paste "$out/s$n" "$out/e$n" | awk '{ printf "%.3f\n", $1 / $2 }' | median)
  trimmed=$(paste "$out/t$n" "$out/e$n" | awk '{ printf "%.3f\n", $1 / $2 }' | median)
  echo "bench sprites=$n engine_frame_ms_p50=$(median <"$out/e$n") sdl_frame_ms_p50=$(median <"$out/s$n") sdl_trimmed_frame_ms_p50=$(median <"$out/t$n") sdl_over_engine=$ratio sdl_trimmed_over_engine=$trimmed (per-round ratios: $(paste "$out/s$n" "$out/e$n" | awk '{ printf "%.2f ", $1 / $2 }')/ trimmed: $(paste "$out/t$n" "$out/e$n" | awk '{ printf "%.2f ", $1 / $2 }'); above 1: the engine is faster)"
  echo "$n $ratio $trimmed" >>"$out/stress"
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
         if (kv[1] == "scene_change_frames") c = kv[2]
         if (kv[1] == "scene_change_ms_max") cm = kv[2]
       }
       printf "%s %s %s %s %s\n", name, u, d, c, cm
     }' "$out/tour" >"$out/p99"
awk '/^tour scene=/ {
       name=""; dc=-1; ov=-1; idle=-1; drawn=-1
       for (i = 1; i <= NF; i++) {
         split($i, kv, "=")
         if (kv[1] == "scene") name = kv[2]
         if (kv[1] == "draw_calls" && dc < 0) dc = kv[2]
         if (kv[1] == "overdraw" && ov < 0) ov = kv[2]
         if (kv[1] == "idle_frame_ms_p50") idle = kv[2]
         if (kv[1] == "idle_frames_drawn") drawn = kv[2]
       }
       printf "%s %s %s %s %s\n", name, dc, ov, idle, drawn
     }' "$out/tour" >"$out/draw"
# A frame that builds the next screen (decoding and uploading its pictures) is a load: the tour
# line times it apart (scene_change_frames, scene_change_ms_max), and it is named here.
while read -r name u d c cm; do
  verdict "$name update p99 $u ms < 1 ms (frames that made a scene, timed apart: $c, slowest $cm ms)" "$(awk -v v="$u" 'BEGIN { print (v < 1) }')"
  verdict "$name draw p99 $d ms < 4 ms" "$(awk -v v="$d" 'BEGIN { print (v < 4) }')"
done <"$out/p99"
while read -r name dc ov idle drawn; do
  verdict "$name overdraw $ov screens <= 1.5" "$(awk -v v="$ov" 'BEGIN { print (v <= 1.5) }')"
  if [ "${name%_scrolling}" = LevelScreen ]; then
    verdict "$name $dc draw calls a frame <= 10" "$(awk -v v="$dc" 'BEGIN { print (v <= 10) }')"
  fi
  if [ "$idle" != -1 ]; then
    # A still scene presents its last frame. A scene that keeps something moving when left
    # alone (a looping hint hand, the blinking battery, insects, a scrolling road) draws its
    # idle frames; it is not still, and its frames are judged by the draw p99 above.
    if awk -v v="$drawn" 'BEGIN { exit !(v <= 12) }'; then
      verdict "$name still frame $idle ms < 0.5 ms ($drawn of 120 idle frames drawn)" "$(awk -v v="$idle" 'BEGIN { print (v < 0.5) }')"
    else
      echo "bench not still:      $name moves by itself ($drawn of 120 idle frames drawn, $idle ms a frame)"
    fi
  fi
done <"$out/draw"
verdict "start-up to the first frame $startup ms < 100 ms" "$(awk -v v="$startup" 'BEGIN { print (v < 100) }')"
peak=$(sed -n 's/^bench rss_peak_mb=\([0-9.]*\).*/\1/p' "$out/tour")
tour_peak=$(sed -n 's/^tour rss_peak_mb=\([0-9.]*\).*/\1/p' "$out/tour")
floor_textured=$(sort -n "$out/floor_textured" | sed -n 2p)
verdict "peak memory over the full tour $peak MB < 120 MB" "$(awk -v v="$peak" 'BEGIN { print (v < 120) }')"
verdict "peak memory $peak MB at most 40 MB above the GL floor $floor MB" "$(awk -v v="$peak" -v f="$floor" 'BEGIN { print (v - f <= 40) }')"
verdict "tour peak memory $tour_peak MB at most 12 MB above the textured GL floor $floor_textured MB" "$(awk -v v="$tour_peak" -v f="$floor_textured" 'BEGIN { print (v - f <= 12) }')"
verdict "$LONG_SECONDS virtual seconds headless end at $long_rss MB < 150 MB" "$(awk -v v="$long_rss" 'BEGIN { print (v != "" && v < 150) }')"
while read -r name growth live; do
  # The live C++ allocation count tells our heap from the driver's.
  verdict "$name memory growth over $VISITS visits $growth MB < 1 MB, live C++ allocations $live" \
    "$(awk -v v="$growth" 'BEGIN { print (v < 1.0) }')"
done < <(sed -n 's/^visits scene=\([^ ]*\).* growth_mb=\([-0-9.]*\) live_cxx_allocs_growth=\([-0-9]*\).*/\1 \2 \3/p' "$out/tour")
ratio10k=$(awk '$1 == 10000 { print $2 }' "$out/stress")
trimmed10k=$(awk '$1 == 10000 { print $3 }' "$out/stress")
verdict "engine at least 2 x the plain SDL2 loop at 10,000 sprites (SDL/engine frame time $ratio10k)" \
  "$(awk -v v="$ratio10k" 'BEGIN { print (v >= 2) }')"
verdict "engine at least 1.5 x the plain SDL2 loop given the trimmed box at 10,000 sprites (SDL/engine frame time $trimmed10k)" \
  "$(awk -v v="$trimmed10k" 'BEGIN { print (v >= 1.5) }')"
