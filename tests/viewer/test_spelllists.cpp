// The spell-check list writer (and qvtool dct-write), the shipped lists, the look-up
// address check and the definition reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "common/files.h"
#include "common/settings.h"
#include "common/ui.h"
#include "reference/wordnet.h"
#include "tests/support/dictmaint_fixtures.h"
#include "tests/support/provided.h"
#include "tests/support/testsupport.h"
#include "viewer/lookuptemplates.h"
#include "viewer/spellcheck.h"

namespace {

// Yields 789 distinct lower-case words: nine fixed ones plus 26 letters × 10 middles × 3 endings,
// such as "abar", "abaration" and "abaring". The result is not sorted, and it must stay free of
// repeats because the writer test compares the kept count with its size.
std::vector<std::string> ManyWords() {
    std::vector<std::string> words = {"a", "ab", "aleph", "am", "amble", "receive", "recent", "zygote", "zz"};
    const char* middles[] = {"bar", "cel", "dim", "lor", "mun", "par", "res", "sto", "vel", "win"};
    for (char c = 'a'; c <= 'z'; ++c)
        for (const char* m : middles)
            for (const char* end : {"", "ation", "ing"}) words.push_back(std::string(1, c) + m + end);
    return words;
}

// Given to the dialog as findList, so it opens the list a test wrote to the data directory. An
// empty string reports that there is no such list.
std::string DataDirOnly(const std::string& name) {
    std::string p = qv::JoinPath(qv::DataDirectory(), name);
    return qv::FileExists(p) ? p : std::string();
}

TEST(SpellListWriter, LowerCaseListIsByteForByteTheDocumentedLayout) {
    // The hand-made fixture writes the documented layout independently.
    std::vector<std::string> words = ManyWords();
    std::string built = qv::BuildSpellList(words);
    EXPECT_EQ(built, dmtest::MakeSpellList(words));
    // Shuffled and duplicated input gives the same file.
    std::vector<std::string> twice = words;
    // Every word now appears twice, the second time in reverse order: 1578 entries go in and 789
    // must be kept.
    twice.insert(twice.end(), words.rbegin(), words.rend());
    size_t kept = 0;
    EXPECT_EQ(qv::BuildSpellList(twice, &kept), built);
    EXPECT_EQ(kept, words.size());
}

TEST(SpellListWriter, RoundTripFindsEveryWordAndItsNeighbours) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    std::vector<std::string> words = ManyWords();
    // Capitals at the start and inside a word check that the list keeps the spelling while
    // ordering without regard to case.
    for (const char* name : {"Aaron", "Boston", "Zurich", "McDonald"}) words.push_back(name);
    qvtest::WriteFile(qv::JoinPath(qv::DataDirectory(), "master.dct"), qv::BuildSpellList(words));
    // Each pair holds the lower-case key and the original spelling, so sorting the pairs gives the
    // expected order. "Aaron" then falls between "a" and "ab"; sorted by its own bytes it would
    // come before "a".
    std::vector<std::pair<std::string, std::string>> sorted;
    for (const auto& w : words) {
        std::string lower = w;
        // std::tolower is undefined for negative values other than EOF, so the character passes
        // through unsigned char first.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        sorted.emplace_back(lower, w);
    }
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) {
        const std::string& w = sorted[i].second;
        qv::SpellCheckDialog d;
        d.findList = DataDirOnly;
        ASSERT_TRUE(d.Open("master", w, ui)) << w;
        // Must stop the test here: a selection of -1 cast to size_t would index far outside items.
        ASSERT_GE(d.selected, 0) << w;
        EXPECT_EQ(d.items[static_cast<size_t>(d.selected)], w);
        // The alphabetical neighbours are listed beside it.
        auto at = static_cast<size_t>(d.selected);
        // The dialog may list the selected word first, so the word before it is compared only when
        // a row stands above. The word after it is required for every word but the last.
        if (i > 0 && at > 0) {
            EXPECT_EQ(d.items[at - 1], sorted[i - 1].second) << w;
        }
        if (i + 1 < sorted.size()) {
            ASSERT_LT(at + 1, d.items.size()) << w;
            EXPECT_EQ(d.items[at + 1], sorted[i + 1].second) << w;
        }
    }
    // A misspelling shows the words around where it would sort; the user's capitals stay.
    qv::SpellCheckDialog d;
    d.findList = DataDirOnly;
    ASSERT_TRUE(d.Open("master", "Recieve", ui));
    // -1 means no exact match. "recieve" sorts between "recent" and "rlor", so items[top] must
    // sort after it while "receive" lies earlier in the list; hence the search over all items.
    EXPECT_EQ(d.selected, -1);
    EXPECT_GT(d.items[static_cast<size_t>(d.top)], std::string("recieve"));
    auto it = std::find(d.items.begin(), d.items.end(), "receive");
    ASSERT_NE(it, d.items.end());
    EXPECT_EQ(d.Choose(static_cast<int>(it - d.items.begin())), "Receive");
    EXPECT_TRUE(ui.shown.empty());
}

