#!/usr/bin/env bash
# Prepares the assistant's working directory with the delivered files.
# Nothing that is already there is ever overwritten: the database, the INI files
# and the pictures the user may have replaced stay as they are.
set -euo pipefail
workdir=${1:?usage: prepare-workdir.sh WORKDIR}
src=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$workdir/DIZuvurIroz"
if [ ! -e "$workdir/DIZuvurIrozDB.mdb" ]; then
  tmp=$(mktemp "$workdir/.DIZuvurIrozDB.XXXXXX")
  rm -f "$tmp"
  sqlite3 "$tmp" < "$src/data/schema.sql"
  mv -n "$tmp" "$workdir/DIZuvurIrozDB.mdb"
  rm -f "$tmp"
fi
for f in RURezad.ico RURezadLogo.jpg DIZuvurIroz/RURezadLogo.jpg focus.bmp connecting.jpg RURezadHelp.rtf; do
  if [ -e "$src/resources/$f" ] && [ ! -e "$workdir/$f" ]; then
    cp "$src/resources/$f" "$workdir/$f"
  fi
done
