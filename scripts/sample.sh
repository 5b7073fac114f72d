#!/usr/bin/env bash
# Installs what is missing, builds the suite and runs the main job on the bundled
# sample job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=${QV_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
OUT=${QV_SAMPLE_OUT:-out}
BIN=$(cd "$BUILD" && pwd)
mkdir -p "$OUT/sample"
"$BIN/samples/makesample" "$OUT/sample"
cd "$OUT/sample"
# The main job: the sample printed full-page to PDF, with its word index.
"$BIN/programs/velmar/velmar" --batch job=SMITH.WRK /PDF --word-index-pdf
echo "full page: $(pwd)/SMITH.PDF"
# The sample printed condensed, 4 transcript pages on a side, with its word index.
"$BIN/programs/tessalin/tessalin" --batch job=SMITH.WRK --pdf-name SMITH-condensed --pages-per-side 4
echo "condensed: $(pwd)/SMITH-condensed.PDF"
