#!/usr/bin/env bash
# Runs clang-tidy-14 with the checks of .clang-tidy over every source file the build
# compiles (engines, programs, qvtool, tests and benchmarks; the fuzz targets have a
# build of their own) and fails on any finding, naming the file, line and check.
#
#   scripts/check-tidy.sh [FILE...]    all files, or only the named ones
#
# QV_TIDY_JOBS sets how many files are checked at once (default: one per core).
#
# The compile commands come from a configure of its own (QV_TIDY_BUILD_DIR, default
# build-tidy) with clang and without sanitizers; nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

TIDY=${CLANG_TIDY:-clang-tidy-14}
for tool in "$TIDY" clang++; do
  if ! command -v "$tool" >/dev/null; then
    echo "check-tidy: $tool is not installed (scripts/install-deps.sh installs it)." >&2
    exit 1
  fi
done

BUILD=${QV_TIDY_BUILD_DIR:-build-tidy}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=OFF -DQV_WERROR=OFF \
    -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
BUILD_ABS=$(cd "$BUILD" && pwd)

if [ $# -gt 0 ]; then
  files=()
  for f in "$@"; do files+=("$(realpath "$f")"); done
else
  # The suite's own sources; generated ones (the built-in resources) are left out.
  mapfile -t files < <(python3 - "$BUILD_ABS/compile_commands.json" "$ROOT" "$BUILD_ABS" <<'PY'
import json, os, sys
entries, root, build = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
seen = set()
for e in entries:
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    if f.startswith(root + "/") and not f.startswith(build + "/") and f not in seen:
        seen.add(f)
        print(f)
PY
)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check-tidy: no source files in $BUILD/compile_commands.json" >&2
  exit 1
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export TIDY BUILD_ABS out
# One report per file, so that the reports of parallel runs do not mix. qpdf's JSON.hh
# does not compile with clang 14 and libstdc++ 12 in C++20 (a vector of the class
# being defined, destroyed in a constexpr destructor): a file that includes it is
# checked again as C++17, which is enough for the checker to read it.
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "${QV_TIDY_JOBS:-$(nproc)}" sh -c '
  f=$1
  log="$out/$(printf %s "$f" | tr / _).log"
  if "$TIDY" -p "$BUILD_ABS" --quiet "$f" >"$log" 2>&1; then
    rm -f "$log"
  elif grep -q "qpdf/JSON.hh" "$log" && "$TIDY" -p "$BUILD_ABS" --quiet --extra-arg=-std=c++17 "$f" >"$log" 2>&1; then
    rm -f "$log"
  else
    echo "$f" >"$log.failed"
  fi' sh

mapfile -t failed < <(cat "$out"/*.failed 2>/dev/null | sort)
if [ ${#failed[@]} -gt 0 ]; then
  # The findings, once each (a header's finding is reported by every file that
  # includes it).
  cat "$out"/*.log | grep -E '^[^ ].*: (warning|error): ' | sed "s|^$ROOT/||" | sort -u >&2 || true
  echo >&2
  echo "check-tidy: findings in ${#failed[@]} of ${#files[@]} files; the first report in full:" >&2
  cat "$out/$(printf %s "${failed[0]}" | tr / _).log" | head -n 60 >&2
  echo "Fix the code (a NOLINT(check) only for a false positive, with the reason on the same line)." >&2
  echo "Check one file again with:  scripts/check-tidy.sh <file>" >&2
  exit 1
fi
echo "check-tidy: ${#files[@]} files pass .clang-tidy's checks"
