#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UBSan, libFuzzer) into build-fuzz/ and
# runs each for SECONDS (default 60), all at once. Each starts from its committed seeds in
# tests/fuzz/corpus/NAME/ and keeps what it finds in build-fuzz/corpus/NAME/; a crash, a hang
# (an input over 10 s), a leak or a memory limit stops it and leaves the input beside its log
# in build-fuzz/. Exits non-zero when any target failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${BUILD_DIR:-$root/build-fuzz}
targets=(plist scenario_pages feed)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DSORVEL_FUZZ=ON -DSORVEL_SANITIZE=ON \
  -DSORVEL_BUILD_TESTS=OFF -DSORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

pids=()
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  mkdir -p "$corpus"
  seeds=$root/tests/fuzz/corpus/$t
  dict=()
  [[ -f $root/tests/fuzz/$t.dict ]] && dict=(-dict="$root/tests/fuzz/$t.dict")
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/fuzz/fuzz_$t" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
    -max_len=16384 -artifact_prefix="$build/fuzz_$t-" -print_final_stats=1 \
    "$corpus" "$seeds" >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_$t.log" | grep -o '[0-9]*$') inputs, no fault"
  else
    echo "fuzz_$t: FAILED (log: $build/fuzz_$t.log)"
    tail -40 "$build/fuzz_$t.log"
    failed=1
  fi
done
exit $failed
