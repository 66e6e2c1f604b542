#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/: the Touchstone reader, the band design's
# search, the cable measurement) with Clang into build-fuzz/ and runs each for
# FUZZ_SECONDS (20 unless told) over a corpus grown from its seeds: the test
# files for the reader, fuzz/corpus/<target>/ for the others. A crash, a
# leak, an allocation above 64 MB or an input taking over 5 s fails the run,
# and the input is kept in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
seconds=${FUZZ_SECONDS:-20}
# Line tables only: all the sanitizers' reports need, and a quicker build.
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
cmake --build "$build"

# A fresh corpus each run, so that every run starts from the same inputs.
rm -rf "$build/corpus" "$build/artifacts"
mkdir -p "$build/artifacts"

# fuzz TARGET SEEDS-DIR DICTIONARY MAX-LEN: started in the background, its
# output in build-fuzz/TARGET.log. The targets run side by side (each a
# process of its own, a processor each where there are enough), so that the
# whole takes about FUZZ_SECONDS.
pids=()
targets=()
fuzz() {
  local target=$1 seeds=$2 dictionary=$3 maxLen=$4
  mkdir -p "$build/corpus/$target"
  cp "$seeds"/* "$build/corpus/$target/"
  echo "=== $target, $seconds s"
  "$build/$target" "$build/corpus/$target" \
    -dict="$dictionary" -artifact_prefix="$build/artifacts/$target-" \
    -seed=1 -max_len="$maxLen" -timeout=5 -malloc_limit_mb=64 -max_total_time="$seconds" \
    -print_final_stats=1 > "$build/$target.log" 2>&1 &
  pids+=($!)
  targets+=("$target")
}

fuzz fuzz_touchstone tests/data fuzz/touchstone.dict 65536
# Inputs of a few kilobytes: a band search takes a tenth of a second or more,
# and a longer load file only adds points.
fuzz fuzz_bandsearch fuzz/corpus/bandsearch fuzz/bandsearch.dict 4096
fuzz fuzz_cablemeasure fuzz/corpus/cablemeasure fuzz/cablemeasure.dict 16384

# Each target's report in turn; any target's failure fails the run.
failed=0
for k in "${!pids[@]}"; do
  status=0
  wait "${pids[$k]}" || status=$?
  echo "=== ${targets[$k]}: exit status $status"
  tail -n 40 "$build/${targets[$k]}.log"
  [ "$status" -eq 0 ] || failed=1
done
exit "$failed"
