#!/usr/bin/env bash
# Builds libpng, FreeType and pugixml from Debian's source packages (the versions installed, or
# the archive's current ones when those are gone) with the fuzz targets' instrumentation
# (libFuzzer coverage, AddressSanitizer, UndefinedBehaviorSanitizer), as static libraries, and
# prints the folder they are installed in:
#   tools/fuzz_libs.sh            -> e.g. ~/.cache/toyphone/fuzz-libs/<key>
# The result is kept outside the work tree (TOYPHONE_CACHE, default ${XDG_CACHE_HOME:-~/.cache}/toyphone),
# keyed by this script, the compiler and the installed versions, so later runs and later clones
# on the same machine reuse it; a fresh machine builds it (a minute or two). Progress goes to
# standard error; only the folder goes to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
CACHE="${TOYPHONE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/toyphone}/fuzz-libs"
JOBS="${JOBS:-$(nproc)}"
# As the fuzz targets, but without the pointer-overflow check: FreeType offsets the null point
# array of an empty outline by zero as a matter of course (every stroked space).
FLAGS="-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=pointer-overflow -fno-omit-frame-pointer"
FLAGS+=" -fno-sanitize-recover=undefined"
# Source package, and the installed package whose version it should match.
SOURCES=("libpng1.6 libpng-dev" "freetype libfreetype-dev" "pugixml libpugixml-dev")

installed() { dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true; }
key=$({
  cat "$0"
  clang --version | head -n1
  for s in "${SOURCES[@]}"; do set -- $s && echo "$1 $(installed "$2")"; done
} | sha256sum | cut -c1-16)
prefix="$CACHE/$key"
say() { echo "fuzz-libs: $*" >&2; }
[ -f "$prefix/.done" ] && { echo "$prefix"; exit 0; }

mkdir -p "$CACHE"
exec 9>"$CACHE/.lock"
flock 9  # runs started side by side wait for one build
[ -f "$prefix/.done" ] && { echo "$prefix"; exit 0; }

began=$(date +%s)
work=$(mktemp -d "$CACHE/.build-XXXXXX")
trap 'rm -rf "$work"' EXIT
# A private apt state with the source indexes of the system's own archive entries: the system's
# package lists and settings are left as they are.
apt="$work/apt"
mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -q '^Types:.*\bdeb\b' "$f" && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources/$(basename "$f")"
done
[ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
touch "$apt/sources.list"
APT=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources"
  -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root -q)
say "reading the source package indexes"
apt-get "${APT[@]}" update >&2
src="$work/src"
mkdir -p "$src"
for s in "${SOURCES[@]}"; do
  set -- $s
  want=$(installed "$2")
  say "fetching $1 ${want:-(current)}"
  (cd "$src" && { apt-get "${APT[@]}" source --download-only "$1${want:+=$want}" >&2 ||
    apt-get "${APT[@]}" source --download-only "$1" >&2; })
done
(cd "$src" && for d in *.dsc; do dpkg-source --no-check -x "$d" >&2; done)
dir() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }

# Installed straight into its place (the paths in its pkg-config and CMake files are final);
# the mark is written last, so a build cut short is redone.
out="$prefix"
rm -rf "$out"
cmake_lib() {
  local from="$1" name="$2"
  shift 2
  say "building $name"
  CC=clang CXX=clang++ CFLAGS="$FLAGS" CXXFLAGS="$FLAGS" cmake -S "$from" -B "$work/build-$name" \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_PREFIX_PATH="$out" -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$work/build-$name" -j"$JOBS" >&2
  cmake --install "$work/build-$name" >&2
}
cmake_lib "$(dir libpng1.6)" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# FreeType decodes PNG glyphs through the libpng above; compressed fonts use the system's zlib,
# and the rest of its optional parts stay off, as the engine does not use them.
cmake_lib "$(dir freetype)" freetype -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DPNG_PNG_INCLUDE_DIR="$out/include" \
  -DPNG_LIBRARY="$out/lib/libpng16.a"
cmake_lib "$(dir pugixml)" pugixml -DPUGIXML_BUILD_TESTS=OFF
# Static only: what each library needs privately, its users link too.
for pc in "$out"/lib/pkgconfig/*.pc; do
  awk '/^Libs.private:/ { sub(/^Libs.private:/, ""); lp = lp $0; next }
       /^Requires.private:/ { sub(/^Requires.private:/, ""); rp = rp $0; next }
       { line[++n] = $0 }
       END { for (i = 1; i <= n; i++) {
               if (line[i] ~ /^Libs:/) line[i] = line[i] " " lp
               if (line[i] ~ /^Requires:/ && rp ~ /[^ ]/) line[i] = line[i] ", " rp
               print line[i] } }' "$pc" >"$pc.new"
  mv "$pc.new" "$pc"
done
for s in "${SOURCES[@]}"; do set -- $s && ls "$src"/*.dsc | grep -o "$1_[^/]*\.dsc" >>"$out/SOURCES"; done
touch "$prefix/.done"
say "built in $(($(date +%s) - began)) s into $prefix"
echo "$prefix"
