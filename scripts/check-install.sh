#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and checks what a user's system gets:
# the layout, the desktop entries and file types, the manual pages, each installed
# program's --help; then packages the tree as a .deb and inspects its Depends and
# files. Usage: scripts/check-install.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-test}
prefix=$(mktemp -d)
debdir=$(mktemp -d)
trap 'rm -rf "$prefix" "$debdir"' EXIT
failures=0
fail() { echo "check-install: $*" >&2; failures=$((failures + 1)); }

DESTDIR="" cmake --install "$BUILD" --prefix "$prefix" >/dev/null

for f in bin/velmar bin/tessalin bin/qvtool \
         share/quorvanta/common.wds share/quorvanta/fontconfig/quorvanta-fonts.conf \
         share/applications/quorvanta-velmar.desktop share/applications/quorvanta-tessalin.desktop \
         share/applications/quorvanta-steno.desktop share/mime/packages/quorvanta.xml \
         share/icons/hicolor/scalable/apps/quorvanta-velmar.svg \
         share/icons/hicolor/scalable/apps/quorvanta-tessalin.svg \
         share/icons/hicolor/scalable/apps/quorvanta-steno.svg \
         share/man/man1/velmar.1.gz share/man/man1/tessalin.1.gz share/man/man1/qvtool.1.gz \
         share/doc/quorvanta/copyright share/doc/quorvanta/changelog.gz share/doc/quorvanta/user-guide.html \
         share/applications/mimeapps.list; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
for optional in bin/steno share/man/man1/steno.1.gz; do
  [ -e "$BUILD/programs/steno/steno" ] && { [ -e "$prefix/$optional" ] || fail "missing $optional"; }
done

desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop entries do not validate"
xmllint --noout "$prefix/share/mime/packages/quorvanta.xml" || fail "the MIME definitions are not well-formed"
# The MIME database builds from the definitions, and the types are what a file manager sees.
mkdir -p "$prefix/share/mime-check/packages"
cp "$prefix/share/mime/packages/quorvanta.xml" "$prefix/share/mime-check/packages/"
update-mime-database "$prefix/share/mime-check" >/dev/null 2>&1 || fail "update-mime-database refused the definitions"
grep -q 'application/x-quorvanta-notes' "$prefix/share/mime-check/globs2" 2>/dev/null || fail "no glob for note files"

# The installed way to the sample job makes the whole job, as the build tree's does.
sample=$(mktemp -d)
"$prefix/bin/qvtool" sample "$sample/job" >/dev/null || fail "qvtool sample failed when installed"
for f in SMITH.WRK SMITH.NOT RJONES.INF QUORVANT.DAT SMITH.WAV; do
  [ -e "$sample/job/$f" ] || fail "qvtool sample made no $f"
done
rm -rf "$sample"

