#!/usr/bin/env bash
# The screen tour: one PNG of every screen and popup into build/tour/, and their contact sheet
# copied to docs/screens.png for the README. Builds first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/tools/build.sh"
SORVEL_TOUR_DIR="$build/tour" "$build/tests/game_tests" --gtest_filter='ScreenTourTest.*'
cp "$build/tour/contact-sheet.png" "$root/docs/screens.png"
echo "tour: $build/tour/, contact sheet: docs/screens.png"
