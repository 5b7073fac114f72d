#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "common/ui.h"
#include "tests/support/testsupport.h"
#include "wordindex/listing.h"
#include "wordindex/wordindex.h"

namespace {

using qv::WordIndex;
using qv::WordIndexLookup;

// A copy of one index entry that can be compared with expected values. The count is kept apart
// from the references because the two differ when memory runs out between counting a word and
// storing its reference.
struct Word {
    std::string text;
    uint32_t count;
    std::vector<std::string> refs;  // "volume:page.line"
    bool operator==(const Word&) const = default;
};

// gtest uses this operator to print a Word when a comparison fails; without it the message would
// show raw bytes.
std::ostream& operator<<(std::ostream& os, const Word& w) {
    os << w.text << "[" << w.count << "]";
    for (auto& r : w.refs) os << " " << r;
    return os;
}

// Reads one bucket with the index's own cursor: FirstWord and NextWord select a word, and
// NextReference then walks that word's references until it returns null. The references are read
// before moving on, and two walks over the same index cannot be nested. An empty bucket gives an
// empty vector.
std::vector<Word> Bucket(WordIndex& ix, int bucket) {
    std::vector<Word> out;
    for (const qv::WordEntry* e = ix.FirstWord(bucket); e; e = ix.NextWord(bucket)) {
        Word w{std::string(e->word), e->count, {}};
        while (const qv::WordReference* r = ix.NextReference())
            w.refs.push_back(std::to_string(r->volume) + ":" + std::to_string(r->page) + "." + std::to_string(r->line));
        out.push_back(w);
    }
    return out;
}

// Every word of the index in listing order, display text only.
std::vector<std::string> AllWords(WordIndex& ix) {
    std::vector<std::string> out;
    // Bucket numbers follow the listing order, so joining the buckets from 0 up gives all words in
    // order.
    for (int b = 0; b < WordIndex::kBucketCount; ++b)
        for (const qv::WordEntry* e = ix.FirstWord(b); e; e = ix.NextWord(b)) out.emplace_back(e->word);
    return out;
}

// Runs each test with both ways of finding words: they must give the same index.
class WordIndexTest : public ::testing::TestWithParam<WordIndexLookup> {
protected:
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;

