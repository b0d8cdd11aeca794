#!/usr/bin/env bash
# Cross-builds the engine's libraries for the browser from Debian's own source packages:
# SDL2, SDL2_mixer (MP3 through its bundled decoder), FreeType, libpng, zlib, Box2D, pugixml.
# Sources and builds are cached outside the tree, keyed by the compiler's and the packages'
# versions and by this recipe, so an unchanged set is not rebuilt.
#   tools/web/libs.sh FLAVOUR     FLAVOUR: st (no threads) or mt (browser threads)
# Prints the install prefix on its last line.
set -euo pipefail
FLAVOUR="${1:-st}"
case "$FLAVOUR" in st | mt) ;; *) echo "libs.sh: flavour must be st or mt, not $FLAVOUR" >&2; exit 2 ;; esac
CACHE="${TOYPHONE_WEB_CACHE:-$HOME/.cache/toyphone-web}"
JOBS="${JOBS:-8}"
PACKAGES=(zlib libpng1.6 freetype libsdl2 libsdl2-mixer box2d pugixml)
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Source packages: one unpacked, patched tree per package version.
mkdir -p "$CACHE/src"
declare -A SRC
versions=""
for p in "${PACKAGES[@]}"; do
  v=$(apt-cache showsrc --only-source "$p" | sed -n 's/^Version: //p' | head -1)
  [ -n "$v" ] || { echo "libs.sh: no source package $p (is a deb-src entry there?)" >&2; exit 1; }
  dir="$CACHE/src/$p-${v#*:}"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -q "$p=$v" >/dev/null)
    touch "$dir/.unpacked"
  fi
  SRC[$p]=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
  versions+="$p=$v "
done

key=$( (emcc --version | head -1; echo "$versions $FLAVOUR"; cat "$0") | sha256sum | cut -c1-16)
PREFIX="$CACHE/libs-$FLAVOUR-$key"
if [ -f "$PREFIX/.complete" ]; then
  echo "libs.sh: $FLAVOUR libraries up to date ($versions)" >&2
  echo "$PREFIX"
  exit 0
fi
echo "libs.sh: building the $FLAVOUR libraries into $PREFIX" >&2
FLAGS="-O2"
[ "$FLAVOUR" = mt ] && FLAGS+=" -pthread"
WORK="$PREFIX.build"
rm -rf "$WORK" && mkdir -p "$WORK" "$PREFIX"

build() {  # build NAME SOURCE_DIR CMAKE_ARGS...
  local name=$1 src=$2
  shift 2
  [ -f "$PREFIX/.done-$name" ] && return 0
  echo "libs.sh: $name" >&2
  emcmake cmake -S "$src" -B "$WORK/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" "$@" >"$WORK/$name.log" 2>&1 ||
    { tail -30 "$WORK/$name.log" >&2; exit 1; }
  cmake --build "$WORK/$name" -j"$JOBS" >>"$WORK/$name.log" 2>&1 &&
    cmake --install "$WORK/$name" >>"$WORK/$name.log" 2>&1 ||
    { tail -30 "$WORK/$name.log" >&2; exit 1; }
  touch "$PREFIX/.done-$name"
}

# zlib's CMake needs the Windows resource files that Debian's source leaves out; its own
# configure script builds the static library.
if [ ! -f "$PREFIX/.done-zlib" ]; then
  echo "libs.sh: zlib" >&2
  cp -a "${SRC[zlib]}" "$WORK/zlib"
  (cd "$WORK/zlib" && CFLAGS="$FLAGS" emconfigure ./configure --static --prefix="$PREFIX" &&
    emmake make -j"$JOBS" libz.a && emmake make install) >"$WORK/zlib.log" 2>&1 ||
    { tail -30 "$WORK/zlib.log" >&2; exit 1; }
  touch "$PREFIX/.done-zlib"
fi
build libpng "${SRC[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"
# FreeType's gzip support links the zlib above (its bundled copy would clash with it).
build freetype "${SRC[freetype]}" -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$PREFIX/include" \
  -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
sdl_threads=OFF
[ "$FLAVOUR" = mt ] && sdl_threads=ON
build sdl2 "${SRC[libsdl2]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS="$sdl_threads" \
  -DSDL_THREADS="$sdl_threads"
build sdl2_mixer "${SRC[libsdl2-mixer]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
build box2d "${SRC[box2d]}" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build pugixml "${SRC[pugixml]}" -DPUGIXML_BUILD_TESTS=OFF
rm -rf "$WORK"
touch "$PREFIX/.complete"
echo "$PREFIX"