TEST(SpellListWriter, KeepsOnlyWordsTheDialogCanFind) {
    struct Case {
        const char* word;
        bool kept;
    };
    // "\xE9" and "clair" are separate literals because a hex escape takes every hex digit that
    // follows, and the c of "clair" is one. An accented letter is refused in first place only, and
    // the apostrophe that passes in "o'clock" does not pass in "Aaron's".
    const Case cases[] = {
        {"tort", true},
        {"Aaron", true},
        {"o'clock", true},
        {"well-being", true},
        {"\xE9"
         "clair",
         false},  // a first letter outside a to z has no index entry
        {"caf\xE9", true},
        {"Aaron's", false},
        {"3rd", false},
        {"two words", false},
        {"", false},
        {"x\ny", false},
        {"U.S.", false},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::IsSpellListWord(c.word), c.kept) << c.word;
}

TEST(SpellListWriter, ToolWritesAListFromUtf8WordLists) {
    qvtest::TempDir dir;
    // The blank line is not counted, which leaves 8 words read. "Aaron's", the second "tort" and
    // the word with U+0151 drop out, which leaves 5 written.
    std::string one = dir.Write("one.txt", "tort\nplaintiff\nAaron's\ncaf\xC3\xA9\r\n\nZo\xC3\xAB\n");
    std::string two = dir.Write("two.txt", "tort\nsubpoena\nw\xC5\x91rd\n");  // U+0151 is not in code page 1252
    std::string out, err;
    // The last argument is the list to write; those before it are the word lists to read.
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dct-write", one, two, dir / "legal.dct"}, out, err), 0) << err;
    EXPECT_EQ(out, "{\"read\":8,\"words\":5,\"blocks\":3}\n");
    qv::ScriptedUserInterface ui;
    qvtest::WriteFile(qv::JoinPath(qv::DataDirectory(), "legal.dct"), qvtest::ReadFile(dir / "legal.dct"));
    qv::SpellCheckDialog d;
    d.findList = DataDirOnly;
    ASSERT_TRUE(d.Open("legal", "Zoe", ui));
    // The UTF-8 pairs C3 A9 and C3 AB have become the single bytes E9 and EB, and the carriage
    // return after "café" is gone. The capital Z still sorts after "tort".
    EXPECT_EQ(d.items, (std::vector<std::string>{"caf\xE9", "plaintiff", "subpoena", "tort", "Zo\xEB"}));
    // An input that cannot be read must fail the run and leave no output file behind.
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"dct-write", dir / "missing.txt", dir / "x.dct"}, out, err), 1);
    EXPECT_FALSE(qv::FileExists(dir / "x.dct"));
}

