/*
 * Checks the handling of inline attribute codes in transcript lines and the parsing of index entry
 * files into bookmarks. In the attribute tests a line goes through ScanAttributes, which edits the
 * string in place and returns one set of bits per remaining character; EndAttributeLine then
 * decides what the shared AttributeState hands to the next line, so the two calls must alternate
 * in line order. In the entry tests E builds the fixed-column input, ParseAitFile turns it into
 * entries, and AitBookmarks replays them through a callback as page and line positions are
 * reported, after StartDocument.
 */
#include <gtest/gtest.h>

#include "transcript/aitfile.h"
#include "transcript/attributes.h"

namespace {

using qv::AttributeScanOptions;
using qv::AttributeState;

// Takes the characters as numbers because the curly quotes lie above 127; the cast puts the same
// byte into the string whether char is signed or not.
std::string S(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

TEST(Attributes, CodesToggleAndAreRemoved) {
    AttributeState st;
    std::string t = std::string("a") + qv::CODE_BOLD + "bc" + qv::CODE_BOLD + qv::CODE_UNDERLINE + "d" + '\x01' + "e";
    auto bits = qv::ScanAttributes(t, st, {}, true, false);
    EXPECT_EQ(t, "abcde");  // unknown codes vanish without effect
    ASSERT_EQ(bits.size(), 5u);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], qv::ATTR_BOLD);
    EXPECT_EQ(bits[2], qv::ATTR_BOLD);
    EXPECT_EQ(bits[3], qv::ATTR_UNDERLINE);
    EXPECT_EQ(bits[4], qv::ATTR_UNDERLINE);
    // The three runs are half-open ranges: [0,1) plain, [1,3) bold, [3,5) underlined. Positions
    // count the characters left after the codes are gone.
    auto runs = qv::SplitAttributeRuns(bits);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].begin, 1u);
    EXPECT_EQ(runs[1].end, 3u);
    EXPECT_EQ(runs[1].bits, qv::ATTR_BOLD);
}

TEST(Attributes, CarryOverSoftReturnOnlyAndLeadingBlanksOfAContinuation) {
    AttributeState st;
    std::string a = std::string("open ") + qv::CODE_BOLD + qv::CODE_UNDERLINE + "bold";
    qv::ScanAttributes(a, st, {}, true, false);
    qv::EndAttributeLine(st, true);  // soft return: carried
    std::string b = "  still";
    auto bits = qv::ScanAttributes(b, st, {}, true, true);
    // Positions 0 and 1 are the leading blanks, so only bold shows there; the carried underline
    // returns at position 2, the first character of the word.
    EXPECT_EQ(bits[0], qv::ATTR_BOLD);  // leading blanks lose underline and redaction
    EXPECT_EQ(bits[2], qv::ATTR_BOLD | qv::ATTR_UNDERLINE);
    qv::EndAttributeLine(st, false);  // hard return: cleared
    std::string c = "plain";
    EXPECT_FALSE(qv::HasAttributes(qv::ScanAttributes(c, st, {}, true, false)));
}

TEST(Attributes, WithoutCarryTheLineStartsCleanAndTheStateIsKept) {
    AttributeState st;
    st.carried = qv::ATTR_ITALIC;
    std::string h = std::string("x") + qv::CODE_BOLD + "y";
    // With carry off, the state is neither read nor written: the x has no italic although italic
    // is carried, and the bold opened here does not reach st.
    auto bits = qv::ScanAttributes(h, st, {}, false, false);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], qv::ATTR_BOLD);
    EXPECT_EQ(st.carried, qv::ATTR_ITALIC);
}

TEST(Attributes, RedactionMaskedUnlessPrinted) {
    AttributeState st;
    std::string t = std::string("at ") + qv::CODE_REDACT + "14 Alder" + qv::CODE_REDACT + "?";
    // The scan rewrites its argument, so the printing case needs its own copy with the codes still
    // in it.
    std::string u = t;
    auto bits = qv::ScanAttributes(t, st, {}, true, false);
    // Masking replaces all eight characters of the redacted span, its blank included, and clears
    // the redaction bits, so nothing is left for drawing to act on.
    qv::MaskRedacted(t, bits);
    EXPECT_EQ(t, "at ********?");
    EXPECT_FALSE(qv::HasAttributes(bits));
    AttributeScanOptions print;
    print.printRedacted = true;
    AttributeState st2;
    auto bits2 = qv::ScanAttributes(u, st2, print, true, false);
    EXPECT_EQ(u, "at 14 Alder?");
    EXPECT_FALSE(qv::HasAttributes(bits2));
}

