#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite:
# the normal build, then the tests again under address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# the RTF reader takes files from anywhere, and every number field takes what a user
# types: a minute of coverage-guided fuzzing shared among the three targets
bash scripts/fuzz.sh 60 > build/fuzz.log 2>&1 || { tail -n 40 build/fuzz.log; exit 1; }
tail -n 4 build/fuzz.log

# saves killed with kill -9 at random moments: 30 kills each of the database, Config.ini
# and key-file writers (scripts/crashtest.sh 200 for the full run)
bash scripts/crashtest.sh 30

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDZ_SANITIZE=ON -DDZ_BUILD_BENCH=OFF
cmake --build build-asan -j"$jobs"
# the browser engine is not instrumented; its tests run in the normal build only
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE browser
