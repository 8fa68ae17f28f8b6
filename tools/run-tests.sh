#!/usr/bin/env bash
# Fresh machine: installs what is missing, builds, runs every test but the long runs (label
# "long"; .ci/run runs those under the sanitizers), with JOBS parallel jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" "$@"
ctest --test-dir "${BUILD_DIR:-$root/build}" --output-on-failure -LE long --parallel "${JOBS:-$(nproc)}"
