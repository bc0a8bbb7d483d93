#!/usr/bin/env bash
# Kills the saves of the assistant with kill -9 at random moments and checks what
# each kill left: the database (integrity, every acknowledged save there, none
# half there), Config.ini (parses, old or new value, other sections' bytes kept)
# and the key file (whole or absent, private).
#
#   scripts/crashtest.sh [COUNT] [MODES]     COUNT kills per mode (default 200);
#                                             MODES a comma list of db,ini,key (default all)
# Needs a build in build/ (DZ_BUILD_DIR to use another).
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-200}
modes=${2:-db,ini,key}
build=${DZ_BUILD_DIR:-build}
tool="$build/tests/crash/dz_crashtool"
[ -x "$tool" ] || { echo "no $tool: build first" >&2; exit 2; }
export LANG=C.UTF-8 LC_ALL=C.UTF-8

work=$(mktemp -d -t dz-crashtest.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
failures=0

for mode in ${modes//,/ }; do
  case $mode in
    db) check=check-saves ;;
    ini) check=check-ini ;;
    key) check=check-key ;;
    *) echo "unknown mode $mode" >&2; exit 2 ;;
  esac
  summary=$(mktemp -p "$work")
  for ((i = 1; i <= count; i++)); do
    dir="$work/$mode-$i"
    mkdir -p "$dir"
    if [ "$mode" = db ]; then
      sqlite3 "$dir/DIZuvurIrozDB.mdb" < data/schema.sql
    fi
    loop=$mode; [ "$mode" = db ] && loop=saves
    "$tool" "$loop" "$dir" > "$dir/out.log" 2>&1 &
    pid=$!
    # wait until the loop runs, then kill it 0 to 250 ms later
    for ((w = 0; w < 500; w++)); do
      [ -e "$dir/ready" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.01
    done
    sleep "0.$(printf '%03d' $((RANDOM % 250)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ ! -e "$dir/ready" ]; then
      echo "kill $i ($mode): the loop never started"; cat "$dir/out.log"; failures=$((failures + 1))
      continue
    fi
    if result=$("$tool" "$check" "$dir" 2>&1); then
      echo "$result" >> "$summary"
      rm -rf "$dir"
    else
      echo "kill $i ($mode): $result (kept in $dir)"
      failures=$((failures + 1))
      trap - EXIT
    fi
  done
  # sums of the acknowledged saves over all kills
  awk -v mode="$mode" -v count="$count" '
    /^ok acknowledged/ { for (f = 3; f < NF; f += 2) { sum[$f] += $(f + 1) } ok++ }
    /^ok key/ { ok++; state[$3]++ }
    END {
      printf "%s: %d kills, %d checks passed", mode, count, ok
      for (k in sum) printf ", %s saves acknowledged %d", k, sum[k]
      for (s in state) printf ", key %s after %d", s, state[s]
      printf "\n"
    }' "$summary"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures faults"
  exit 1
fi
echo "crash test: no faults"
