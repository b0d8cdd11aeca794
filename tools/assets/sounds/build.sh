#!/bin/bash
# Builds the kit's sounds into assets/ (only those whose recipe changed).
# Env: ASSETS_DIR (default assets/), JOBS (default: number of cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
for tool in fluidsynth flite sox ffmpeg lame; do
  command -v "$tool" >/dev/null || { echo "sounds: $tool not found" >&2; exit 1; }
done
[ -f /usr/share/sounds/sf2/FluidR3_GM.sf2 ] || { echo "sounds: General MIDI sound font missing (fluid-soundfont-gm)" >&2; exit 1; }
exec /usr/bin/python3 "$root/tools/assets/sounds/build_sounds.py" "$root" -j "${JOBS:-$(nproc)}"
