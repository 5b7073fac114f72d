#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz and runs each one
# deterministically: every seed of fuzz/corpus/<target>/ first (the regression inputs),
# then a fixed number of mutated inputs from a fixed seed. Any crash, hang, leak or
# undefined behaviour fails the run; the input that caused it is kept under
# build-fuzz/findings/ and belongs in fuzz/corpus/<target>/ once the fault is fixed.
#
#   scripts/fuzz.sh              build and run every target
#   scripts/fuzz.sh ait wav      only these targets
#   QV_FUZZ_SCALE=4 scripts/fuzz.sh   four times the runs
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${QV_FUZZ_BUILD_DIR:-build-fuzz}
SCALE=${QV_FUZZ_SCALE:-1}

# Runs per target, each sized to about 20 seconds on one busy core (less on an idle one).
declare -A RUNS=(
  [transcript]=2400 [codetags]=40000 [infofile]=5000 [ait]=6000 [bitmap]=1600
  [wav]=6000 [stroketimes]=2000 [notefile]=5000 [blockdict]=1500 [batchfile]=4000
  [jobdict]=400 [dictimport]=12000 [phonetic]=3600 [spelllist]=60000
  [commonwords]=2400 [settings]=5000
)

if [ $# -gt 0 ]; then TARGETS=("$@"); else TARGETS=("${!RUNS[@]}"); fi

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${TARGETS[@]}")

FINDINGS="$BUILD/findings"
LOGS="$BUILD/fuzz-logs"
rm -rf "$LOGS"
mkdir -p "$FINDINGS" "$LOGS"
# The fuzzer's own leak check stays on; sanitizers stop at the first fault.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local t=$1 runs=$2
  local work
  work=$(mktemp -d)  # inputs the run adds to the corpus are thrown away
  if "$BUILD/fuzz/fuzz_$t" -seed=1 -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$FINDINGS/$t-" "$work" "fuzz/corpus/$t" >"$LOGS/$t.log" 2>&1; then
    echo "fuzz $t: ok ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$LOGS/$t.log" | grep -o '[0-9]*$') runs)"
    rm -rf "$work"
  else
    rm -rf "$work"
    echo "fuzz $t: FAILED (log $LOGS/$t.log; the input is under $FINDINGS/)"
    tail -n 60 "$LOGS/$t.log"
    return 1
  fi
}
export -f run_one
export BUILD FINDINGS LOGS

failed=0
for t in "${TARGETS[@]}"; do
  [ -n "${RUNS[$t]:-}" ] || { echo "fuzz: no target $t"; exit 2; }
  echo "$t $(( ${RUNS[$t]} * SCALE ))"
done | xargs -P "$(nproc)" -L 1 bash -c 'run_one "$0" "$1"' || failed=1
exit $failed
