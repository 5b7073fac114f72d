#include "reference/wordnet.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "common/files.h"
#include "common/integers.h"
#include "common/text.h"

namespace qv {

namespace {

struct PartFiles {
    const char* suffix;
    const char* name;
};
constexpr PartFiles kParts[] = {{"noun", "noun"}, {"verb", "verb"}, {"adj", "adjective"}, {"adv", "adverb"}};

std::string_view FirstToken(std::string_view line) {
    size_t sp = line.find(' ');
    return sp == std::string_view::npos ? line : line.substr(0, sp);
}

// Binary search of a sorted text file for the line whose first token is `key`. The
// licence lines at the top start with blanks, which sort before every key.
bool FindLine(std::ifstream& in, int64_t size, const std::string& key, std::string& found) {
    int64_t lo = 0;
    int64_t hi = size;
    std::string line;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        // The first line starting at or after `mid`: reading from the byte before it
        // and dropping up to that line's end keeps a line starting exactly at `mid`.
        in.clear();
        int64_t start = mid;
        if (mid > 0) {
            in.seekg(mid - 1);
            std::getline(in, line);
            if (!in) return false;
            start = mid - 1 + static_cast<int64_t>(line.size()) + 1;
        } else {
            in.seekg(0);
        }
        if (start >= size) {
            hi = mid;
            continue;
        }
        in.clear();
        in.seekg(start);
        if (!std::getline(in, line)) {
            hi = mid;
            continue;
        }
        const std::string_view token = FirstToken(line);
        if (token == key) {
            found = line;
            return true;
        }
        if (token < key)
            lo = start + static_cast<int64_t>(line.size()) + 1;
        else
            hi = mid;
    }
    return false;
}

std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream s{std::string(text)};
    std::string t;
    while (s >> t) out.push_back(t);
    return out;
}

}  // namespace

std::string WordNetKey(std::string_view word) {
    size_t b = word.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = word.find_last_not_of(" \t");
    std::string key(word.substr(b, e - b + 1));
    for (char& c : key) {
        c = c == ' ' ? '_' : AsciiLower(c);
    }
    return key;
}

bool ParseWordNetSynset(std::string_view line, WordSense& sense) {
    size_t bar = line.find(" | ");
    std::vector<std::string> t = Tokens(line.substr(0, bar == std::string_view::npos ? line.size() : bar));
    // offset, lexicographer file, synset type, word count (hexadecimal), words with lex ids
    if (t.size() < 4) return false;
    // A count that is no hexadecimal number, or more than the line holds, is damage.
    const size_t count = ParseInteger<size_t>(t[3], 16).value_or(0);
    if (count == 0 || count > (t.size() - 4) / 2) return false;
    sense.synonyms.clear();
    for (size_t i = 0; i < count; ++i) {
        std::string w = t[4 + 2 * i];
        // Adjectives may carry a position marker: "(a)", "(p)", "(ip)".
        if (!w.empty() && w.back() == ')') {
            size_t open = w.rfind('(');
            if (open != std::string::npos) w.resize(open);
        }
        for (char& c : w)
            if (c == '_') c = ' ';
        sense.synonyms.push_back(w);
    }
    sense.gloss = bar == std::string_view::npos ? std::string() : std::string(line.substr(bar + 3));
    while (!sense.gloss.empty() && (sense.gloss.back() == ' ' || sense.gloss.back() == '\r')) sense.gloss.pop_back();
    return true;
}

WordNet::WordNet(std::string directory) : directory_(std::move(directory)) {}

bool WordNet::Available() const {
    for (const auto& part : kParts)
        if (FileExists(JoinPath(directory_, std::string("index.") + part.suffix))) return true;
    return false;
}

std::vector<WordSense> WordNet::Senses(std::string_view word) const {
    std::vector<WordSense> senses;
    const std::string key = WordNetKey(word);
    if (key.empty()) return senses;
    for (const auto& part : kParts) {
        const std::string indexPath = JoinPath(directory_, std::string("index.") + part.suffix);
        const int64_t size = FileSize(indexPath);
        std::ifstream index(indexPath, std::ios::binary);
        std::string line;
        if (size <= 0 || !index || !FindLine(index, size, key, line)) continue;
        // lemma, part of speech, synset count, pointer count, the pointer symbols,
        // sense count, tagged sense count, then the synset offsets.
        std::vector<std::string> t = Tokens(line);
        if (t.size() < 4) continue;
        const std::optional<size_t> synsetCount = ParseInteger<size_t>(t[2]);
        const std::optional<size_t> pointerCount = ParseInteger<size_t>(t[3]);
        // Counts that are no numbers, or more than the line holds, are damage.
        if (!synsetCount || !pointerCount || *pointerCount > t.size() || *synsetCount > t.size()) continue;
        const size_t synsets = *synsetCount;
        const size_t pointers = *pointerCount;
        const size_t first = 4 + pointers + 2;
        if (t.size() < first + synsets) continue;
        std::ifstream data(JoinPath(directory_, std::string("data.") + part.suffix), std::ios::binary);
        if (!data) continue;
        for (size_t i = 0; i < synsets; ++i) {
            const std::optional<long long> at = ParseInteger<long long>(t[first + i]);
            if (!at) continue;
            const long long offset = *at;
            data.clear();
            data.seekg(offset);
            std::string synset;
            if (!std::getline(data, synset)) continue;
            WordSense sense;
            sense.partOfSpeech = part.name;
            if (ParseWordNetSynset(synset, sense)) senses.push_back(std::move(sense));
        }
    }
    return senses;
}

}  // namespace qv
