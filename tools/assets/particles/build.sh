#!/bin/bash
# Builds the particle files and their textures into assets/.
# The generator is quick and rewrites only files whose bytes change.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
mkdir -p "${ASSETS_DIR:-$root/assets}"
/usr/bin/python3 "$root/tools/assets/particles/build_particles.py" \
  "$root" "${ASSETS_DIR:-$root/assets}"
