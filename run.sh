#!/usr/bin/env bash
# Installs what is missing, builds, prepares the working directory and starts the
# assistant there on its embedded SQLite database.
#   DZ_WORKDIR  the working directory (default ~/DIZuvurIroz)
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target dizuvuriroz
workdir=${DZ_WORKDIR:-$HOME/DIZuvurIroz}
bash scripts/prepare-workdir.sh "$workdir"
app=$(pwd)/build/src/app/dizuvuriroz
cd "$workdir"
exec "$app"