# File types and default applications as a desktop sees them (gio, and xdg-mime on a
# GNOME desktop), in a private XDG tree: one database of the system's definitions
# (whose *.not is Mup music) and the installed ones, as an installed package has it.
# A note file without the "V3" mark of newer files, names in capitals and small letters.
xdg=$(mktemp -d)
mkdir -p "$xdg/share/mime/packages"
cp /usr/share/mime/packages/*.xml "$prefix/share/mime/packages/quorvanta.xml" "$xdg/share/mime/packages/"
update-mime-database "$xdg/share/mime" >/dev/null 2>&1 || fail "update-mime-database refused the installed definitions"
update-desktop-database "$prefix/share/applications" 2>/dev/null || fail "update-desktop-database refused the entries"
"$prefix/bin/qvtool" sample "$xdg/job" >/dev/null || fail "the installed qvtool sample failed"
cp "$xdg/job/SMITH.NOT" "$xdg/job/OLDJOB.NOT"
printf '  ' | dd of="$xdg/job/OLDJOB.NOT" bs=1 seek=126 conv=notrunc status=none
cp "$xdg/job/SMITH.NOT" "$xdg/job/lower.not"
cp "$xdg/job/SMITH.WRK" "$xdg/job/lower.wrk"
cp "$xdg/job/SMITH.WRK" "$xdg/job/OTHER.TRN"
as_desktop() {
  env PATH="$prefix/bin:$PATH" XDG_DATA_HOME="$xdg/data" XDG_DATA_DIRS="$xdg/share:$prefix/share" \
      XDG_CONFIG_HOME="$xdg/config" XDG_CONFIG_DIRS="$xdg/etc" "$@"
}
while read -r file type; do
  got=$(as_desktop gio info -a standard::content-type "$xdg/job/$file" | awk '/standard::content-type/{print $2}')
  [ "$got" = "$type" ] || fail "gio types $file as '$got', not $type"
  got=$(as_desktop env XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$xdg/job/$file")
  [ "$got" = "$type" ] || fail "xdg-mime types $file as '$got', not $type"
done <<'TYPES'
SMITH.NOT application/x-quorvanta-notes
OLDJOB.NOT application/x-quorvanta-notes
lower.not application/x-quorvanta-notes
SMITH.WRK application/x-quorvanta-transcript
lower.wrk application/x-quorvanta-transcript
OTHER.TRN application/x-quorvanta-transcript
TYPES
got=$(as_desktop xdg-mime query default application/x-quorvanta-transcript)
[ "$got" = "quorvanta-velmar.desktop" ] || fail "a transcript opens with '$got', not velmar"
got=$(as_desktop xdg-mime query default application/x-quorvanta-notes)
[ "$got" = "quorvanta-steno.desktop" ] || fail "a note file opens with '$got', not steno"
handlers=$(as_desktop gio mime application/x-quorvanta-transcript)
grep -q '^	quorvanta-tessalin.desktop' <<<"$handlers" || fail "tessalin is not offered for transcripts (Open With)"
rm -rf "$xdg"

# Every subcommand of qvtool is in its manual page.
qvtool_page=$(zcat "$prefix/share/man/man1/qvtool.1.gz" | sed 's/\\-/-/g')
for cmd in $("$prefix/bin/qvtool" --help | awk '/^  qvtool /{print $2}'); do
  grep -q "qvtool $cmd" <<<"$qvtool_page" || fail "qvtool.1 lacks '$cmd'"
done

export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
for prog in velmar tessalin qvtool steno; do
  [ -x "$prefix/bin/$prog" ] || continue
  "$prefix/bin/$prog" --help >/dev/null 2>&1 || fail "$prog --help failed when installed"
  "$prefix/bin/$prog" --version 2>/dev/null | head -n 1 | grep -q "^$prog (Quorvanta) [0-9]" \
    || fail "$prog --version does not name the program and its version"
  # Every manual page has the sections a user looks for.
  page="$prefix/share/man/man1/$prog.1.gz"
  [ -e "$page" ] || continue
  sections=$(zcat "$page" | sed -n 's/^\.SH //p' | tr -d '"')
  for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT "SEE ALSO"; do
    grep -qx "$section" <<<"$sections" || fail "$prog.1 has no $section section"
  done
  zcat "$page" | grep -q 'QVHOME' || fail "$prog.1 does not tell of QVHOME"
done

# A relocated install reads its own share/quorvanta: a word added to the installed
# common word list leaves the sample's index (no common.wds beside the job, an empty
# data directory).
job=$(mktemp -d)
"$prefix/bin/qvtool" sample "$job" >/dev/null
rm -f "$job/common.wds"
printf 'delgado\r\n' >>"$prefix/share/quorvanta/common.wds"
listing=$(cd "$job" && QVHOME="$job/home" "$prefix/bin/qvtool" index SMITH.WRK --inf RJONES.INF)
grep -qi '^the\b' <<<"$listing" && fail "the installed common word list was not read"
grep -qi 'delgado' <<<"$listing" && fail "the installed common word list was not the relocated prefix's"
grep -qi 'freight' <<<"$listing" || fail "the sample's index is empty"
rm -rf "$job"

# The Debian package of the same tree.
(cd "$BUILD" && cpack -G DEB -B "$debdir" >/dev/null) || fail "cpack could not build the package"
deb=$(ls "$debdir"/quorvanta_*.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  depends=$(dpkg-deb -f "$deb" Depends)
  for need in libcairo2 libcups2 libqpdf29 libsqlite3-0 libsoundtouch1 libsndfile1 fonts-liberation2 qt6-qpa-plugins libqt6svg6 adwaita-icon-theme; do
    case "$depends" in *"$need"*) ;; *) fail "Depends lacks $need: $depends" ;; esac
  done
  files=$(dpkg-deb -c "$deb")
  for f in ./usr/bin/velmar ./usr/bin/tessalin ./usr/bin/qvtool ./usr/share/applications/quorvanta-velmar.desktop \
           ./usr/share/applications/mimeapps.list ./usr/share/doc/quorvanta/user-guide.html \
           ./usr/share/mime/packages/quorvanta.xml ./usr/share/man/man1/qvtool.1.gz ./usr/share/quorvanta/common.wds; do
    grep -q " $f\$" <<<"$files" || fail "the package lacks $f"
  done
fi

if [ "$failures" -gt 0 ]; then
  echo "check-install: $failures failed" >&2
  exit 1
fi
echo "check-install: the installed layout, desktop files, manual pages and package are complete"
