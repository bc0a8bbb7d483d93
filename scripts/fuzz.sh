#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs them for the
# given number of seconds (default 60): half of it on the RTF reader alone, a
# quarter on the reader, writer and second read of the round trip, and a quarter
# on the number parser with the conversions, the date mask and the cell check.
#
#   scripts/fuzz.sh [--jobs N] [--target reader|roundtrip|number|all] [seconds] [-- libFuzzer flags]
#
# --jobs N runs each target in N processes that share one corpus; flags after --
# go to every worker (-runs=N stops each after N inputs). Exits non-zero
# on a finding; the input that caused it is left in build-fuzz/artifacts and the
# worker's log in build-fuzz/logs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz

jobs=1
target=all
seconds=60
while (($#)); do
  case "$1" in
  --jobs) jobs="$2"; shift 2 ;;
  --target) target="$2"; shift 2 ;;
  --) shift; break ;;
  *) seconds="$1"; shift ;;
  esac
done
[[ "$jobs" =~ ^[1-9][0-9]*$ && "$seconds" =~ ^[1-9][0-9]*$ ]] ||
  { echo "usage: $0 [--jobs N] [--target reader|roundtrip|number|all] [seconds] [-- flags]" >&2; exit 2; }
case "$target" in
reader) plan=("rtf_reader_fuzzer $seconds") ;;
roundtrip) plan=("rtf_roundtrip_fuzzer $seconds") ;;
number) plan=("number_fuzzer $seconds") ;;
all) plan=("rtf_reader_fuzzer $((seconds - 2 * (seconds / 4)))" "rtf_roundtrip_fuzzer $((seconds / 4))"
  "number_fuzzer $((seconds / 4))") ;;
*) echo "unknown target $target" >&2; exit 2 ;;
esac

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build" -j4

# new inputs go to the build's own corpus; the committed seeds stay as they are
mkdir -p "$build/corpus" "$build/corpus-number" "$build/artifacts" "$build/logs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"

summary=()
for step in "${plan[@]}"; do
  read -r fuzzer time <<<"$step"
  ((time > 0)) || continue
  # the RTF targets share their corpus and dictionary; the number target has its own
  if [[ $fuzzer == number_fuzzer ]]; then
    inputs=(-max_len=512 "$build/corpus-number" "$root/fuzz/corpus-number")
  else
    inputs=(-max_len=2048 -dict="$root/fuzz/rtf.dict" "$build/corpus" "$root/fuzz/corpus")
  fi
  logs="$build/logs/$fuzzer"
  rm -rf "$logs"
  mkdir -p "$logs"
  # libFuzzer writes each worker's log as fuzz-<n>.log into the current folder
  status=0
  (cd "$logs" && "$build/$fuzzer" -jobs="$jobs" -workers="$jobs" \
    -max_total_time="$time" -timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$@" "${inputs[@]}" \
    >fuzzer.log 2>&1) || status=$?

  runs=0
  rates=()
  [[ $status -eq 0 ]] || tail -n 20 "$logs/fuzzer.log"
  for log in "$logs"/fuzz-*.log; do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    r=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    if [[ -z "$n" || $status -ne 0 ]] || grep -q '^==[0-9]*==ERROR\|^SUMMARY: \|Test unit written' "$log"; then
      tail -n 60 "$log"
      echo "$fuzzer: finding in $log (artifacts in $build/artifacts)" >&2
      exit 1
    fi
    runs=$((runs + n))
    rates+=("$r")
  done
  summary+=("$fuzzer: $jobs job(s), up to ${time}s, $runs executions, exec/s per job: ${rates[*]}, no finding")
done
printf '%s\n' "${summary[@]}"
