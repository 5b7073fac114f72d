#!/usr/bin/env bash
# Regenerates the README's pictures: the three programs' windows on the sample job under
# a virtual X server, and a printed full-page and condensed page rendered from the
# sample's PDFs. Needs a built tree (scripts/sample.sh) and ImageMagick's `import`.
# Usage: scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(cd "${1:-build}" && pwd)
SHOTS=$PWD/docs/screenshots
if [ "${QV_SCREENSHOTS_UNDER_X:-}" != 1 ]; then
  command -v import >/dev/null || { echo "screenshots.sh: needs ImageMagick (apt-get install imagemagick)" >&2; exit 1; }
  QV_SCREENSHOTS_UNDER_X=1 exec xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$BUILD"
fi
mkdir -p "$SHOTS"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
# No sound card here: SDL's silent driver, so that steno opens without telling of one.
export HOME="$work/home" QVHOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
"$BUILD/samples/makesample" "$work/job" >/dev/null
cd "$work/job"

# Waits for a window whose title matches, and prints its id.
wait_window() {
  local id="" tries=0
  while [ -z "$id" ] && [ $tries -lt 300 ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$id" ] || sleep 0.1
    tries=$((tries + 1))
  done
  [ -n "$id" ] || { echo "screenshots.sh: no window '$1'" >&2; return 1; }
  echo "$id"
}

# One window, once it has settled.
shoot() {
  sleep 1.5
  import -window "$2" "$SHOTS/$1.png"
  echo "wrote docs/screenshots/$1.png"
}

"$BUILD/programs/velmar/velmar" job=SMITH.WRK /PDF &
pid=$!
shoot velmar "$(wait_window "PrintOptionsDlg|Print Options")"
kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true

"$BUILD/programs/tessalin/tessalin" job=SMITH.WRK /PDF &
pid=$!
shoot tessalin "$(wait_window "Tessalin Print Options")"
kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true

"$BUILD/programs/steno/steno" SMITH.NOT &
pid=$!
dialog=$(wait_window "Choose Job Dictionary")
xdotool windowfocus --sync "$dialog" key Return
main=$(wait_window "View Notes - SMITH")
xdotool windowsize "$main" 1000 700 || true
shoot steno "$main"
kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true

# Printed pages: the sample's second page full-page, and its first condensed side.
"$BUILD/programs/velmar/velmar" --batch job=SMITH.WRK /PDF --word-index-pdf >/dev/null 2>&1
"$BUILD/programs/tessalin/tessalin" --batch job=SMITH.WRK --pdf-name SMITH-condensed --pages-per-side 4 >/dev/null 2>&1
pdftoppm -png -r 70 -f 2 -l 2 -singlefile SMITH.PDF "$SHOTS/page-fullpage"
pdftoppm -png -r 70 -f 1 -l 1 -singlefile SMITH-condensed.PDF "$SHOTS/page-condensed"
echo "wrote docs/screenshots/page-fullpage.png and page-condensed.png"
