#!/usr/bin/env bash
# Installs what Toy Phone needs on Debian 12 (run as root). Skips the package step when
# everything is there already.
set -euo pipefail

PACKAGES=(
  # build and tests
  build-essential cmake pkg-config libgtest-dev libgmock-dev
  # engine: window, GL ES, audio, fonts, pictures, physics, particle files
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libfreetype-dev libpng-dev
  libbox2d-dev libpugixml-dev
  # fuzz targets: clang with libFuzzer and the sanitizers' runtimes
  clang libclang-rt-14-dev
  # a real window without a display
  xvfb xauth
  # the packages and their checks: .deb dependencies, Debian's checks (lintian; hardening-check
  # from devscripts), the manual page, desktop entry, metainfo, the full-screen lock
  dpkg-dev file lintian devscripts man-db appstream desktop-file-utils xdotool x11-utils
  # asset kit: pictures, sounds, fonts
  librsvg2-bin imagemagick fontconfig python3 python3-numpy python3-scipy python3-fonttools woff2
  python3-venv
  fluidsynth fluid-soundfont-gm flite sox ffmpeg lame
  # speech check: a recogniser and its English model
  pocketsphinx pocketsphinx-en-us
  # pitch check of tuned notes
  aubio-tools
)
# Node.js and npm for the kit's font and emoji packages; any install that provides them will do.
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root (or with sudo) to install packages" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi

# The kit's neural voice in a Python environment of its own (pinned; outside the work tree, so
# clones share it). Without it, or without the network, the kit speaks with flite and says so.
/usr/bin/python3 "$(dirname "$0")/assets/sounds/voice_env.py" create voice
