// common.wds, the list of words the word index leaves out: as the word index loads it
// (then a line of its words indexed and the index listed) and as the common word
// list editor opens it.
#include <cstdint>
#include <string>

#include "condensed/commonwords.h"
#include "fuzz/fuzzing.h"
#include "wordindex/wordindex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = qvfuzz::WriteScratchFile("common.wds", bytes);
    qvfuzz::QuietUserInterface ui;
    {
        qv::WordIndex index(ui);
        if (index.InitWordIndexWithCommonFile(path)) {
            // The list's own words, a few of them indexed as printed text.
            index.IndexLine(bytes.substr(0, 400), 1, 1, 1);
            index.IndexLine("the witness said fifty-five $10", 1, 1, 2);
            index.FinishWordIndex();
            for (int bucket = 0; bucket < 38; ++bucket)
                for (const qv::WordEntry* w = index.FirstWord(bucket); w; w = index.NextWord(bucket))
                    while (index.NextReference()) {
                    }
        }
    }
    qv::CommonWordList list;
    list.Open(qvfuzz::ScratchDirectory());
    if (!list.words().empty()) (void)list.Insert("zebra", ui);
    return 0;
}
