#!/usr/bin/env bash
# Fails when a folder includes a folder of a higher layer. Layers, lowest first:
#
#   1 common
#   2 transcript
#   3 render, wordindex, notes, audio
#   4 printcore
#   5 fullpage, condensed, notesexport
#   6 viewer
#   7 desktop
#   8 programs, qvtool
#
# A folder may include its own headers and those of any lower layer. Folders of one
# layer include each other only where listed in SAME_LAYER below (the player's breaks
# report reads the note file and the personal dictionary's special outlines). Qt is
# included only by desktop and programs. Folders outside the layers (samples, bench,
# fuzz, tests) sit on top of everything and are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A LAYER=(
  [common]=1
  [transcript]=2
  [render]=3 [wordindex]=3 [notes]=3 [audio]=3
  [printcore]=4
  [fullpage]=5 [condensed]=5 [notesexport]=5
  [viewer]=6
  [desktop]=7
  [programs]=8 [qvtool]=8
)
# "from:to" pairs allowed within one layer.
SAME_LAYER=" audio:notes "
QT_FOLDERS=" desktop programs "

failures=0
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
