#!/usr/bin/env bash
# Builds both .debs and checks them as Debian would: lintian (-EvIL +pedantic; its only findings
# may be the packages' own justified overrides), the hardening check of the program, the desktop
# entry and metainfo validators (nothing reported but the one note the metainfo justifies), the
# fields, the files each package holds and leaves out. Then installs both into a temporary root,
# renders the manual page from there and starts the program headless from outside the source
# tree: it must reach the game picker with no error line.
# Usage: packaging/install_test.sh [BUILD_DIR]   (default build; built by tools/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
SRC="$(pwd)"
BUILD_DIR="$(cd "${1:-build}" && pwd)"
fail() { echo "install test: FAIL: $*" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$BUILD_DIR" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
version="$(dpkg-parsechangelog -l packaging/changelog -S Version)"
arch="$(dpkg --print-architecture)"
prog="$work/pkg/toyphone_${version}_${arch}.deb"
data="$work/pkg/toyphone-data_${version}_all.deb"
[ "$(ls "$work"/pkg/*.deb | wc -l)" -eq 2 ] && [ -f "$prog" ] && [ -f "$data" ] ||
  fail "expected $(basename "$prog") and $(basename "$data"), got: $(cd "$work/pkg" && ls ./*.deb)"
for deb in "$prog" "$data"; do echo "install test: built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"; done

# Fields.
depends="$(dpkg-deb -f "$prog" Depends)"
echo "install test: Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libfreetype6 libpng16-16 libbox2d2 libpugixml1v5 libgles2 \
           "toyphone-data (= $version)"; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib"
done
[[ "$depends" != *-dev* ]] || fail "Depends names a -dev package"
[ "$(dpkg-deb -f "$data" Architecture)" = all ] || fail "toyphone-data is not Architecture: all"
[ -z "$(dpkg-deb -f "$data" Depends)" ] || fail "toyphone-data depends on something"
for deb in "$prog" "$data"; do
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$(basename "$deb") is not version $version"
  [ "$(dpkg-deb -f "$deb" Maintainer)" = "$(dpkg-parsechangelog -l packaging/changelog -S Maintainer)" ] ||
    fail "$(basename "$deb") has another maintainer than the changelog"
done

# Debian's checks. Lintian's overrides are in the packages (packaging/lintian-overrides.*), each
# with its reason; anything else it says is a new finding.
lintian -EvIL +pedantic --show-overrides "$prog" "$data" >"$work/lintian.log" 2>&1 || true
grep '^O: ' "$work/lintian.log" | sed 's/^/install test: lintian override: /' || true
if grep -vE '^(O|N): |^running with root privileges is not recommended!$' "$work/lintian.log"; then
  fail "lintian has findings (above)"
fi
echo "install test: lintian: no findings beyond $(grep -c '^O: ' "$work/lintian.log" || true) justified override(s)"

root="$work/root"
for deb in "$data" "$prog"; do dpkg-deb -x "$deb" "$root"; done
id=org.toyphone.ToyPhone
# Debian 12's C library start files carry no control-flow (CET) marks, so no program linked on it
# can have them; every other check must pass.
hardening-check --nocfprotection "$root/usr/games/toyphone" >"$work/hardening.log" 2>&1 ||
  { cat "$work/hardening.log"; fail "hardening-check"; }
echo "install test: hardening-check: $(grep -c ': yes' "$work/hardening.log") checks yes"
desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || true
[ ! -s "$work/desktop.log" ] || { cat "$work/desktop.log"; fail "desktop-file-validate reports something"; }
appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
# The id keeps its capitals (the entry's and icons' name; the comment in the metainfo says why).
if grep -E '^[EWIP]: ' "$work/appstream.log" | grep -v ": cid-contains-uppercase-letter $id$"; then
  fail "appstreamcli validate --pedantic reports a new note"
fi
echo "install test: desktop-file-validate and appstreamcli validate --pedantic: nothing new"

# What each package holds.
for f in usr/games/toyphone usr/share/man/man6/toyphone.6.gz usr/share/games/toyphone/assets/Main_bg.png \
         usr/share/games/toyphone/assets/Atlases.txt "$desktop" "$metainfo" \
         usr/share/icons/hicolor/scalable/apps/$id.svg; do
  [ -e "$root/${f#"$root/"}" ] || fail "the packages lack /${f#"$root/"}"
done
for pkg in toyphone toyphone-data; do
  for f in copyright changelog.gz; do [ -f "$root/usr/share/doc/$pkg/$f" ] || fail "$pkg lacks its $f"; done
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "package lacks the ${size}px icon"
  file "$icon" | grep -q "$size x $size" || fail "the ${size}px icon is $(file -b "$icon")"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry names another icon"
grep -qx "Exec=/usr/games/toyphone" "$desktop" || fail "desktop entry starts another program"
grep -qx "Exec=/usr/games/toyphone --fullscreen" "$desktop" || fail "desktop entry has no full-screen action"
date="$(date -u -d "$(dpkg-parsechangelog -l packaging/changelog -S Date)" +%F)"
grep -q "<release version=\"$version\" date=\"$date\"/>" "$metainfo" || fail "metainfo has no release $version of $date"
! grep -qiE 'example\.(org|com)|LicenseRef|toyphone\.local' "$metainfo" "$desktop" || fail "a placeholder in the metainfo or desktop entry"
# The data is the asset kit's output less pictures only tests use, the icon and the credits.
(cd "$SRC/assets" && find . -type f ! -name 'Test_*' ! -name 'Atlas_*_test.png' ! -name 'Atlas_*_test_*.png' \
   ! -name 'ToyPhone_Icon*' ! -name CREDITS.md | sort) >"$work/expected"
(cd "$root/usr/share/games/toyphone/assets" && find . -type f | sort) >"$work/installed"
diff "$work/expected" "$work/installed" >"$work/assets.diff" || { head "$work/assets.diff"; fail "the data package holds other files than the kit's (< missing, > extra)"; }
if dpkg-deb -c "$data" | grep -E '/(Test_[^/]*|Atlas_[^/]*_test(_[^/]*)?\.png)$'; then fail "a test-only picture is installed"; fi
echo "install test: $(wc -l <"$work/installed") data files, none only for tests"
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  apt-get install -s -q "$prog" "$data" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get cannot install the packages"; }
fi

# The manual page, found by name under the temporary root, renders without a warning.
MANWIDTH=80 man --warnings -M "$root/usr/share/man" toyphone >"$work/man.txt" 2>"$work/man.err" ||
  { cat "$work/man.err"; fail "man toyphone"; }
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "the manual page renders with warnings"; }
for section in SYNOPSIS OPTIONS "SCRIPT LINES" "THE LOCKED FULL SCREEN" FILES "EXIT STATUS"; do
  grep -q "^$section" "$work/man.txt" || fail "the manual page has no $section"
done
# Every option the program's usage names is in the manual.
for opt in $("$root/usr/games/toyphone" --help 2>&1 | grep -oE -- '--[a-z-]+' | sort -u); do
  grep -q -- "$opt" "$work/man.txt" || fail "the manual page does not describe $opt"
done
# And every script command the harness knows (its table in host/ScriptLine.cpp, and echo).
for cmd in $(grep -oE '^\s+\{"[a-z]+",' host/ScriptLine.cpp | tr -d ' {",') echo; do
  grep -qE "^       $cmd\b|, $cmd\b" "$work/man.txt" || fail "the manual page does not describe the script line $cmd"
done
echo "install test: man toyphone renders ($(wc -l <"$work/man.txt") lines) without warnings"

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
