#!/usr/bin/env bash
# Fresh machine: installs what is missing, builds the game alone, starts it (extra arguments go
# to sorvel).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" --target sorvel
exec "${BUILD_DIR:-$root/build}/desktop/sorvel" "$@"
