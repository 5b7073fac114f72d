#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz and runs each one:
# every seed of fuzz/corpus/<target>/ first (the regression inputs), then mutated
# inputs. Any crash, hang, leak or undefined behaviour fails the run; the input that
# caused it is kept under build-fuzz/findings/ and belongs in fuzz/corpus/<target>/
# once the fault is fixed.
#
# By default the run is deterministic, as CI needs it: a fixed seed (1) and a fixed
# number of runs per target, the new inputs thrown away. Longer runs:
#
#   scripts/fuzz.sh                        build and run every target
#   scripts/fuzz.sh ait wav                only these targets
#   QV_FUZZ_SCALE=4 scripts/fuzz.sh        four times the runs
#   QV_FUZZ_SEED=N scripts/fuzz.sh         another seed (0: a new random one each run)
#   --seed N, --random                     the same as QV_FUZZ_SEED=N, QV_FUZZ_SEED=0
#   --time SECONDS                         each target for this long instead of a run count
#   --jobs N                               N fuzzing processes per target, each with a
#                                          seed of its own
#   --keep DIR                             keep the inputs a run adds in DIR/<target>/
#                                          (for --merge; otherwise they are thrown away)
#
#   scripts/fuzz.sh --merge NAME DIR...    adds to fuzz/corpus/NAME/ the inputs of DIR...
#                                          that reach code its seeds do not (libFuzzer's
#                                          -merge=1); review and commit them
#
# Each target runs with its format's dictionary (fuzz/dict/*.dict) and input length
# limit, below.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${QV_FUZZ_BUILD_DIR:-build-fuzz}
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
SCALE=${QV_FUZZ_SCALE:-1}
SEED=${QV_FUZZ_SEED:-1}
TIME=""
JOBS=1
KEEP=""
MERGE=""

# Runs per target, each sized to about 20 seconds on one busy core (less on an idle one).
declare -A RUNS=(
  [transcript]=2400 [codetags]=40000 [infofile]=5000 [ait]=6000 [bitmap]=1600
  [wav]=6000 [stroketimes]=2000 [notefile]=5000 [blockdict]=1500 [batchfile]=4000
  [jobdict]=400 [dictimport]=12000 [phonetic]=3600 [spelllist]=60000
  [commonwords]=2400 [settings]=5000
  [fullpage]=150 [condensed]=250 [pdfread]=2000 [pdfdrawn]=60000 [certificate]=10000
  [prn]=25000 [wordnet]=40000 [helpcontexts]=15000 [recording]=6000
)
# The format dictionary of a target (fuzz/dict/<name>.dict).
declare -A DICT=(
  [transcript]=dotcommands [fullpage]=dotcommands [condensed]=dotcommands
  [dictimport]=rtf [pdfread]=pdf [pdfdrawn]=pdf [recording]=json
)
# The longest input (libFuzzer's -max_len) where the format's files are longer than
# libFuzzer's default of 4096 bytes or the longest seed.
declare -A MAXLEN=(
  [transcript]=16384 [infofile]=8192 [bitmap]=8192 [wav]=16384 [notefile]=16384
  [blockdict]=16384 [dictimport]=16384 [fullpage]=32768 [condensed]=32768
  [pdfread]=16384 [pdfdrawn]=16384 [prn]=16384 [wordnet]=8192 [recording]=16384
)

usage() { sed -n '2,28p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
TARGETS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) [ $# -ge 2 ] || { echo "fuzz: --seed needs a number"; exit 2; }; SEED=$2; shift 2 ;;
    --random) SEED=0; shift ;;
    --time) [ $# -ge 2 ] || { echo "fuzz: --time needs seconds"; exit 2; }; TIME=$2; shift 2 ;;
    --jobs) [ $# -ge 2 ] || { echo "fuzz: --jobs needs a number"; exit 2; }; JOBS=$2; shift 2 ;;
    --keep) [ $# -ge 2 ] || { echo "fuzz: --keep needs a directory"; exit 2; }; KEEP=$2; shift 2 ;;
    --merge) [ $# -ge 2 ] || { echo "fuzz: --merge needs a target"; exit 2; }; MERGE=$2; shift 2 ;;
    -h|--help) usage ;;
    -*) echo "fuzz: unknown option $1"; usage ;;
    *) TARGETS+=("$1"); shift ;;
  esac
