// Word index: indexing a generated 5,000-page transcript (lines per second) and
// producing its listing.
//
// The transcript draws its words from a generated vocabulary of 60,000 distinct words
// with Zipf-distributed frequencies (exponent 1), so a few words are very frequent and
// most are rare, as in testimony; the 100 most frequent words form the common-word list
// (about 45 % of all tokens, like "the", "and", "of" in real text). Some words are
// capitalised, some carry punctuation, some are numbers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/benchrequire.h"
#include "common/ui.h"
#include "wordindex/listing.h"
#include "wordindex/wordindex.h"

namespace {

constexpr int kPages = 5000;
constexpr int kLinesPerPage = 25;
constexpr int kVocabulary = 60000;
constexpr int kCommonWords = 100;

struct TranscriptLine {
    std::string text;
    int page;
    int line;
};

struct Corpus {
    std::vector<std::string> vocabulary;  // by frequency rank
    std::vector<TranscriptLine> lines;
    std::string commonFile;
    size_t tokens = 0;
};

std::string MakeWord(std::mt19937& rng) {
    static const char* const kSyllables[] = {"ba", "ce",  "di", "fo", "gu", "ha", "je",  "ki", "lo", "mu", "na",
                                             "pe", "qui", "ra", "se", "ti", "vo", "wa",  "xe", "yo", "zu", "st",
                                             "tr", "an",  "er", "in", "on", "ul", "ght", "ch", "sh", "th"};
    int syllables = 1 + static_cast<int>(rng() % 5);
    std::string w;
    for (int k = 0; k < syllables; ++k) w += kSyllables[rng() % std::size(kSyllables)];
    return w;
}

Corpus MakeCorpus(int pages) {
    Corpus c;
    std::mt19937 rng(20240601);
    std::set<std::string> seen;
    while (static_cast<int>(c.vocabulary.size()) < kVocabulary) {
        std::string w = MakeWord(rng);
        if (rng() % 40 == 0) w = std::to_string(rng() % 100000);
        if (seen.insert(w).second) c.vocabulary.push_back(w);
    }
    // Zipf: weight 1/rank.
    std::vector<double> weights(kVocabulary);
    for (int r = 0; r < kVocabulary; ++r) weights[r] = 1.0 / (r + 1);
    std::discrete_distribution<int> zipf(weights.begin(), weights.end());

    for (int p = 1; p <= pages; ++p) {
        for (int l = 1; l <= kLinesPerPage; ++l) {
            std::string text = (l % 2) ? "Q.  " : "A.  ";
            int words = 5 + static_cast<int>(rng() % 9);
            for (int k = 0; k < words; ++k) {
                std::string w = c.vocabulary[static_cast<size_t>(zipf(rng))];
                unsigned style = rng() % 20;
                if (style == 0) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
                if (style == 1)
                    std::transform(w.begin(), w.end(), w.begin(), [](char ch) {
                        return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                    });
                if (style == 2) w = "(" + w + ")";
                if (style == 3) w += ",";
                text += w;
                text += ' ';
                ++c.tokens;
            }
            text.back() = rng() % 2 ? '.' : '?';
            c.lines.push_back({text, p, l});
        }
    }
    c.commonFile = (std::filesystem::temp_directory_path() / "qvbench-common.wds").string();
    std::FILE* f = std::fopen(c.commonFile.c_str(), "wb");
    for (int r = 0; r < kCommonWords && f; ++r) std::fprintf(f, "%s\r\n", c.vocabulary[r].c_str());
    if (f) std::fclose(f);
    return c;
}

const Corpus& TheCorpus() {
    static const Corpus corpus = MakeCorpus(kPages);
    return corpus;
}

// Indexing every line of the transcript, from InitWordIndex to FinishWordIndex.
void BM_IndexTranscript(benchmark::State& state) {
    const Corpus& c = TheCorpus();
    auto lookup = static_cast<qv::WordIndexLookup>(state.range(0));
    size_t lines = std::min(c.lines.size(), static_cast<size_t>(state.range(1)) * kLinesPerPage);
    qv::ScriptedUserInterface ui;
    std::unique_ptr<qv::WordIndex> ix;
    for (auto _ : state) {
        state.PauseTiming();
        ix.reset();
        ui.shown.clear();
        state.ResumeTiming();
        ix = std::make_unique<qv::WordIndex>(ui, qv::WordIndexLimits{}, lookup);
        qvbench::Require(ix->InitWordIndexWithCommonFile(c.commonFile), "InitWordIndexWithCommonFile");
        for (size_t n = 0; n < lines; ++n) ix->IndexLine(c.lines[n].text, 1, c.lines[n].page, c.lines[n].line);
        ix->FinishWordIndex();
        benchmark::DoNotOptimize(ix->wordsAdded());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tokens"] = static_cast<double>(c.tokens * lines / c.lines.size());
    state.counters["distinct_words"] = ix->wordsAdded();
    state.counters["references"] = ix->wordsAdded() + ix->extraReferences();
    state.counters["blocks"] = ix->blockCount();
    state.counters["out_of_memory"] = ui.shown.empty() ? 0 : 1;
    state.counters["pages"] = static_cast<double>(lines / kLinesPerPage);
}
BENCHMARK(BM_IndexTranscript)
    ->ArgNames({"listwalk", "pages"})
    ->Args({static_cast<int>(qv::WordIndexLookup::Tables), kPages})
    // Walking the sorted lists for every token (and each word's reference chain for
    // every occurrence) grows with the square of the transcript; measured on a tenth.
    ->Args({static_cast<int>(qv::WordIndexLookup::ListWalk), kPages / 10})
    ->Args({static_cast<int>(qv::WordIndexLookup::Tables), kPages / 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The listing of the finished 5,000-page index: every item of both styles, and the
// line breaking of the condensed columns with a fixed-pitch measure.
void BM_Listing(benchmark::State& state) {
    const Corpus& c = TheCorpus();
    qv::ScriptedUserInterface ui;
    qv::WordIndex ix(ui);
    qvbench::Require(ix.InitWordIndexWithCommonFile(c.commonFile), "InitWordIndexWithCommonFile");
    for (const auto& l : c.lines) ix.IndexLine(l.text, 1, l.page, l.line);
    ix.FinishWordIndex();
    // As the page composers read it: item by item, each mark and reference placed by
    // the line-breaking rule with a fixed-pitch measure (10 units a character, columns
    // of 20 characters).
    bool breakLines = state.range(0) != 0;
    size_t items = 0;
    size_t lines = 0;
    for (auto _ : state) {
        qv::WordIndexListing listing(ix, {qv::ListingStyle::Condensed, 1, qv::ListingLinks::PageLine});
        qv::ListingLineBreaker breaker(200);
        qv::ListingItem item;
        items = 0;
        lines = 0;
        while (listing.Next(item)) {
            ++items;
            if (!breakLines) continue;
            int width = static_cast<int>(item.text.size()) * 10;
            switch (item.kind) {
                case qv::ListingItemKind::Heading: ++lines; break;
                case qv::ListingItemKind::Word: breaker.StartEntry(width); break;
                case qv::ListingItemKind::WordEnd: ++lines; break;
                default: lines += breaker.Place(width, 10) ? 1 : 0; break;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["items_per_s"] =
        benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate);
    if (breakLines) state.counters["column_lines"] = static_cast<double>(lines);
    state.counters["distinct_words"] = ix.wordsAdded();
}
BENCHMARK(BM_Listing)->ArgName("break_lines")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
