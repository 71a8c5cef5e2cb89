#!/usr/bin/env bash
# Sets up, builds and starts Kelvora. On the first start of a user, it does what an installer
# does: it puts the empty database into a data folder and records that folder in the settings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

config="${XDG_CONFIG_HOME:-$HOME/.config}/Kelvora/Kelvora.conf"
if ! grep -q '^DataPath=' "$config" 2>/dev/null; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/Kelvora"
  mkdir -p "$data" "$(dirname "$config")"
  [ -e "$data/KelvoraDB.mdb" ] || cp build/KelvoraDB.mdb "$data/KelvoraDB.mdb"
  # Quoted, so a folder name with a comma stays one value.
  escaped=$(printf '%s' "$data" | sed 's/\\/\\\\/g; s/"/\\"/g')
  printf '[Options]\nDataPath="%s"\n' "$escaped" >> "$config"
  echo "Data folder: $data"
fi
exec build/Kelvora "$@"