    // GetParam supplies the lookup method, so a TEST_P that builds its index here covers both
    // without naming either.
    std::unique_ptr<WordIndex> Make(qv::WordIndexLimits limits = {}, qv::WordIndexBlockAllocator alloc = {}) {
        return std::make_unique<WordIndex>(ui, limits, GetParam(), std::move(alloc));
    }
    // An index with the given common-word file contents ("" = no file).
    std::unique_ptr<WordIndex> WithCommon(const std::string& contents, qv::WordIndexLimits limits = {}) {
        auto ix = Make(limits);
        // The file name is the same on every call, so a later call in the same test replaces the
        // earlier list.
        std::string path = contents.empty() ? "" : dir.Write("common.wds", contents);
        // EXPECT and not ASSERT, because the function returns a value.
        EXPECT_TRUE(ix->InitWordIndexWithCommonFile(path));
        return ix;
    }
};

INSTANTIATE_TEST_SUITE_P(Lookup, WordIndexTest, ::testing::Values(WordIndexLookup::Tables, WordIndexLookup::ListWalk),
                         [](const auto& param) {
                             return param.param == WordIndexLookup::Tables ? "Tables" : "ListWalk";
                         });

TEST(WordIndexTokens, SplitsAtBlanksAndDropsOuterPunctuation) {
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
    };
    std::string forty(40, 'x');
    const Case cases[] = {
        {"Smith's (ABC) $100, e-mail.", {"Smith's", "ABC", "$100", "e-mail"}},
        {"  \"Yes,\" he said -- 3:15 p.m.", {"Yes", "he", "said", "3:15", "p.m"}},
        {"(a)(b) x--y --", {"a)(b", "x--y"}},
        // Accented letters are word characters; other high bytes are not.
        // clang-format off
        {"\xC9" "cole caf\xE9 \xC7" "a", {"\xC9" "cole", "caf\xE9", "a"}},
        // clang-format on
        // Attribute toggles around a word are punctuation to the index.
        {"\x02"
         "Bold\x02 text",
         {"Bold", "text"}},
        // A token is cut to 30 characters; the rest of it is skipped.
        {forty + " end", {std::string(30, 'x'), "end"}},
        {forty + "." + forty + ", " + forty, {std::string(30, 'x'), std::string(30, 'x')}},
        {"...", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WordIndex::Tokenise(c.line), c.tokens) << c.line;
}

TEST(WordIndexTokens, NormalisesAndFlagsCapitals) {
    struct Case {
        std::string in, out;
        uint8_t flags;
    };
    const Case cases[] = {
        {"Smith", "smith", 0x80},
        {"smith", "smith", 0x00},
        {"NASA", "nasa", 0x01 | 0x80 | 0x40 | 0x20 | 0x10},
        {"McDonald", "mcdonald", 0x80 | 0x20},
        {"abcdefGh", "abcdefgh", 0x00},  // a capital at position 6 is not recorded
        {"\xC9"
         "cole",
         "\xE9"
         "cole",
         0x80},                  // accented capital
        {"$100", "$100", 0x01},  // no letters: every letter is a capital
        {"3D", "3d", 0x01 | 0x40},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        EXPECT_EQ(WordIndex::Normalise(t), c.flags) << c.in;
        EXPECT_EQ(t, c.out) << c.in;
    }
    EXPECT_EQ(WordIndex::BucketOf('$'), 0);
    EXPECT_EQ(WordIndex::BucketOf('0'), 1);
    EXPECT_EQ(WordIndex::BucketOf('9'), 10);
    EXPECT_EQ(WordIndex::BucketOf('a'), 11);
    EXPECT_EQ(WordIndex::BucketOf('z'), 36);
    EXPECT_EQ(WordIndex::BucketOf(0xE9), 37);
    EXPECT_EQ(WordIndex::BucketOf('\''), 37);
}

TEST_P(WordIndexTest, CapitalisesByEveryOccurrence) {
    struct Case {
        std::vector<std::string> written;
        std::string shown;
    };
    // A capital is shown only where every occurrence had one, which is the bitwise AND of their
    // flags. "NASA" and "Nasa" have 0xF1 and 0x80 in common only 0x80, hence "Nasa".
    // "OVERWHELMINGLY" is restored in full because the all-capitals flag reaches past the recorded
    // positions, while the G of "abcdefGhij" is lost.
    const Case cases[] = {
        {{"Smith", "Smith"}, "Smith"},
        {{"Smith", "smith"}, "smith"},
        {{"NASA", "NASA", "NASA"}, "NASA"},
        {{"NASA", "Nasa"}, "Nasa"},
        {{"McDonald"}, "McDonald"},
        {{"McDonald", "MCDONALD"}, "McDonald"},
        {{"abcdefGhij"}, "abcdefghij"},
        // clang-format off
        {{"\xC9" "COLE"}, "\xC9" "COLE"},
        {{"\xC9" "cole", "\xC9" "cole"}, "\xC9" "cole"},
        {{"\xC9" "cole", "\xE9" "cole"}, "\xE9" "cole"},
        // clang-format on
        {{"OVERWHELMINGLY"}, "OVERWHELMINGLY"},
    };
    for (const Case& c : cases) {
        // A new index for each case, as flags gathered for "Smith" would otherwise change the next
        // case that uses the same word.
        auto ix = WithCommon("");
        int line = 1;
        for (const std::string& w : c.written) ix->IndexLine(w, 0, 1, line++);
        ix->FinishWordIndex();
        EXPECT_EQ(AllWords(*ix), std::vector<std::string>{c.shown}) << c.shown;
    }
}

TEST_P(WordIndexTest, CommonWordsAreMatchedWithoutRegardToCase) {
    // The list mixes both kinds of line end, has a blank line that is not counted and ends without
    // a line break, so the count is 5.
    auto ix = WithCommon("The\r\nof\r\n\r\nAND\n$1\nlast-line-without-break");
    EXPECT_EQ(ix->commonWordCount(), 5u);
    ix->IndexLine("The cat of THE house and the $1 LAST-LINE-WITHOUT-BREAK; the end.", 0, 1, 1);
    ix->FinishWordIndex();
    EXPECT_EQ(AllWords(*ix), (std::vector<std::string>{"cat", "end", "house"}));
    // Excluding words is normal work and must not produce a message.
    EXPECT_TRUE(ui.shown.empty());
}

TEST_P(WordIndexTest, ReadsCommonWordsUpTo28Characters) {
    // A line is read up to 29 characters with its line feed: 28-character words match,
    // longer ones are kept as their first 29 characters and so never match a word.
    std::string w28(28, 'q');
    // 31 characters, one more than a token may have. In the text it is split into a 30-character
    // token and a leftover "s", and neither equals the 29 characters kept from the list. That is
    // why both appear in the result although the word itself was listed.
    std::string w31 = std::string(29, 'r') + "ss";
    auto ix = WithCommon(w28 + "\n" + w31 + "\nss\n");
    EXPECT_EQ(ix->commonWordCount(), 3u);
    ix->IndexLine(w28 + " " + w31 + " ss s", 0, 1, 1);
    ix->FinishWordIndex();
    EXPECT_EQ(AllWords(*ix), (std::vector<std::string>{std::string(29, 'r') + "s", "s"}));
}

TEST_P(WordIndexTest, MissingCommonFileExcludesNothing) {
    auto ix = Make();
    // A path that cannot be found still counts as success; the index just starts with no words to
    // exclude.
    ASSERT_TRUE(ix->InitWordIndexWithCommonFile(dir / "nothing-here.wds"));
    ix->IndexLine("the a of", 0, 1, 1);
    ix->FinishWordIndex();
    EXPECT_EQ(AllWords(*ix), (std::vector<std::string>{"a", "of", "the"}));
}

TEST_P(WordIndexTest, FindsCommonWordsInCurrentDirectoryThenInstallDirectory) {
    std::string here = dir / "here";
    std::string install = dir / "install";
    // The list in the install directory is named in capitals while the one written later is in
    // small letters, and both are found.
    dir.Write("install/COMMON.WDS", "beta\n");
    // This file is only there so that the directory exists for chdir.
    dir.Write("here/.keep", "");
    // The current directory belongs to the whole process, so it is saved here and restored at the
    // end for the tests that run afterwards.
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(here.c_str()), 0);
    {
        auto ix = Make();
        ASSERT_TRUE(ix->InitWordIndex(install));
        ix->IndexLine("alpha beta gamma", 0, 1, 1);
        ix->FinishWordIndex();
        EXPECT_EQ(AllWords(*ix), (std::vector<std::string>{"alpha", "gamma"}));
    }
    // With a list in the current directory, the one in the install directory is no longer used.
    // "beta" is back in the result, so the two lists are not merged.
    qvtest::WriteFile(here + "/common.wds", "alpha\n");
    {
        auto ix = Make();
        ASSERT_TRUE(ix->InitWordIndex(install));
        ix->IndexLine("alpha beta gamma", 0, 1, 1);
        ix->FinishWordIndex();
        EXPECT_EQ(AllWords(*ix), (std::vector<std::string>{"beta", "gamma"}));
    }
    ASSERT_EQ(chdir(old), 0);
}

