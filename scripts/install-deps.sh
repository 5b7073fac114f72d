#!/usr/bin/env bash
# Installs every Debian package the suite needs. Idempotent and quiet: apt-get update
# runs only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev libssl-dev
  libcairo2-dev libfontconfig-dev libfreetype-dev fonts-liberation2
  libqpdf-dev qpdf poppler-utils libdeflate-dev
  # The sRGB profile of a PDF filing copy's output intent.
  liblcms2-dev
  libcups2-dev cups-daemon cups-client printer-driver-cups-pdf
  libsdl2-dev libsndfile1-dev sox
  # Playback at another speed without a change of pitch; MP3 copies of the sample
  # recording for the playback tests.
  libsoundtouch-dev lame
  # The desktop layer and its tests: Qt 6 Widgets, a virtual X server and a key sender.
  qt6-base-dev qt6-base-dev-tools xvfb xauth xdotool x11-utils
  # The screen reader check of steno: a private session bus, the accessibility bus
  # and its registry, and AT-SPI for the system's Python.
  dbus at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi
  # The programs' icons (SVG, drawn by Qt's SVG plugins) and the steno tool bar's icons.
  libqt6svg6 adwaita-icon-theme
  ccache
  # The word lists the spell-check lists and the definition look-up are built from.
  wamerican hunspell-en-med hunspell-tools wordnet-base
  # The fuzz build (scripts/fuzz.sh): clang and its libFuzzer runtime, which clang only
  # recommends (and --no-install-recommends skips).
  clang libclang-rt-14-dev
  # The layout and static checks (scripts/check-format.sh, scripts/check-tidy.sh).
  clang-format-14 clang-tidy-14
  # Installation checks: manual pages from --help, desktop entries, file types, packages.
  help2man desktop-file-utils libxml2-utils shared-mime-info dpkg-dev file
  # File types and default applications as a desktop sees them (xdg-mime, gio).
  xdg-utils libglib2.0-bin
  unrtf
  # What the open steno project's RTF/CRE reader needs to run under the system Python in
  # the dictionary exchange check.
  python3 python3-appdirs python3-pkg-resources python3-wcwidth
  # The peer of the PDF benchmark (bench/bench_pdf_scale): enscript | ps2pdf.
  enscript ghostscript
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The open steno dictionary (Plover's main.json) for the real-size dictionary checks:
# taken from the package without installing the application and its GUI dependencies.
# A failed fetch stops the installation: under CI=true the checks that need it fail
# rather than skip. On a machine that cannot download it, QV_WITHOUT_PLOVER=1 goes on
# without it (outside CI those checks then skip and say why).
if ! "$(dirname "$0")/fetch-plover-dictionary.sh"; then
  if [ "${QV_WITHOUT_PLOVER:-0}" = 1 ] && [ "${CI:-}" != true ]; then
    echo "install-deps: WARNING: going on without Plover's main.json (QV_WITHOUT_PLOVER=1); the real-size dictionary checks will skip." >&2
  else
    echo "install-deps: ERROR: Plover's main.json could not be fetched (see above); set QV_WITHOUT_PLOVER=1 outside CI to go on without it." >&2
    exit 1
  fi
fi
