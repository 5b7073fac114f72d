// The definition look-up's reader of the lexical database: a word's line found by
// binary search in a sorted index file, each of its synsets read at its byte offset
// in the data file and split into words and gloss.
//
// Input: one byte choosing the part of speech the files stand for (by its value
// modulo 4: noun, verb, adjective, adverb); then, in parts split at "\n--8<--\n"
// lines, the word looked up, the index file and the data file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzzing.h"
#include "reference/wordnet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kSuffixes[] = {"noun", "verb", "adj", "adv"};
    qvfuzz::InputReader in(data, size);
    const std::string suffix = kSuffixes[in.Byte() % 4];
    const std::string word(in.TakeUntilCut());
    const std::string_view index = in.TakeUntilCut();
    const std::string_view synsets = in.TakeUntilCut();
    for (const char* s : kSuffixes) {
        qvfuzz::RemoveScratchFile(std::string("index.") + s);
        qvfuzz::RemoveScratchFile(std::string("data.") + s);
    }
    qvfuzz::WriteScratchFile("index." + suffix, index);
    qvfuzz::WriteScratchFile("data." + suffix, synsets);

    qv::WordNet wordnet(qvfuzz::ScratchDirectory());
    if (!wordnet.Available()) std::abort();
    for (const qv::WordSense& sense : wordnet.Senses(word))
        if (sense.synonyms.empty()) std::abort();  // a synset names at least one word

    // Every line of the data file on its own.
    size_t from = 0;
    while (from < synsets.size()) {
        size_t end = synsets.find('\n', from);
        if (end == std::string_view::npos) end = synsets.size();
        qv::WordSense sense;
        (void)qv::ParseWordNetSynset(synsets.substr(from, end - from), sense);
        from = end + 1;
    }
    qv::WordNetKey(word);
    return 0;
}