TEST_P(WordIndexTest, SortsBucketsInByteOrder) {
    auto ix = WithCommon("");
    ix->IndexLine("zebra $5 email \xE9t\xE9 Apple 10 e-mail smith's 9 smith $10 'quoted' \xC0la 2nd", 0, 1, 1);
    ix->FinishWordIndex();
    EXPECT_EQ(AllWords(*ix), (std::vector<std::string>{"$10", "$5", "10", "2nd", "9", "Apple", "e-mail", "email",
                                                       "quoted", "smith", "smith's", "zebra", "\xC0la", "\xE9t\xE9"}));
    // Buckets hold their own words only.
    EXPECT_EQ(Bucket(*ix, 0).size(), 2u);
    EXPECT_EQ(Bucket(*ix, 2).size(), 1u);  // "10" under '1'
    EXPECT_EQ(Bucket(*ix, 37).size(), 2u);
    EXPECT_TRUE(Bucket(*ix, 12).empty());  // nothing under 'b'
    EXPECT_EQ(ix->FirstWord(38), nullptr);
    EXPECT_EQ(ix->FirstWord(-1), nullptr);
}

TEST_P(WordIndexTest, CountsEveryOccurrenceWithItsReference) {
    auto ix = WithCommon("");
    ix->IndexLine("Court court, the court.", 2, 14, 7);
    ix->IndexLine("Adjourned.", 2, 15, 1);
    ix->IndexLine("court", 3, 1, 25);
    ix->FinishWordIndex();
    EXPECT_EQ(Bucket(*ix, WordIndex::BucketOf('c')),
              (std::vector<Word>{{"court", 4, {"2:14.7", "2:14.7", "2:14.7", "3:1.25"}}}));
    EXPECT_EQ(Bucket(*ix, WordIndex::BucketOf('a')), (std::vector<Word>{{"Adjourned", 1, {"2:15.1"}}}));
    EXPECT_EQ(ix->wordsAdded(), 3u);       // court, the, adjourned
    EXPECT_EQ(ix->extraReferences(), 3u);  // three more of "court"
}

