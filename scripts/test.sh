#!/usr/bin/env bash
# Installs what is missing, checks that includes respect the layers, builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test,
# checks the installed layout and package, then builds the fuzz targets with clang
# and runs each one deterministically over its seeds (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layers.sh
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
