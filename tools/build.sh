#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/), with JOBS parallel jobs (default: every
# core). `--target T` first builds only T and what it needs; other arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
target=()
if [[ ${1:-} == --target ]]; then
  target=(--target "$2")
  shift 2
fi
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" "${target[@]}"