// A 45-letter word is indexed under its first 30 letters; its last 15 are no word.
TEST_P(WordIndexTest, OverLongWordLeavesNoTailWord) {
    auto ix = WithCommon("");
    ix->IndexLine("the pneumonoultramicroscopicsilicovolcanoconiosisxyzabcd case", 1, 3, 4);
    ix->FinishWordIndex();
    EXPECT_EQ(AllWords(*ix), (std::vector<std::string>{"case", "pneumonoultramicroscopicsilico", "the"}));
    EXPECT_EQ(ix->wordsAdded(), 3u);
}

TEST_P(WordIndexTest, DisabledOrFinishedIndexIgnoresLines) {
    auto ix = Make();
    ix->IndexLine("before init", 0, 1, 1);  // not enabled yet
    ASSERT_TRUE(ix->InitWordIndexWithCommonFile(""));
    ix->IndexLine("during", 0, 1, 2);
    ix->FinishWordIndex();
    ix->IndexLine("after", 0, 1, 3);
    EXPECT_EQ(AllWords(*ix), (std::vector<std::string>{"during"}));
    ix->FreeWordIndex();
    EXPECT_FALSE(ix->enabled());
    EXPECT_EQ(ix->FirstWord(11), nullptr);
    EXPECT_EQ(ix->NextReference(), nullptr);
}

// Small blocks of 100 bytes, at most two. Block 0 starts at offset 20 (after the
// sentinel); a new word takes its length + 18 bytes plus a 15-byte reference and needs
// length + 33 free bytes; a later reference needs 15; a block is full past offset 99.
TEST_P(WordIndexTest, RunsOutOfBlocksAtTheExactOccurrence) {
    auto ix = WithCommon("", {100, 2});
    const std::vector<std::string> tokens = {"alpha", "alpha", "alpha",   // block 0: 20 -> 58 -> 73 -> 88
                                             "alpha",                     // 88 + 15 > 99: block 1 from 1 -> 16
                                             "bravo",                     // node 16, reference 39 -> 54
                                             "bravo", "bravo", "bravo"};  // 69, 84, 99
    int line = 1;
    for (const std::string& t : tokens) {
        ix->IndexLine(t, 1, 5, line++);
        ASSERT_TRUE(ui.shown.empty()) << "message after token " << line - 1;
    }
    EXPECT_EQ(ix->blockCount(), 2);
    EXPECT_EQ(ix->freeOffset(), 99u);
    ix->IndexLine("bravo charlie", 1, 6, 1);  // bravo's fifth reference does not fit
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, " Error - NoEntries ");
    EXPECT_EQ(ui.shown[0].text, " Out of memory - additional words \n will not be added to index.");
    EXPECT_EQ(ui.shown[0].icon, qv::Icon::Warning);
    EXPECT_FALSE(ix->enabled());
    ix->IndexLine("delta", 1, 7, 1);
    EXPECT_EQ(ui.shown.size(), 1u);  // told once
    ix->FinishWordIndex();
    // What was gathered stays; the word being counted keeps its count.
    EXPECT_EQ(Bucket(*ix, WordIndex::BucketOf('a')),
              (std::vector<Word>{{"alpha", 4, {"1:5.1", "1:5.2", "1:5.3", "1:5.4"}}}));
    EXPECT_EQ(Bucket(*ix, WordIndex::BucketOf('b')),
              (std::vector<Word>{{"bravo", 5, {"1:5.5", "1:5.6", "1:5.7", "1:5.8"}}}));
    EXPECT_TRUE(Bucket(*ix, WordIndex::BucketOf('c')).empty());
    EXPECT_TRUE(Bucket(*ix, WordIndex::BucketOf('d')).empty());
}