TEST(Attributes, QuoteFormat) {
    AttributeScanOptions q;
    q.formatQuotes = true;
    AttributeState st;
    std::string t = "'word' \"said\" a -- b --- c";
    auto bits = qv::ScanAttributes(t, st, q, true, false);
    // The double hyphen becomes two blanks, so the length stays the same and the bits still line
    // up with the text. Only its first position, 16, carries the long dash bit. Three hyphens in a
    // row are left alone.
    EXPECT_EQ(t, S({145, 'w', 'o', 'r', 'd', 146, ' ', 147, 's', 'a', 'i', 'd', 148}) + " a    b --- c");
    EXPECT_EQ(bits[16], qv::ATTR_LONG_DASH);
    EXPECT_EQ(bits[17], 0);
    // An open double quote carries to the next line only over a soft return.
    std::string open = "\"one";
    qv::ScanAttributes(open, st, q, true, false);
    qv::EndAttributeLine(st, true);
    std::string close = "two\"";
    qv::ScanAttributes(close, st, q, true, true);
    // The cast is needed where char is signed: byte 148 would otherwise compare as a negative
    // number.
    EXPECT_EQ(static_cast<unsigned char>(close[3]), 148);
    std::string open2 = "\"x";
    qv::ScanAttributes(open2, st, q, true, false);
    // The hard return drops the open quote, so the next double quote is an opening one, 147, and
    // not a closing 148.
    qv::EndAttributeLine(st, false);
    std::string again = "\"y";
    qv::ScanAttributes(again, st, q, true, false);
    EXPECT_EQ(static_cast<unsigned char>(again[0]), 147);
}

// An entry line: code, page from character 3, line from character 9, text from 12.
std::string E(const char* code, int page, int line, const std::string& text) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%-2s %5d %2d ", code, page, line);
    return buf + text + "\r\n";
}

TEST(AitFile, EntriesAreTrimmedAndSqueezed) {
    // The fourth entry stops after its line number and ends in a bare line feed: it is still
    // counted as an entry but has no text, so it is not usable.
    qv::AitFile f = qv::ParseAitFile(E("IP", 3, 1, "INDEX   ") + E("IW", 12, 5, "   Smith     ") +
                                     E("PI", 1, 1, "Plaintiff") + "IE    12  7\n");
    ASSERT_EQ(f.entries.size(), 4u);
    EXPECT_EQ(f.entries[0].page, 3);
    EXPECT_EQ(f.entries[0].Text(), "INDEX");
    EXPECT_EQ(f.entries[1].line, "IW    12  5 Smith");
    EXPECT_EQ(f.entries[1].page, 12);
    EXPECT_EQ(f.entries[1].lineNumber, 5);
    EXPECT_TRUE(f.sectioned);
    EXPECT_FALSE(f.entries[3].Usable());
    // A last line without a line end is dropped, even though its columns are well formed.
    EXPECT_TRUE(qv::ParseAitFile("IW    12  5 no line end").empty());
}

// Stands in for the bookmark writer. The returned id is the 1-based position in made, which leaves
// 0 free to mean top level as a parent.
struct Recorder {
    std::vector<std::pair<int, std::string>> made;
    int Add(int parent, const std::string& t) {
        made.push_back({parent, t});
        return static_cast<int>(made.size());
    }
};

TEST(AitFile, IndexTreeNestsExaminationsUnderTheirWitness) {
    for (bool sectioned : {false, true}) {
        std::string text;
        if (sectioned) text += E("PI", 1, 1, "Witnesses");
        text += E("IW", 1, 2, "Smith") + E("IE", 1, 3, "Direct") + E("IE", 1, 4, "Cross") + E("IW", 1, 5, "Jones");
        qv::AitFile f = qv::ParseAitFile(text);
        Recorder r;
        qv::AitBookmarks b(f, [&](int p, const std::string& t) { return r.Add(p, t); });
        b.StartDocument();
        for (int line = 1; line <= 5; ++line) b.Line(1, line);
        std::vector<std::pair<int, std::string>> expect;
        std::string pad = sectioned ? "   " : "";
        if (sectioned) {
            expect = {{0, "Witnesses"}, {0, "Index"}};
        } else {
            expect = {{0, "Index"}};
        }
        // The root's id depends on how many bookmarks came before it: in the sectioned run
        // "Witnesses" takes 1, so "Index" is 2. Examinations get the same parent as their witness;
        // their level shows only in three more leading blanks, on top of the three that a
        // sectioned file adds.
        int root = sectioned ? 2 : 1;
        expect.push_back({root, pad + "Smith"});
        expect.push_back({root, pad + "   Direct"});
        expect.push_back({root, pad + "   Cross"});
        expect.push_back({root, pad + "Jones"});
        EXPECT_EQ(r.made, expect) << sectioned;
    }
}

TEST(AitFile, ExhibitJoinsItsDescriptionAndRootsComeFirstWhenEntriesPrecedeTheirPage) {
    qv::AitFile f = qv::ParseAitFile(E("IP", 5, 1, "INDEX") + E("EP", 6, 1, "EXHIBITS") + E("IW", 2, 3, "Smith") +
                                     E("EN", 2, 9, "12") + E("ED", 2, 9, "Photograph"));
    Recorder r;
    qv::AitBookmarks b(f, [&](int p, const std::string& t) { return r.Add(p, t); });
    b.StartDocument();
    // The witness and the exhibit stand on page 2, ahead of the IP and EP entries on pages 5 and
    // 6, so both roots must exist before the first line is reported.
    ASSERT_EQ(r.made.size(), 2u);
    EXPECT_EQ(r.made[0], (std::pair<int, std::string>{0, "Index"}));
    EXPECT_EQ(r.made[1], (std::pair<int, std::string>{0, "Exhibits"}));
    b.Line(2, 9);
    EXPECT_EQ(r.made.back(), (std::pair<int, std::string>{2, "12Photograph"}));
    b.Line(5, 1);  // the IP entry itself, with the root made: a top-level bookmark
    EXPECT_EQ(r.made.back(), (std::pair<int, std::string>{0, "INDEX"}));
}

}  // namespace
