#!/usr/bin/env bash
# Installs what the browser build and its test need on Debian 12 (run as root): Debian's
# compiler for the web, its Chromium, and the source-package tools; adds a deb-src entry for
# Debian's own archive when there is none, so the libraries can be built from Debian's sources.
set -euo pipefail
PACKAGES=(emscripten chromium dpkg-dev python3 xz-utils)
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
need_update=0
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then
  [ "$(id -u)" -eq 0 ] || { echo "web setup: run as root to add a deb-src entry" >&2; exit 1; }
  # The same archive and suites as the binary entries, for source packages.
  src=/etc/apt/sources.list.d/toyphone-web-src.sources
  if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1 &&
     grep -qs '^Types:.*\bdeb\b' /etc/apt/sources.list.d/debian.sources; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$src"
  else
    grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | sed 's/^deb /deb-src /' \
      >/etc/apt/sources.list.d/toyphone-web-src.list
  fi
  need_update=1
fi
if ((${#missing[@]})); then
  [ "$(id -u)" -eq 0 ] || { echo "web setup: run as root to install ${missing[*]}" >&2; exit 1; }
  need_update=1
fi
export DEBIAN_FRONTEND=noninteractive
((need_update)) && apt-get update -q >/dev/null
if ((${#missing[@]})); then
  echo "web setup: installing ${missing[*]}"
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi
# The browser test's driver, from npm with its lock file; it drives Debian's Chromium.
test_dir="$(dirname "$0")/test"
if [ ! -d "$test_dir/node_modules/playwright-core" ]; then
  (cd "$test_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