TEST_P(WordIndexTest, NewWordNeedsRoomForNodeAndReference) {
    // Block 0 at 20: "abcdefghij" needs 20 + 10 + 33 = 63 <= 99 and leaves 20 + 28 + 15 = 63.
    // "zz" then needs 63 + 2 + 33 = 98: fits; "yy" needs 98 + 33 + 2 > 99: a new block.
    auto ix = WithCommon("", {100, 2});
    ix->IndexLine("abcdefghij zz", 0, 1, 1);
    EXPECT_EQ(ix->blockCount(), 1);
    // The word "zz" takes 2 + 18 + 15 = 35 bytes from 63 to 98. The single byte left over is not
    // used when "yy" opens the next block.
    EXPECT_EQ(ix->freeOffset(), 98u);
    ix->IndexLine("yy", 0, 1, 2);
    EXPECT_EQ(ix->blockCount(), 2);
    EXPECT_EQ(ix->freeOffset(), 1u + 20 + 15);
    EXPECT_TRUE(ui.shown.empty());
    ix->FinishWordIndex();
    // "yy" lies in the second block but is listed before "zz", so the order does not depend on
    // where a word is stored.
    EXPECT_EQ(AllWords(*ix), (std::vector<std::string>{"abcdefghij", "yy", "zz"}));
}

TEST_P(WordIndexTest, FailedAllocationDisablesTheIndex) {
    int calls = 0;
    // The first call serves block 0 during initialisation and the second is the first extra block.
    // The counter is captured by reference, so it goes on counting when the allocator is copied or
    // moved.
    auto alloc = [&calls](size_t size) -> std::unique_ptr<uint8_t[]> {
        if (++calls == 2) return nullptr;
        return std::unique_ptr<uint8_t[]>(new uint8_t[size]());
    };
    auto ix = Make({100, 50}, alloc);
    ASSERT_TRUE(ix->InitWordIndexWithCommonFile(""));
    // "one" moves the offset from 20 to 56 and "two" to 92. "three" would need 92 + 5 + 33 = 130,
    // asks for a new block and gets null. The limit of 50 blocks is far away, so the caption names
    // the allocation and not the number of entries.
    ix->IndexLine("one two three four", 0, 1, 1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, " Error - Allocation ");
    EXPECT_EQ(ui.shown[0].text, WordIndex::kOutOfMemoryText);
    EXPECT_FALSE(ix->enabled());
    ix->FinishWordIndex();
    EXPECT_EQ(AllWords(*ix), (std::vector<std::string>{"one", "two"}));

    // Without block 0 there is no index at all, and no message (the caller asks).
    auto none = Make({100, 50}, [](size_t) { return std::unique_ptr<uint8_t[]>(); });
    EXPECT_FALSE(none->InitWordIndex(dir.path()));
    EXPECT_FALSE(none->enabled());
    EXPECT_EQ(ui.shown.size(), 1u);
}

