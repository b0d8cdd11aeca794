#!/bin/bash
# Measures every built sound (duration, LUFS, true peak, loop seam).
root="$(cd "$(dirname "$0")/../../.." && pwd)"
exec /usr/bin/python3 "$root/tools/assets/sounds/measure.py" "$root"
