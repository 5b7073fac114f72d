#!/usr/bin/env bash
# Fails when a tracked C++ file is not laid out as .clang-format says, and names the
# files and the command that fixes them. Only clang-format-14 is used: other versions
# lay out some constructs differently.
#
#   scripts/check-format.sh          check every tracked .cpp and .h file
#   scripts/check-format.sh --fix    rewrite them in place
set -euo pipefail
cd "$(dirname "$0")/.."

FORMAT=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$FORMAT" >/dev/null; then
  echo "check-format: $FORMAT is not installed (Debian package clang-format-14; scripts/install-deps.sh installs it)." >&2
  exit 1
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no tracked C++ files found" >&2
  exit 1
fi

if [ "${1:-}" = --fix ]; then
  # Twice: a few layouts (a trailing comment inside a braced list) settle only on the
  # second pass, and the check wants the settled one.
  for pass in 1 2; do
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$FORMAT" -i --style=file
  done
  echo "check-format: reformatted ${#files[@]} files"
  exit 0
fi

# Each file is checked on its own (--dry-run -Werror), so that the names of the files
# that differ come out whole however many run at once.
export FORMAT
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" sh -c '
  for f; do
    "$FORMAT" --dry-run -Werror --style=file "$f" >/dev/null 2>&1 || echo "$f"
  done' sh | sort)

if [ ${#bad[@]} -gt 0 ]; then
  echo "check-format: ${#bad[@]} of ${#files[@]} files are not formatted as .clang-format says:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "The first differences:" >&2
  "$FORMAT" --style=file "${bad[0]}" | diff -u --label "${bad[0]}" --label "${bad[0]} (formatted)" "${bad[0]}" - \
    | head -n 30 >&2 || true
  echo "Fix them with:  $FORMAT -i <files>   (or every tracked file: scripts/check-format.sh --fix)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says"
