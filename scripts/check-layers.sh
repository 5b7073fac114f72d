#!/usr/bin/env bash
# Fails when a folder includes a folder of a higher layer. Layers, lowest first:
#
#   1 common
#   2 platform, reference, transcript
#   3 render, wordindex, strokes, dictionaries, audio
#   4 pdf
#   5 printcore
#   6 fullpage, condensed, notesexport
#   7 viewer
#   8 desktop
#   9 programs, qvtool
#
# A folder may include its own headers and those of any lower layer. Folders of one
# layer include each other only where listed in SAME_LAYER below (dictionaries are
# made of strokes; the player's breaks report reads the note file and the personal
# dictionary's special outlines). Qt is included only by desktop and programs. Folders
# outside the layers (samples, bench, fuzz, tests) sit on top of everything and are not
# checked; a folder of sources that is in no layer fails the check.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A LAYER=(
  [common]=1
  [platform]=2 [reference]=2 [transcript]=2
  [render]=3 [wordindex]=3 [strokes]=3 [dictionaries]=3 [audio]=3
  [pdf]=4
  [printcore]=5
  [fullpage]=6 [condensed]=6 [notesexport]=6
  [viewer]=7
  [desktop]=8
  [programs]=9 [qvtool]=9
)
# "from:to" pairs allowed within one layer.
SAME_LAYER=" dictionaries:strokes audio:strokes audio:dictionaries "
QT_FOLDERS=" desktop programs "

failures=0
# Every top-level folder with C++ sources is in a layer or named as outside them.
OUTSIDE=" samples bench fuzz tests cmake dist docs scripts share build-test build-fuzz "
for d in */; do
  d=${d%/}
  [ -n "${LAYER[$d]:-}" ] && continue
  [[ "$OUTSIDE" == *" $d "* ]] && continue
  [[ "$d" == build* ]] && continue
  if find "$d" -name '*.cpp' -o -name '*.h' | grep -q .; then
    echo "$d: a folder of sources in no layer (add it to LAYER in scripts/check-layers.sh and to ARCHITECTURE.md)" >&2
    failures=$((failures + 1))
  fi
done
for from in "${!LAYER[@]}"; do
  [ -d "$from" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    to=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [ "$to" = "$from" ] && continue
    [ -n "${LAYER[$to]:-}" ] || continue  # not one of the layered folders
    if [ "${LAYER[$to]}" -lt "${LAYER[$from]}" ]; then continue; fi
    if [ "${LAYER[$to]}" -eq "${LAYER[$from]}" ] && [[ "$SAME_LAYER" == *" $from:$to "* ]]; then continue; fi
    echo "$file:$line: $from (layer ${LAYER[$from]}) includes $to (layer ${LAYER[$to]}): $text" >&2
    failures=$((failures + 1))
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$from" \
             --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)
  if [[ "$QT_FOLDERS" != *" $from "* ]]; then
    while IFS= read -r hit; do
      echo "$hit: Qt is included only in desktop and programs" >&2
      failures=$((failures + 1))
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q[A-Za-z]*(/|>)' "$from" \
               --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) break the layers" >&2
  exit 1
fi
echo "check-layers: every include respects the layers"
