#!/usr/bin/env bash
# Builds the Debian package from a clean release tree and checks it with lintian.
# The package lands in out/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if ! command -v lintian >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends lintian >/dev/null
fi
BUILD=build-package
rm -rf "$BUILD"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
mkdir -p out/package
(cd "$BUILD" && cpack -G DEB -B "$PWD/../out/package")
deb=$(ls out/package/quorvanta_*.deb | head -n 1)
echo "built $deb"
dpkg-deb -f "$deb" Package Version Depends
lintian --fail-on error,warning "$deb"
