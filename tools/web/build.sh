#!/usr/bin/env bash
# Builds Toy Phone for the browser into build-web/site/: installs the tools (tools/web/setup.sh),
# builds the asset kit, cross-builds the libraries from Debian's sources (cached, tools/web/libs.sh),
# then the game twice (without threads, and with browser threads for cross-origin isolated
# pages) and lays out the page (tools/web/pack.py). Rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
JOBS="${JOBS:-8}"
bash tools/setup.sh >/dev/null
bash tools/web/setup.sh
bash tools/assets/build.sh >/dev/null
mkdir -p build-web
for flavour in st mt; do
  libs=$(JOBS=$JOBS bash tools/web/libs.sh "$flavour" | tail -1)
  threads=OFF flags=""
  [ "$flavour" = mt ] && threads=ON flags="-pthread"
  # The compiler's -Wall also warns of overloads that hide a base's (the engine's init()s do).
  emcmake cmake -S . -B "build-web/$flavour" -DCMAKE_BUILD_TYPE=Release -DTOYPHONE_WEB_LIBS="$libs" \
    -DTOYPHONE_WEB_THREADS=$threads -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags -Wno-overloaded-virtual" \
    >"build-web/$flavour.configure.log" 2>&1 || { cat "build-web/$flavour.configure.log" >&2; exit 1; }
  cmake --build "build-web/$flavour" -j"$JOBS" -- --no-print-directory | grep -Ev '^\[|^Consolidate|^Scanning' || true
  [ -f "build-web/$flavour/toyphone.wasm" ] || { echo "web build: build-web/$flavour failed" >&2; exit 1; }
done
python3 tools/web/pack.py . assets build-web/st build-web/mt build-web/site
