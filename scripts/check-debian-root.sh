#!/usr/bin/env bash
# The first hour with the installed suite, on a freshly bootstrapped Debian 12 root:
# makes a minimal root with debootstrap, installs the .deb into a copy of it once with
# and once without its recommends, and checks there what a new user meets: every
# binary resolves its libraries, each program answers --version, the manual pages have
# their sections, steno's tool-bar icons are in the icon theme, `qvtool sample` makes
# the sample job, xdg-mime and gio type a note file and a transcript as ours and open a
# transcript with velmar, velmar's " Job to Print " opens the sample job with Enter
# alone (under Xvfb), and `apt purge` leaves nothing behind.
#
# Not part of CI: it needs root, the Debian mirror and several minutes.
# Usage: sudo scripts/check-debian-root.sh [PACKAGE.deb]
#   Without a package it builds one from a release tree (build-release).
#   QV_ROOT_CACHE (default out/debian-root) keeps the bootstrapped base root between
#   runs; QV_MIRROR (default http://deb.debian.org/debian) is the mirror.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check-debian-root: run as root (debootstrap and chroot)" >&2; exit 2; }

MIRROR=${QV_MIRROR:-http://deb.debian.org/debian}
CACHE=${QV_ROOT_CACHE:-$PWD/out/debian-root}
deb=${1:-}

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

if [ -z "$deb" ]; then
  BUILD=build-release
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j"$(nproc)"
  mkdir -p out/package
  (cd "$BUILD" && cpack -G DEB -B "$PWD/../out/package" >/dev/null)
  deb=$(ls -t out/package/quorvanta_*.deb | head -n 1)
fi
deb=$(realpath "$deb")
echo "check-debian-root: package $deb"

# The steno tool bar's icon names, as the window asks the theme for them.
TOOLBAR_ICONS=$(grep -o '{"TB[A-Z]*", "[a-z-]*"}' programs/steno/stenowindow.cpp | sed 's/.*, "\(.*\)"}/\1/')

base="$CACHE/base"
if [ ! -e "$base/.complete" ]; then
  rm -rf "$base"
  mkdir -p "$base"
  echo "check-debian-root: bootstrapping Debian 12 into $base"
  debootstrap --variant=minbase bookworm "$base" "$MIRROR" >"$CACHE/debootstrap.log" 2>&1 \
    || { tail -n 20 "$CACHE/debootstrap.log" >&2; exit 1; }
  touch "$base/.complete"
fi

failures=0
fail() { echo "check-debian-root [$variant]: $*" >&2; failures=$((failures + 1)); }

mounted=()
cleanup() {
  for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
}
trap cleanup EXIT

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
as_user() { chroot "$root" env -i PATH=/usr/bin:/bin HOME=/home/reporter LANG=C.UTF-8 USER=reporter \
              XDG_RUNTIME_DIR=/tmp/runtime-reporter setpriv --reuid=1000 --regid=1000 --init-groups "$@"; }

for variant in recommends no-recommends; do
  root="$CACHE/$variant"
  # A run that was stopped may have left its mounts: never remove through them.
  for m in "$root/proc" "$root/dev"; do mountpoint -q "$m" 2>/dev/null && umount -l "$m"; done
  if mountpoint -q "$root/dev" 2>/dev/null || mountpoint -q "$root/proc" 2>/dev/null; then
    echo "check-debian-root: $root still has mounts; not removing it" >&2
    exit 1
  fi
  rm -rf --one-file-system "$root"
  cp -a "$base" "$root"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount --bind /dev "$root/dev" && mounted+=("$root/dev")
  cp "$deb" "$root/tmp/quorvanta.deb"
  in_root apt-get update -qq
  flags=(--no-install-recommends)
  [ "$variant" = recommends ] && flags=()
  echo "check-debian-root [$variant]: installing the package"
  if ! in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${flags[@]}" /tmp/quorvanta.deb \
       >"$CACHE/$variant-install.log" 2>&1; then
    tail -n 20 "$CACHE/$variant-install.log" >&2
    fail "apt could not install the package"
    continue
  fi

  # Every binary resolves its libraries; every program answers --version.
  for prog in velmar tessalin steno qvtool; do
    missing=$(in_root ldd "/usr/bin/$prog" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$prog lacks libraries: $missing"
    in_root "/usr/bin/$prog" --version | head -n 1 | grep -q "^$prog (Quorvanta) " || fail "$prog --version"
    sections=$(in_root zcat "/usr/share/man/man1/$prog.1.gz" | sed -n 's/^\.SH //p' | tr -d '"')
    for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT "SEE ALSO"; do
      grep -qx "$section" <<<"$sections" || fail "$prog.1 has no $section"
    done
  done
  [ -e "$root/usr/share/doc/quorvanta/user-guide.html" ] || fail "no user guide"

  # The tool bar's icons are in the installed theme (the package depends on it).
  for icon in $TOOLBAR_ICONS; do
    [ -n "$(find "$root/usr/share/icons/Adwaita" -name "$icon.*" -print -quit 2>/dev/null)" ] \
      || fail "the icon theme has no $icon (steno's tool bar)"
  done
  [ -e "$root/usr/lib/x86_64-linux-gnu/qt6/plugins/iconengines/libqsvgicon.so" ] || fail "no SVG icon engine"

  # A new user with the sample job.
  in_root useradd -m -u 1000 reporter 2>/dev/null || true
  mkdir -p "$root/tmp/runtime-reporter" && chmod 700 "$root/tmp/runtime-reporter"
  chroot "$root" chown reporter:reporter /tmp/runtime-reporter
  as_user /usr/bin/qvtool sample /home/reporter/sample >"$CACHE/$variant-sample.log" 2>&1 \
    || fail "qvtool sample failed: $(cat "$CACHE/$variant-sample.log")"
  for f in SMITH.WRK SMITH.NOT RJONES.INF QUORVANT.DAT; do
    [ -e "$root/home/reporter/sample/$f" ] || fail "qvtool sample made no $f"
  done
  if [ "$variant" = recommends ]; then
    [ -e "$root/home/reporter/sample/SMITH.WAV" ] || fail "with sox recommended, the sample has no recording"
  fi

  # The desktop's view of the files: the tools a desktop brings (xdg-utils, gio), a
  # virtual X server and a key sender for the window check.
  in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    xdg-utils libglib2.0-bin xvfb xauth xdotool >"$CACHE/$variant-tools.log" 2>&1 \
    || { tail -n 20 "$CACHE/$variant-tools.log" >&2; fail "could not install the check tools"; }
  types=$(as_user env XDG_CURRENT_DESKTOP=GNOME sh -c \
    'cd /home/reporter/sample && xdg-mime query filetype SMITH.NOT; xdg-mime query filetype SMITH.WRK')
  [ "$types" = "application/x-quorvanta-notes
application/x-quorvanta-transcript" ] || fail "xdg-mime types the sample as: $types"
  got=$(as_user gio info -a standard::content-type /home/reporter/sample/SMITH.NOT | awk '/content-type/{print $2}')
  [ "$got" = application/x-quorvanta-notes ] || fail "gio types SMITH.NOT as $got"
  got=$(as_user xdg-mime query default application/x-quorvanta-transcript)
  [ "$got" = quorvanta-velmar.desktop ] || fail "a transcript opens with '$got'"

  # velmar's " Job to Print " offers the sample job: Enter alone opens it, and the
  # print options come up.
  cat >"$root/tmp/enter-alone.sh" <<'EOS'
#!/bin/sh
cd /home/reporter/sample || exit 1
velmar >/tmp/velmar.log 2>&1 &
pid=$!
wait_for() {
  i=0
  while [ $i -lt 300 ]; do
    w=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2; i=$((i + 1))
  done
  return 1
}
dialog=$(wait_for "^ Job to Print \$") || { echo "no Job to Print"; kill $pid; exit 1; }
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool key Return
options=$(wait_for "^Print Options\$") || { echo "Enter did not open the job"; kill $pid; exit 1; }
xdotool windowactivate --sync "$options" >/dev/null 2>&1 || true
xdotool key Escape
sleep 1
kill $pid 2>/dev/null
exit 0
EOS
  chmod 755 "$root/tmp/enter-alone.sh"
  out=$(as_user xvfb-run -a /tmp/enter-alone.sh 2>&1) || fail "velmar's Job to Print: $out"

  # apt purge removes every file of the package.
  in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quorvanta >/dev/null 2>&1 || fail "apt purge failed"
  left=$(find "$root/usr/bin/velmar" "$root/usr/share/quorvanta" "$root/usr/share/doc/quorvanta" \
           "$root/usr/share/applications/quorvanta-velmar.desktop" 2>/dev/null || true)
  [ -z "$left" ] || fail "left after purge: $left"

  cleanup
  mounted=()
  echo "check-debian-root [$variant]: done"
done

if [ "$failures" -gt 0 ]; then
  echo "check-debian-root: $failures failed" >&2
  exit 1
fi
echo "check-debian-root: the package installs and works on a fresh Debian 12 root, with and without recommends"