// The lists the build makes from the system's word lists, when they were built.
TEST(ShippedSpellLists, MisspellingsShowTheRightWordsNearby) {
    struct Case {
        const char* list;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"medical", "acetaminophin", "acetaminophen"},
        {"master", "Accomodate", "accommodate"},
        {"legal", "subpena", "subpoena"},
    };
    int checked = 0;
    for (const auto& c : cases) {
        std::string path = qv::FindInstalledFile(std::string(c.list) + ".dct");
        // A list that was not built is passed over unless the environment demands it. ADD_FAILURE
        // does not end the test, so the remaining lists are still checked.
        if (path.empty()) {
            if (qvtest::ProvidedDependenciesRequired()) ADD_FAILURE() << c.list << ".dct was not built (CI=true)";
            continue;
        }
        ++checked;
        qv::ScriptedUserInterface ui;
        qv::SpellCheckDialog d;
        // Ignores the name asked for, so the dialog opens the very file found above.
        d.findList = [&](const std::string&) { return path; };
        ASSERT_TRUE(d.Open(c.list, c.typed, ui)) << c.list;
        // items holds the list's own spelling, so "Accomodate" is matched by lower-case
        // "accommodate"; the typed capital is applied by Choose.
        EXPECT_NE(std::find(d.items.begin(), d.items.end(), c.expected), d.items.end()) << c.list << ": " << c.typed;
    }
    QV_REQUIRE_PROVIDED(checked > 0, "a spell-check list (built from the system's word lists)");
}

// ---- Look-ups ----

TEST(Lookup, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* templ;
        bool opened;
    };
    // The run xyzxyzxyz marks where the looked-up text goes. The scheme is compared without regard
    // to case, and a template with a space in its address is refused even under https.
    const Case cases[] = {
        {"https://search.example/?q=xyzxyzxyz", true},
        {"HTTP://search.example/xyzxyzxyz", true},
        {"file:///etc/xyzxyzxyz", false},
        {"/usr/bin/xterm -e xyzxyzxyz", false},
        {"javascript:xyzxyzxyz", false},
        {"https://a b/xyzxyzxyz", false},
    };
    for (const auto& c : cases) {
        qv::EditSettings settings;
        settings.setGeneralLookup(c.templ);
        qv::ScriptedUserInterface ui;
        // The callback takes the place of the browser, so the count shows that a refused address
        // does not reach the opener and an accepted one reaches it once.
        int calls = 0;
        bool r = qv::RunLookup(settings, qv::LookupKind::General, "x", ui, [&](const std::string&) {
            ++calls;
            return true;
        });
        EXPECT_EQ(r, c.opened) << c.templ;
        EXPECT_EQ(calls, c.opened ? 1 : 0) << c.templ;
        if (!c.opened) {
            ASSERT_EQ(ui.shown.size(), 1u) << c.templ;
            EXPECT_EQ(ui.shown[0].text, qv::kLookupNotWeb);
        }
    }
}

// The desktop opener is started directly: a stand-in xdg-open on the PATH records the
// arguments it was given, and shell syntax in the text reaches it as plain characters.
TEST(Lookup, TheBrowserIsStartedWithoutAShell) {
    qvtest::TempDir dir;
    std::string bin = dir / "bin";
    ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
    std::string record = dir / "args";
    // The first line recorded is the argument count, which shows that the text was not split.
    // Writing to a .tmp name and renaming it means the wait below cannot find a half-written
    // record.
    qvtest::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record + ".tmp' && mv '" +
                                             record + ".tmp' '" + record + "'\n");
    ASSERT_EQ(::chmod((bin + "/xdg-open").c_str(), 0700), 0);
    const char* oldPath = std::getenv("PATH");
    // Copied before PATH is changed, since setenv may invalidate the pointer getenv returned; that
    // pointer is null when PATH is unset.
    std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (bin + ":" + saved).c_str(), 1);

    qv::EditSettings settings;
    settings.setDrugLookup("https://drug.example/find?name=xyzxyzxyz");
    qv::ScriptedUserInterface ui;
    // This file would appear if a shell ran the touch command placed in the text.
    std::string marker = dir / "pwned";
    bool started = qv::RunLookup(settings, qv::LookupKind::Drug, "a b;touch " + marker + " `id` $(id)", ui);
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(started);
    std::string args;
    // The opener runs as its own process and may finish after RunLookup returns, so wait up to 500
    // × 10 ms, or 5 seconds.
    for (int i = 0; i < 500 && !qv::FileExists(record); ++i) ::usleep(10000);
    args = qvtest::ReadFile(record);
    std::string encodedMarker;
    // Encodes slashes only, so the expected address is right as long as the temporary path has no
    // other character that needs escaping.
    for (char c : marker) encodedMarker += c == '/' ? std::string("%2F") : std::string(1, c);
    EXPECT_EQ(args,
              "1\nhttps://drug.example/find?name=a%20b%3Btouch%20" + encodedMarker + "%20%60id%60%20%24%28id%29\n");
    EXPECT_FALSE(qv::FileExists(marker));
}

