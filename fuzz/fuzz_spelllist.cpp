// The .dct spell lists: the block index, every block's first word and words, and the
// block the list dialog shows for a word taken from the front of the input.
//
// Input: a word up to the first "\n--8<--\n" line, then the list.
#include <cstdint>
#include <string>

#include "fuzz/fuzzing.h"
#include "reference/spelllist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const std::string word(in.TakeUntilCut());
    const std::string path = qvfuzz::WriteScratchFile("english.dct", in.Rest());
    qv::SpellList list;
    if (!list.Load(path)) return 0;
    const int total = list.TotalBlocks();
    for (int block = list.FirstWordBlock() - 1; block <= total + 1 && block < 2048; ++block) {
        std::string first;
        (void)list.FirstCompleteWord(block, first);
        list.WordsFrom(block);
    }
    for (std::string w : {word, std::string("a"), std::string("m"), std::string("zz")}) {
        list.StartBlock(w);
        list.ShownBlock(w);
    }
    return 0;
}
