#!/usr/bin/env bash
# Installs what is missing, checks that includes respect the layers, (once the tree has
# been formatted) the layout and clang-tidy's checks, builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs every test, checks the
# installed layout and package, then builds the fuzz targets with clang and runs each
# one deterministically over its seeds (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layers.sh
# The layout check holds once the whole tree has been laid out by .clang-format in one
# commit, which leaves the marker file .clang-format-applied.
if [ -e .clang-format-applied ]; then
  scripts/check-format.sh
else
  echo "test.sh: layout check skipped: the tree has not yet been formatted (.clang-format-applied is missing)"
fi
# clang-tidy's checks (.clang-tidy) over every source the build compiles.
scripts/check-tidy.sh
BUILD=${QV_TEST_BUILD_DIR:-build-test}
# The benchmarks are built (not run) so that they keep up with the interfaces they use.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON -DQV_BUILD_TESTS=ON \
    -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
scripts/check-install.sh "$BUILD"
scripts/fuzz.sh
