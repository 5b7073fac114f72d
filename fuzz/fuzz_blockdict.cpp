// The block dictionary (personal .PER and job .JOB files): the load, which converts an
// older-format file (renamed to ".old"), the entry walk, lookups, the special outlines,
// the exchange listing and the older-format conversion on its own.
//
// Input: one byte choosing the extension (.PER or .JOB) and whether the bytes are also
// converted directly as an older image; the rest is the file.
#include <cstdint>
#include <string>

#include "dictionaries/dictexchange.h"
#include "dictionaries/dictionary.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const uint8_t choice = in.Byte();
    const bool isJob = (choice & 1) != 0;
    const std::string_view image = in.Rest();
    if (choice & 2) qv::ConvertOldDictionary(image, isJob);

    const std::string name = isJob ? "DICT.JOB" : "DICT.PER";
    qvfuzz::RemoveScratchFile("DICT.old");  // left by the conversion of an earlier input
    qv::BlockDictionary dict;
    dict.fileName = qvfuzz::WriteScratchFile(name, image);
    qvfuzz::QuietUserInterface ui;
    if (!qv::LoadBlockDictionary(dict, ui) || !dict.loaded) return 0;

    std::vector<qv::StenoOutline> outlines;
    dict.ForEachEntry([&](const qv::DictEntryView& v) {
        v.DecodedText();
        v.ToEntry();
        if (outlines.size() < 16) outlines.push_back(v.Outline());
    });
    for (int b = 0; b <= dict.highestBlock && b < 64; ++b) dict.BlockFirstStroke(b);
    for (const qv::StenoOutline& o : outlines) {
        for (uint8_t flags : {uint8_t(0), qv::LookupQuery::kIgnoreNumberBar}) {
            qv::LookupQuery q;
            q.Clear();
            q.flags = flags;
            for (int i = 0; i < o.count && i < 8; ++i) q.strokes[q.count++] = o.strokes[i];
            qv::Lookup(dict, q);
            q.MatchLength();
        }
    }
    qv::SpecialOutlines special;
    special.Collect(dict);
    qv::ExchangeEntriesOf(dict);
    qv::UnloadBlockDictionary(dict);
    return 0;
}
