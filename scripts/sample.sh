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
mkdir -p "$OUT"
"$BUILD"/samples/makesample "$OUT/sample"
cd "$OUT/sample"
"../../$BUILD/qvtool/qvtool" lines SMITH.WRK
# The main job: the sample printed full-page to PDF, with its word index.
"../../$BUILD/programs/velmar/velmar" --batch job=SMITH.WRK /PDF --word-index-pdf
echo "full page: $OUT/sample/SMITH.pdf"
# The sample printed condensed, 4 transcript pages on a side, with its word index.
"../../$BUILD/programs/tessalin/tessalin" --batch job=SMITH.WRK --pdf-name SMITH-condensed --pages-per-side 4
echo "condensed: $OUT/sample/SMITH-condensed.PDF"
