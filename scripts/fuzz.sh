#!/usr/bin/env bash
# Builds the Touchstone reader's fuzz target with Clang into build-fuzz/ and
# runs it for half a minute over a corpus made from the test files. A crash, a leak,
# running out of its memory or time on one input fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build"

# A fresh corpus each run, so that every run starts from the same inputs.
rm -rf "$build/corpus" "$build/artifacts"
mkdir -p "$build/corpus" "$build/artifacts"
cp tests/data/* "$build/corpus/"

"$build/fuzz_touchstone" "$build/corpus" \
  -dict=fuzz/touchstone.dict -artifact_prefix="$build/artifacts/" \
  -seed=1 -max_len=65536 -timeout=5 -malloc_limit_mb=64 -max_total_time=30 \
  -print_final_stats=1
