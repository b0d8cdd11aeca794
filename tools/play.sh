#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window (under Xvfb when there is
# no display, so it also runs on a headless machine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/toyphone "$@"
fi
echo "play: no display found, starting under xvfb-run"
exec xvfb-run -a -s "-screen 0 1280x1024x24" ./build/toyphone "$@"
