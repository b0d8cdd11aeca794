#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds:
#   tools/fuzz.sh png_fuzz|plist_fuzz|font_fuzz|script_fuzz SECONDS
# Builds it with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) into build-fuzz/,
# against libpng, FreeType and pugixml built the same way from Debian's sources (tools/fuzz_libs.sh),
# starts from the seed corpus in fuzz/corpus/NAME and keeps what it learns in
# build-fuzz/corpus/NAME. Any crash, sanitizer report, leak, input slower than 10 s or a run over
# 512 MB fails with the input saved in build-fuzz/artifacts/. Prints the executions.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-}" seconds="${2:-}"
case "$target" in
  png_fuzz | plist_fuzz | font_fuzz | script_fuzz) ;;
  *) echo "usage: tools/fuzz.sh png_fuzz|plist_fuzz|font_fuzz|script_fuzz SECONDS" >&2; exit 2 ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || { echo "fuzz: SECONDS must be a whole number above 0" >&2; exit 2; }
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
name="${target%_fuzz}"
# libpng, FreeType and pugixml built with the same instrumentation (cached outside the tree), so
# the fuzzer sees inside them too.
mkdir -p "$BUILD_DIR"
libs=$(bash tools/fuzz_libs.sh 2>"$BUILD_DIR/fuzz-libs.log") || {
  tail -n 30 "$BUILD_DIR/fuzz-libs.log" >&2
  echo "fuzz: the instrumented libraries did not build (log $BUILD_DIR/fuzz-libs.log)" >&2
  exit 1
}
# CMake keeps what pkg-config found: a new build of the libraries starts the configuration afresh.
[ "$(cat "$BUILD_DIR/fuzz-libs" 2>/dev/null)" = "$libs" ] || rm -f "$BUILD_DIR/CMakeCache.txt"
echo "$libs" >"$BUILD_DIR/fuzz-libs"
PKG_CONFIG_PATH="$libs/lib/pkgconfig" CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOYPHONE_FUZZ=ON -DCMAKE_PREFIX_PATH="$libs" >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" --target "$target" >/dev/null
mkdir -p "$BUILD_DIR/corpus/$name" "$BUILD_DIR/artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
log="$BUILD_DIR/$target.log"
rc=0 began=$(date +%s)
"$BUILD_DIR/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=512 -timeout=10 \
  -max_len="${FUZZ_MAX_LEN:-65536}" -print_final_stats=1 -artifact_prefix="$BUILD_DIR/artifacts/$name-" \
  "$BUILD_DIR/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1 || rc=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
echo "fuzz: $target ran ${runs:-?} inputs in $(($(date +%s) - began)) s, corpus $(ls "$BUILD_DIR/corpus/$name" | wc -l) files, exit $rc"
if [ "$rc" -ne 0 ]; then
  grep -m10 "ERROR\|runtime error\|==.*==\|Test unit written" "$log" >&2 || tail -n 30 "$log" >&2
  echo "fuzz: $target FAILED (log $log)" >&2
  exit 1
fi
