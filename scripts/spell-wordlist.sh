#!/bin/sh
# Writes the plain word list (UTF-8, one word a line) a spell-check list is built from:
#   master  - the American English word list (wamerican)
#   medical - the medical word list (hunspell-en-med) expanded with its affixes (unmunch)
#   legal   - the lemmas of WordNet's law domain: every synset whose domain pointer
#             (";c") names the law/jurisprudence synsets, multi-word lemmas split
# usage: spell-wordlist.sh master|medical|legal OUT.txt
set -eu
kind=$1
out=$2
tmp="$out.tmp"
case "$kind" in
master)
    cp /usr/share/dict/american-english "$tmp"
    ;;
medical)
    unmunch /usr/share/hunspell/en_med_glut.dic /usr/share/hunspell/en_US.aff 2>/dev/null >"$tmp"
    ;;
legal)
    # 08441203: law, jurisprudence (the body of rules); 06161718: jurisprudence, legal
    # philosophy.
    awk -v domains=" 08441203 06161718 " '
        function hex(s,    v, i) {
            v = 0
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(tolower(s), i, 1)) - 1
            return v
        }
        /^  / { next }
        {
            legal = 0
            if (index(domains, " " $1 " ")) legal = 1
            n = hex($4)
            p = 5 + 2 * n
            pointers = $p + 0
            for (i = 0; i < pointers; i++) {
                f = p + 1 + 4 * i
                if ($f == ";c" && index(domains, " " $(f + 1) " ")) legal = 1
            }
            if (!legal) next
            for (w = 0; w < n; w++) {
                lemma = $(5 + 2 * w)
                sub(/\([a-z]+\)$/, "", lemma)
                k = split(lemma, parts, "_")
                for (j = 1; j <= k; j++) if (length(parts[j]) > 1) print parts[j]
            }
        }' /usr/share/wordnet/data.noun /usr/share/wordnet/data.verb /usr/share/wordnet/data.adj \
        /usr/share/wordnet/data.adv | sort -u >"$tmp"
    ;;
*)
    echo "usage: spell-wordlist.sh master|medical|legal OUT.txt" >&2
    exit 2
    ;;
esac
mv "$tmp" "$out"