// ---- Definitions ----

// A small database in the system's layout: licence lines, then sorted index lines; the
// data file's synsets at the byte offsets their first field gives.
void WriteWordNet(const std::string& dir, const std::vector<std::string>& lemmas) {
    std::string data = "  1 This software and database is being provided\n  2 to you, the LICENSEE\n";
    std::string index = "  1 This software and database is being provided\n  2 to you, the LICENSEE\n";
    std::vector<std::string> sortedLemmas = lemmas;
    // The look-up is a binary search, so the index lines must be in byte order.
    std::sort(sortedLemmas.begin(), sortedLemmas.end());
    for (const auto& lemma : sortedLemmas) {
        char offset[16];
        // Taken before the line is appended, so it is the byte where this synset starts. The two
        // licence lines take 49 + 25 bytes, which gives the first lemma 00000074. Changing the
        // data text before this point moves every offset.
        std::snprintf(offset, sizeof offset, "%08zu", data.size());
        std::string synonym = lemma + "_too";
        data += std::string(offset) + " 05 n 02 " + lemma + " 0 " + synonym +
                " 0 001 @ 00000000 n 0000 | the meaning of " + lemma + "; \"an example\"  \n";
        // The second 1 counts the pointer symbols that follow, here just "@". The reader needs
        // that count to find where the offset stands.
        index += lemma + " n 1 1 @ 1 0 " + offset + "  \n";
    }
    qvtest::WriteFile(dir + "/data.noun", data);
    qvtest::WriteFile(dir + "/index.noun", index);
}

TEST(WordNet, BinarySearchFindsEveryIndexLine) {
    qvtest::TempDir dir;
    std::vector<std::string> lemmas;
    // Stepping by three gives nine second letters, a to y, hence 234 lemmas with gaps between them
    // for the absent words to fall into.
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; b += 3) lemmas.push_back(std::string(1, a) + b + "ness");
    lemmas.push_back("law_of_nature");
    WriteWordNet(dir.path(), lemmas);
    qv::WordNet wn(dir.path());
    ASSERT_TRUE(wn.Available());
    for (const auto& lemma : lemmas) {
        auto senses = wn.Senses(lemma);
        ASSERT_EQ(senses.size(), 1u) << lemma;
        std::string shown = lemma;
        // Underscores turn into spaces in the synonyms, but the gloss is plain text and keeps
        // them. The two spaces that end the data line must be trimmed from it.
        std::replace(shown.begin(), shown.end(), '_', ' ');
        EXPECT_EQ(senses[0].synonyms, (std::vector<std::string>{shown, shown + " too"}));
        EXPECT_EQ(senses[0].gloss, "the meaning of " + lemma + "; \"an example\"");
        EXPECT_EQ(senses[0].partOfSpeech, "noun");
    }
    // The query is folded to lower case and its spaces matched to underscores, reaching
    // law_of_nature.
    EXPECT_EQ(wn.Senses("Law of Nature").size(), 1u);
    // Covers blank queries, gaps ("abness" falls between "aaness" and "adness"), a place past the
    // last line ("zzzz"), a bare prefix ("a") and a word found only in the licence lines ("This").
    for (const char* absent : {"", "  ", "abness", "zzzz", "a", "This", "mbnes"})
        EXPECT_TRUE(wn.Senses(absent).empty()) << absent;
    EXPECT_FALSE(qv::WordNet(dir / "none").Available());
}

