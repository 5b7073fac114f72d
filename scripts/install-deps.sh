#!/usr/bin/env bash
# Installs every Debian package the suite needs. Idempotent and quiet: apt-get update
# runs only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev libssl-dev
  libcairo2-dev libfontconfig-dev libfreetype-dev fonts-liberation2
  libqpdf-dev qpdf poppler-utils
  libcups2-dev cups-daemon cups-client printer-driver-cups-pdf
  libsdl2-dev libsndfile1-dev sox
  # The desktop layer and its tests: Qt 6 Widgets, a virtual X server and a key sender.
  qt6-base-dev qt6-base-dev-tools xvfb xauth xdotool
  ccache
  # Installation checks: manual pages from --help, desktop entries, file types, packages.
  help2man desktop-file-utils libxml2-utils shared-mime-info dpkg-dev file
  unrtf
  # The open steno dictionary (assets/main.json) for the dictionary exchange check.
  plover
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
