#!/bin/sh
# Builds the libFuzzer targets with clang in a build folder of their own and runs each for its
# share of SECONDS (default 60). Exits non-zero when a target finds a crash or fails to build.
# fuzz/seeds/<target>/, when it exists, holds starting inputs that are read but never written; the file readers
# also start from the files make_seeds writes into <build>/seeds/<target>/.
#   fuzz/run.sh [SECONDS]        GM_FUZZ_BUILD=<folder> overrides the build folder
set -eu

total=${1:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${GM_FUZZ_BUILD:-$source_dir/build-fuzz}
jobs=${GM_FUZZ_JOBS:-4}

mkdir -p "$build_dir"
# Leaks inside third-party libraries (libvorbisfile on malformed files) are suppressed by name, as in CI's sanitizer
# pass; a leak of ours still fails the run.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source_dir/tests/sanitizer/lsan.supp:print_suppressions=0}
CC=clang CXX=clang++ cmake -S "$source_dir/fuzz" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build_dir/configure.log" 2>&1 || {
  cat "$build_dir/configure.log"
  exit 1
}
ninja -C "$build_dir" -j "$jobs" gm_fuzz
# Real files for the file readers to start from (made fresh: binary media are never committed).
"$build_dir/make_seeds" "$build_dir/seeds" "$source_dir"

targets=$(cd "$build_dir" && ls fuzz_* | grep -v '\.' || true)
count=$(echo "$targets" | wc -w)
if [ "$count" -eq 0 ]; then
  echo "no fuzz targets were built" >&2
  exit 1
fi
share=$((total / count))
[ "$share" -ge 1 ] || share=1

status=0
for target in $targets; do
  corpus="$build_dir/corpus-$target"
  mkdir -p "$corpus"
  seeds=""
  [ -d "$source_dir/fuzz/seeds/$target" ] && seeds="$source_dir/fuzz/seeds/$target"
  [ -d "$build_dir/seeds/$target" ] && seeds="$seeds $build_dir/seeds/$target"
  echo "== $target for ${share}s"
  if ! (cd "$build_dir" && "./$target" -max_total_time="$share" -max_len=8192 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "$corpus" $seeds); then
    echo "== $target FAILED (the crashing input is in $build_dir)" >&2
    status=1
  fi
done
exit $status