TEST(WordNet, ParsesSynsetLines) {
    qv::WordSense s;
    // The "(a)" after a word is a marker, not part of the synonym, and must be removed.
    ASSERT_TRUE(qv::ParseWordNetSynset(
        "00055539 00 s 02 legal(a) 0 lawful 0 001 & 00055340 a 0000 | allowed by official rules  ", s));
    EXPECT_EQ(s.synonyms, (std::vector<std::string>{"legal", "lawful"}));
    EXPECT_EQ(s.gloss, "allowed by official rules");
    // The word count is hexadecimal: 0a promises ten words where the line holds one.
    EXPECT_FALSE(qv::ParseWordNetSynset("00055539 00 s 0a legal 0 | short", s));
    EXPECT_FALSE(qv::ParseWordNetSynset("garbage", s));
}

// Counts a damaged line cannot hold: a negative word count reads as a huge unsigned
// number whose double wraps around; huge pointer and synset counts in an index line
// wrap the position of the first offset. Each is refused, never read past the line.
TEST(WordNet, CountsTheLineCannotHoldAreRefused) {
    qv::WordSense s;
    // In 64 bits, twice 8000000000000000 hex wraps to 0 and twice ffffffffffffffff wraps to 2^64 -
    // 2, so a check on the doubled count alone could pass. The last case has no overflow: three
    // words need six fields and only four stand before the pointer count.
    for (const char* line :
         {"00000407 05 n -2 witness 0 witness_too 0 | meaning", "00000407 05 n 8000000000000000 witness 0 | meaning",
          "00000407 05 n ffffffffffffffff witness 0 witness_too 0 | meaning",
          "00000407 05 n 03 witness 0 witness_too 0 | meaning"})
        EXPECT_FALSE(qv::ParseWordNetSynset(line, s)) << line;

    qvtest::TempDir dir;
    // There are no licence lines here, so offset 00000000 is a real synset and the counts alone
    // can cause the refusals below.
    std::string data = "00000000 05 n 01 witness 0 000 | one who sees\n";
    qvtest::WriteFile(dir / "data.noun", data);
    for (const char* index : {"witness n 1 18446744073709551614 @ 1 0 00000000\n",
                              "witness n 18446744073709551615 1 @ 1 0 00000000\n", "witness n -1 1 @ 1 0 00000000\n"}) {
        qvtest::WriteFile(dir / "index.noun", index);
        EXPECT_TRUE(qv::WordNet(dir.path()).Senses("witness").empty()) << index;
    }
    // The same line with sound counts is found, which shows that the empty results above came from
    // the counts and not from the files.
    qvtest::WriteFile(dir / "index.noun", "witness n 1 1 @ 1 0 00000000\n");
    ASSERT_EQ(qv::WordNet(dir.path()).Senses("witness").size(), 1u);
}

TEST(WordNet, TheSystemDatabaseWhenInstalled) {
    qv::WordNet wn;
    QV_REQUIRE_PROVIDED(wn.Available(), "the WordNet database");
    auto senses = wn.Senses("Tort");
    ASSERT_FALSE(senses.empty());
    EXPECT_NE(senses[0].gloss.find("wrongdoing"), std::string::npos) << senses[0].gloss;
    // A word can have several senses, so it is enough that one of them lists "attorney".
    bool synonym = false;
    for (const auto& s : wn.Senses("lawyer"))
        synonym = synonym || std::find(s.synonyms.begin(), s.synonyms.end(), "attorney") != s.synonyms.end();
    EXPECT_TRUE(synonym);
}

}  // namespace
