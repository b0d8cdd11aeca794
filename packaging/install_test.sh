#!/usr/bin/env bash
# Builds the .deb, unpacks it into a temporary root, checks its dependencies, desktop entry,
# icon and metainfo, and starts the unpacked program headless from outside the source tree:
# it must reach the game picker with no error line.
# Usage: packaging/install_test.sh [BUILD_DIR]   (default build; built by tools/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="$(cd "${1:-build}" && pwd)"
fail() { echo "install test: FAIL: $*" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$BUILD_DIR" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/pkg/*.deb)"
echo "install test: built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "install test: Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libfreetype6 libpng16-16 libbox2d2 libpugixml1v5 libgles2; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib"
done
[[ "$depends" != *-dev* ]] || fail "Depends names a -dev package"

root="$work/root"
dpkg-deb -x "$deb" "$root"
id=org.toyphone.ToyPhone
for f in usr/games/toyphone usr/share/games/toyphone/assets/Main_bg.png \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml; do
  [ -e "$root/$f" ] || fail "package lacks /$f"
done
for size in 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "package lacks the ${size}px icon"
  file "$icon" | grep -q "$size x $size" || fail "the ${size}px icon is $(file -b "$icon")"
done
desktop="$root/usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry names another icon"
grep -qx "Exec=/usr/games/toyphone" "$desktop" || fail "desktop entry starts another program"
grep -qx "Exec=/usr/games/toyphone --fullscreen" "$desktop" || fail "desktop entry has no full-screen action"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  apt-get install -s -q "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get cannot install the package"; }
fi

# Outside the source tree, so only the installed data can be found.
run_dir="$work/elsewhere"
mkdir -p "$run_dir"
printf '%s\n' "wait 1" "tap 324 381" "wait 3" > "$run_dir/script.txt"
(cd "$run_dir" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$root/usr/games/toyphone" --headless --script script.txt >out.txt 2>err.txt) ||
  { cat "$run_dir/out.txt" "$run_dir/err.txt"; fail "the installed program exited with an error"; }
if grep -E '^[0-9.]+ error ' "$run_dir/out.txt"; then fail "the installed program reported errors"; fi
grep -qE '^[0-9.]+ scene LevelScreen$' "$run_dir/out.txt" ||
  { cat "$run_dir/out.txt"; fail "the installed program never reached the picker"; }
echo "install test: the unpacked program reached the picker with no error line"
