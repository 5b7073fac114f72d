#!/usr/bin/python3
"""Loads an RTF/CRE dictionary with the open steno project's own reader and compares it
with a JSON dictionary of that project: prints one JSON object with the counts and the
outlines whose texts differ.

    plover_rtf_check.py MODULES_DIR EXPORT.rtf ORIGINAL.json
"""
import json
import sys

sys.path.insert(0, sys.argv[1])
from plover import system  # noqa: E402
from plover.config import DEFAULT_SYSTEM_NAME  # noqa: E402
import plover.system.english_stenotype as english  # noqa: E402

system.setup(DEFAULT_SYSTEM_NAME, system_mod=english)
from plover.dictionary.rtfcre_dict import RtfDictionary  # noqa: E402
from plover.steno import normalize_steno  # noqa: E402

loaded = dict(RtfDictionary.load(sys.argv[2]).items())
with open(sys.argv[3], encoding="utf-8") as f:
    original = json.load(f)
expected = {}
for key, text in original.items():
    strokes = normalize_steno(key)
    if len(strokes) <= 8:  # a block dictionary holds at most 8 strokes an outline
        expected[strokes] = text
print(json.dumps({
    "expected": len(expected),
    "loaded": len(loaded),
    "missing": ["/".join(k) for k in expected if k not in loaded],
    "extra": ["/".join(k) for k in loaded if k not in expected],
    "differ": {"/".join(k): [expected[k], loaded[k]] for k in expected if k in loaded and loaded[k] != expected[k]},
}))
