#pragma once
// Words for the generated transcripts of the print benchmarks.
#include <random>
#include <string>
#include <vector>

namespace qvbench {

// A vocabulary of 4,000 made-up words of one to three syllables, about one in seven
// capitalised, drawn from `random` (which the caller goes on using for the lines).
inline std::vector<std::string> Vocabulary(std::mt19937& random) {
    static const char* const syllables[] = {"ar",   "be",  "con", "den", "el",  "for", "gan", "hol",
                                            "in",   "jo",  "ker", "lo",  "man", "nor", "ov",  "pre",
                                            "quin", "ras", "sto", "tur", "un",  "ver", "wil", "zen"};
    std::vector<std::string> vocabulary;
    vocabulary.reserve(4000);
    for (int i = 0; i < 4000; ++i) {
        std::string w;
        int n = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < n; ++k) w += syllables[random() % 24];
        if (random() % 7 == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
        vocabulary.push_back(w);
    }
    return vocabulary;
}

}  // namespace qvbench
