#!/usr/bin/env bash
# Installs the Debian packages the assistant needs to build, run and be tested.
# Idempotent: packages already present are left alone, and the package lists are
# refreshed only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  qt6-charts-dev qt6-declarative-dev qt6-webengine-dev qt6-translations-l10n libgl-dev
  unixodbc unixodbc-dev libsqliteodbc
  libsimpleini-dev libsodium-dev libboost-dev
  sqlite3 libsqlite3-dev
  fonts-noto-cjk fonts-arphic-uming fonts-wine fonts-liberation2 xvfb xauth openbox x11-utils
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