TEST_P(WordIndexTest, BothLookupsBuildTheSameIndex) {
    // A random transcript over a small vocabulary with mixed case and punctuation, with
    // blocks small enough to span several and to run out before the end.
    std::mt19937 rng(7);
    std::vector<std::string> vocab;
    // NOLINTBEGIN(bugprone-suspicious-missing-comma): the literal is split to end the \xC9 escape
    // clang-format off
    const char* stems[] = {"court", "Smith", "NASA", "e-mail", "$100", "42", "caf\xE9", "\xC9" "cole", "McDonald",
                           "witness", "o'clock", "exhibit", "the", "and"};
    // clang-format on
    // NOLINTEND(bugprone-suspicious-missing-comma)
    for (const char* s : stems) vocab.emplace_back(s);
    // 7919 and 1000 have no common factor, so the 300 numbers are all different, and they come in
    // scattered order: w0, w919, w838.
    for (int k = 0; k < 300; ++k) vocab.push_back("w" + std::to_string(k * 7919 % 1000));
    std::vector<std::string> lines;
    for (int n = 0; n < 1500; ++n) {
        std::string line;
        int words = static_cast<int>(rng() % 12);
        for (int k = 0; k < words; ++k) {
            std::string w = vocab[rng() % vocab.size()];
            // toupper is undefined for negative values, so bytes such as 0xE9 have to pass through
            // unsigned char first.
            if (rng() % 5 == 0) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
            line += (rng() % 4 == 0 ? "(" : "") + w + (rng() % 3 == 0 ? ", " : " ");
        }
        lines.push_back(line);
    }
    auto build = [&](WordIndexLookup lookup) {
        qv::ScriptedUserInterface u;
        WordIndex ix(u, {2000, 8}, lookup);
        EXPECT_TRUE(ix.InitWordIndexWithCommonFile(dir.Write("c.wds", "THE\nand\n")));
        for (size_t n = 0; n < lines.size(); ++n)
            ix.IndexLine(lines[n], 1 + static_cast<int>(n / 1000), static_cast<int32_t>(n / 25 + 1),
                         static_cast<int>(n % 25 + 1));
        // Including these figures means that the two lookups must agree on every byte used and not
        // only on the text. Positions 0 and 4, the block count and the number of messages, are
        // read again below.
        std::vector<std::string> state = {std::to_string(ix.blockCount()), std::to_string(ix.freeOffset()),
                                          std::to_string(ix.wordsAdded()), std::to_string(ix.extraReferences()),
                                          std::to_string(u.shown.size())};
        ix.FinishWordIndex();
        auto text = qv::ListingText(ix, {qv::ListingStyle::Condensed, 2, qv::ListingLinks::None});
        state.insert(state.end(), text.begin(), text.end());
        return state;
    };
    auto walked = build(WordIndexLookup::ListWalk);
    auto tables = build(WordIndexLookup::Tables);
    // Eight is the block limit given above. Without running out, the comparison would not cover
    // how both lookups behave at that point.
    EXPECT_EQ(walked[0], "8");  // it did run out
    EXPECT_EQ(walked[4], "1");
    EXPECT_GT(walked.size(), 100u);
    EXPECT_EQ(walked, tables);
}

// The product's index takes blocks of 256000 bytes as the transcript needs them: past
// the old budget of 50 blocks nothing is told and every occurrence is kept. One word
// repeated: block 0 holds the node (19 bytes at 20) and 17064 references; each further
// block 17066 references.
TEST(WordIndexLimitsTest, ProductIndexGrowsPastFiftyBlocks) {
    qv::WordIndexLimits limits;
    EXPECT_EQ(limits.blockSize, 256000u);
    qv::ScriptedUserInterface ui;
    WordIndex ix(ui);
    ASSERT_TRUE(ix.InitWordIndexWithCommonFile(""));
    const long total = 17064 + 59L * 17066 + 1;  // the first reference of block 61
    std::string line;
    for (int k = 0; k < 1000; ++k) line += "w ";
    long done = 0;
    while (done + 1000 <= total) {
        ix.IndexLine(line, 0, 1, 1);
        done += 1000;
    }
    for (; done < total - 1; ++done) ix.IndexLine("w", 0, 1, 1);
    ix.IndexLine("w", 0, 2, 2);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(ix.enabled());
    EXPECT_EQ(ix.blockCount(), 61);
    ix.FinishWordIndex();
    const qv::WordEntry* e = ix.FirstWord(WordIndex::BucketOf('w'));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, static_cast<uint32_t>(total));
    long refs = 0;
    const qv::WordReference* last = nullptr;
    while (const qv::WordReference* r = ix.NextReference()) {
        ++refs;
        last = r;
    }
    EXPECT_EQ(refs, total);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->page, 2);
}

// A block that cannot be allocated is still told, and the index keeps what it has.
TEST(WordIndexLimitsTest, ProductIndexTellsAFailedAllocation) {
    qv::ScriptedUserInterface ui;
    int calls = 0;
    WordIndex ix(ui, {}, WordIndexLookup::Tables, [&](size_t size) -> std::unique_ptr<uint8_t[]> {
        if (++calls > 3) return nullptr;
        return std::unique_ptr<uint8_t[]>(new uint8_t[size]());
    });
    ASSERT_TRUE(ix.InitWordIndexWithCommonFile(""));
    std::string line;
    for (int k = 0; k < 1000; ++k) line += "w ";
    for (int k = 0; k < 60 && ui.shown.empty(); ++k) ix.IndexLine(line, 0, 1, 1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, WordIndex::kAllocationCaption);
    EXPECT_EQ(ix.blockCount(), 3);
    EXPECT_FALSE(ix.enabled());
}

}  // namespace
