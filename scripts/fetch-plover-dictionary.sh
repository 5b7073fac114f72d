#!/usr/bin/env bash
# Puts Plover's main.json (the open steno dictionary the real-size dictionary checks
# read) into the cache, taken from the Debian package plover without installing the
# application: the package is downloaded and unpacked into a scratch directory.
#
#   scripts/fetch-plover-dictionary.sh [CACHE_DIR]
#
# CACHE_DIR defaults to ${XDG_CACHE_HOME:-$HOME/.cache}/quorvanta/plover; the file
# lands there as main.json. Nothing is done when it is already there. Exits non-zero
# (with a message and the package tool's own reason) when the file cannot be had;
# scripts/install-deps.sh then stops.
set -euo pipefail

cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvanta/plover}
target="$cache/main.json"
# The package's Python modules too: its RTF/CRE reader loads the suite's exports in the
# dictionary exchange check (tests/dictionaries/plover_rtf_check.py).
modules="$cache/python"
if [ -s "$target" ] && [ -f "$modules/plover/dictionary/rtfcre_dict.py" ] && ls -d "$modules"/plover-*-info >/dev/null 2>&1; then
  exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
if ! output=$(apt-get download plover 2>&1); then
  echo "fetch-plover-dictionary: the Debian package plover cannot be downloaded:" >&2
  echo "$output" >&2
  exit 1
fi
deb=$(ls plover_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  echo "fetch-plover-dictionary: no plover package was downloaded" >&2
  exit 1
fi
dpkg-deb -x "$deb" unpacked
found=$(find unpacked -type f -path '*/assets/main.json' | head -n 1)
if [ -z "$found" ]; then
  echo "fetch-plover-dictionary: the plover package holds no assets/main.json" >&2
  exit 1
fi
mkdir -p "$cache"
cp "$found" "$target.tmp"
mv "$target.tmp" "$target"
package=$(find unpacked -type d -path '*/dist-packages/plover' | head -n 1)
if [ -n "$package" ]; then
  rm -rf "$modules.tmp"
  mkdir -p "$modules.tmp"
  cp -r "$package" "$modules.tmp/"
  # Its distribution record: the package looks itself up by it when imported.
  for info in "$(dirname "$package")"/plover-*-info; do
    if [ -d "$info" ]; then cp -r "$info" "$modules.tmp/"; fi
  done
  rm -rf "$modules"
  mv "$modules.tmp" "$modules"
else
  echo "fetch-plover-dictionary: the plover package holds no Python modules (dist-packages/plover)" >&2
  exit 1
fi
echo "fetch-plover-dictionary: $target"
