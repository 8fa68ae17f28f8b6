#!/usr/bin/env bash
# Fresh machine: installs what is missing, builds, runs every test but the long runs (label
# "long"; .ci/run runs those under the sanitizers). Without a display the tests run on a
# virtual one, so the ones that drive a real window with the mouse run too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" "$@"
display=()
[[ -n "${DISPLAY:-}" ]] || ! command -v xvfb-run >/dev/null || display=(xvfb-run -a)
"${display[@]}" ctest --test-dir "${BUILD_DIR:-$root/build}" --output-on-failure -LE long --parallel "$(nproc)"
