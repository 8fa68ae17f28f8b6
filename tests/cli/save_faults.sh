#!/usr/bin/env bash
# Runs the save fault tests of GAME_TESTS on file systems made for them, in a user and mount
# namespace of their own: a 64 KiB tmpfs to fill up and a tmpfs the test remounts read-only.
# Skips (77) where the machine gives no such namespace.
set -euo pipefail
tests=$1
if ! unshare --user --map-root-user --mount true 2>/dev/null; then
  echo "save_faults: no user and mount namespace here; skipped"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/full" "$dir/ro"
unshare --user --map-root-user --mount bash -euc '
  mount -t tmpfs -o size=64k tmpfs "$1/full"
  mount -t tmpfs -o size=1m tmpfs "$1/ro"
  SORVEL_TEST_FULL_DISK=$1/full SORVEL_TEST_READ_ONLY=$1/ro "$2" --gtest_filter="SaveFaultsTest.*"
' save_faults "$dir" "$tests"