done
[[ "$SEED" =~ ^[0-9]+$ ]] || { echo "fuzz: the seed must be a number: $SEED"; exit 2; }
[[ "$JOBS" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: --jobs must be a positive number: $JOBS"; exit 2; }
[ -z "$TIME" ] || [[ "$TIME" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: --time must be seconds: $TIME"; exit 2; }
if [ -n "$KEEP" ]; then mkdir -p "$KEEP"; KEEP=$(cd "$KEEP" && pwd); fi

if [ -n "$MERGE" ]; then
  [ -n "${RUNS[$MERGE]:-}" ] || { echo "fuzz: no target $MERGE"; exit 2; }
  [ ${#TARGETS[@]} -gt 0 ] || { echo "fuzz: --merge $MERGE needs the directories to merge from"; exit 2; }
  MERGE_DIRS=("${TARGETS[@]}")
  TARGETS=("$MERGE")
fi
if [ ${#TARGETS[@]} -eq 0 ]; then TARGETS=("${!RUNS[@]}"); fi
for t in "${TARGETS[@]}"; do
  [ -n "${RUNS[$t]:-}" ] || { echo "fuzz: no target $t"; exit 2; }
done

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${TARGETS[@]}")

# The options of a target: its dictionary and its input length limit.
target_options() {
  local t=$1
  [ -z "${DICT[$t]:-}" ] || echo "-dict=$ROOT/fuzz/dict/${DICT[$t]}.dict"
  [ -z "${MAXLEN[$t]:-}" ] || echo "-max_len=${MAXLEN[$t]}"
}

# The fuzzer's own leak check stays on (less the system libraries' leaks of
# fuzz/lsan.supp); sanitizers stop at the first fault.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1
export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if [ -n "$MERGE" ]; then
  before=$(find "fuzz/corpus/$MERGE" -type f | wc -l)
  # shellcheck disable=SC2046
  "$BUILD/fuzz/fuzz_$MERGE" -merge=1 -timeout=10 -rss_limit_mb=2048 $(target_options "$MERGE") \
      "$ROOT/fuzz/corpus/$MERGE" "${MERGE_DIRS[@]}"
  after=$(find "fuzz/corpus/$MERGE" -type f | wc -l)
  echo "fuzz --merge $MERGE: $((after - before)) new seeds in fuzz/corpus/$MERGE/ ($after in all)"
  exit 0
fi

FINDINGS="$BUILD/findings"
LOGS="$BUILD/fuzz-logs"
rm -rf "$LOGS"
mkdir -p "$FINDINGS" "$LOGS"

# The seed a random run of one process took (to repeat it with --seed).
used_seed() {
  [ "$SEED" = 0 ] && [ "$JOBS" = 1 ] || return 0
  echo ", seed $(grep -m1 -o 'INFO: Seed: [0-9]*' "$LOGS/$1.log" | grep -o '[0-9]*$')"
}

run_one() {
  local t=$1 runs=$2
  local work here
  if [ -n "$KEEP" ]; then
    work="$KEEP/$t"
    mkdir -p "$work"
  else
    work=$(mktemp -d)  # inputs the run adds to the corpus are thrown away
  fi
  here=$(mktemp -d)  # parallel jobs write their fuzz-<n>.log files here
  local -a how
  if [ -n "$TIME" ]; then
    how=(-max_total_time="$TIME")
  else
    how=(-runs="$runs")
  fi
  if [ "$JOBS" -gt 1 ]; then
    # Each process picks a seed of its own (the same seed would repeat the same work).
    how+=(-jobs="$JOBS" -workers="$JOBS")
  else
    how+=(-seed="$SEED")
  fi
  local started=$SECONDS ok=1
  # shellcheck disable=SC2046
  (cd "$here" && "$BUILD/fuzz/fuzz_$t" "${how[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      $(target_options "$t") -artifact_prefix="$FINDINGS/$t-" "$work" "$ROOT/fuzz/corpus/$t") \
      >"$LOGS/$t.log" 2>&1 || ok=0
  cat "$here"/fuzz-*.log >>"$LOGS/$t.log" 2>/dev/null || true
  rm -rf "$here"
  [ -n "$KEEP" ] || rm -rf "$work"
  if [ $ok = 1 ] && ! grep -q "ERROR: libFuzzer\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" "$LOGS/$t.log"; then
    local units
    units=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$LOGS/$t.log" | awk '{ n += $2 } END { print n + 0 }')
    echo "fuzz $t: ok ($units runs, $((SECONDS - started)) s$(used_seed "$t"))"
  else
    echo "fuzz $t: FAILED (log $LOGS/$t.log; the input is under $FINDINGS/$(used_seed "$t"))"
    tail -n 60 "$LOGS/$t.log"
    return 1
  fi
}

# The associative arrays do not cross into the xargs shells: they go over as text.
DICT_TEXT=$(declare -p DICT)
MAXLEN_TEXT=$(declare -p MAXLEN)
export -f run_one target_options used_seed
export BUILD FINDINGS LOGS ROOT SEED TIME JOBS KEEP DICT_TEXT MAXLEN_TEXT

started=$SECONDS
failed=0
# With --jobs each target takes that many processes itself.
parallel=$(( $(nproc) / JOBS ))
[ "$parallel" -ge 1 ] || parallel=1
for t in "${TARGETS[@]}"; do
  echo "$t $(( ${RUNS[$t]} * SCALE ))"
done | xargs -P "$parallel" -L 1 bash -c 'eval "$DICT_TEXT"; eval "$MAXLEN_TEXT"; run_one "$0" "$1"' || failed=1
if [ "$JOBS" -gt 1 ] || [ "$SEED" = 0 ]; then seeds="random seeds"; else seeds="seed $SEED"; fi
if [ $failed = 0 ]; then echo "fuzz: ok ($seeds, $((SECONDS - started)) s)"; else echo "fuzz: FAILED ($seeds, $((SECONDS - started)) s)"; fi
exit $failed
