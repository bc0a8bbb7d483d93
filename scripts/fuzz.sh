#!/usr/bin/env bash
# Builds the RTF reader's libFuzzer target with clang in build-fuzz and runs it
# for the given number of seconds (default 60). Exits non-zero on a finding;
# the input that caused it is left in build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build"

# new inputs go to the build's own corpus; the committed seeds stay as they are
mkdir -p "$build/corpus" "$build/artifacts"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
"$build/rtf_reader_fuzzer" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
  -max_len=65536 -dict=fuzz/rtf.dict -artifact_prefix="$build/artifacts/" \
  -print_final_stats=1 "$build/corpus" fuzz/corpus
