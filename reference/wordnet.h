// The definition look-up: a reader of the WordNet lexical database as the system ships
// it (index.noun/verb/adj/adv and data.* under one directory). A word's index line is
// found by binary search in the sorted index file; each of its synsets is read at its
// byte offset in the data file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr const char* kWordNetDirectory = "/usr/share/wordnet";

struct WordSense {
    std::string partOfSpeech;           // "noun", "verb", "adjective", "adverb"
    std::string gloss;                  // the definition and examples (UTF-8 as stored)
    std::vector<std::string> synonyms;  // the synset's words, blanks for underscores
};

class WordNet {
public:
    explicit WordNet(std::string directory = kWordNetDirectory);
    // True when at least one index file is present.
    [[nodiscard]] bool Available() const;
    // Every sense of `word` (upper-case letters and blanks folded the way the index
    // keys are), nouns first, then verbs, adjectives and adverbs, each in the
    // database's sense order. Empty when the word is not found.
    std::vector<WordSense> Senses(std::string_view word) const;

private:
    std::string directory_;
};

// The index key of a word: lower-cased, blanks as underscores, trimmed.
std::string WordNetKey(std::string_view word);
// The fields of one data file line (a synset): its words and its gloss. False when the
// line is not a well-formed synset line.
[[nodiscard]] bool ParseWordNetSynset(std::string_view line, WordSense& sense);

}  // namespace qv
