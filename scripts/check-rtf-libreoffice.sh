#!/bin/sh
# A check by hand, outside CI: the sample job's RTF export opened by LibreOffice's
# headless converter (Debian libreoffice-writer-nogui) gives as many pages as the PDF,
# each with the PDF's text line for line (blanks between words not counted).
#   scripts/check-rtf-libreoffice.sh BUILD_DIR
set -eu
build=${1:?usage: check-rtf-libreoffice.sh BUILD_DIR}
command -v soffice >/dev/null || { echo "soffice not installed (libreoffice-writer-nogui)"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QVHOME="$work/home" HOME="$work/home"
"$build/samples/makesample" "$work/job" >/dev/null
cd "$work/job"
"$build/programs/velmar/velmar" --batch job=SMITH.WRK --pdf --rtf >/dev/null 2>&1
soffice --headless --convert-to pdf --outdir "$work/lo" SMITH.RTF >/dev/null 2>&1
pdftotext -layout SMITH.PDF "$work/printed.txt"
pdftotext -layout "$work/lo/SMITH.pdf" "$work/opened.txt"
python3 - "$work/printed.txt" "$work/opened.txt" <<'PY'
import re, sys
def pages(path):
    out = []
    for page in open(path, encoding="utf-8").read().split("\f")[:-1]:
        out.append([re.sub(r"\s+", " ", l).strip() for l in page.split("\n") if l.strip()])
    return out
printed, opened = pages(sys.argv[1]), pages(sys.argv[2])
if len(printed) != len(opened):
    sys.exit(f"pages: PDF {len(printed)}, RTF opened {len(opened)}")
for n, (a, b) in enumerate(zip(printed, opened), 1):
    if a != b:
        sys.exit(f"page {n} differs:\n  PDF: {a}\n  RTF: {b}")
print(f"RTF opened by LibreOffice: {len(opened)} pages, each line for line as the PDF")
PY
