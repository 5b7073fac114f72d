#include <gtest/gtest.h>

#include "common/bytes.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"
#include "viewer/stenoentry.h"

using notestest::St;
using qv::EntryKey;
using qv::StenoStroke;

namespace {

// Types `typed` into a fresh model ("/" = Enter) and returns the outline.
qv::StenoOutline TypeOutline(const std::string& typed, const qv::PhoneticTable& table = qv::PhoneticTable()) {
    qv::StenoOutline o;
    qv::StenoEntryModel m(o, table);
    for (char c : typed) {
        if (c == '/')
            m.Press(EntryKey::Enter);
        else
            m.Type(c);
    }
    return o;
}

struct TypingCase {
    const char* typed;
    std::vector<StenoStroke> strokes;
};

TEST(StenoEntry, TypingPlacesKeysInStenoOrder) {
    const TypingCase cases[] = {
        {"1", {St("#S")}},       // number mode, "1" at column 2
        {"1S", {St("#S-S")}},    // then S is the right-hand S
        {"S1", {St("#S")}},      // S then 1: one key shown as 1
        {"TS", {St("T-S")}},     // right S after left T
        {"-T", {St("-T")}},      // hyphen reaches the right-hand T
        {"F", {St("TP")}},       // shortcut TP
        {"J", {St("SKWR")}},     // shortcut SKWR
        {"AJ", {St("A-PBLG")}},  // after a vowel: right-hand J
        {"kat", {St("KA-T")}},   // lower case is upper-cased
        {"CAT", {St("KRA-T")}},  // C is KR
        {"I", {St("EU")}},       // right-hand shortcut before any key
        {"X", {St("KP")}},       // left-hand shortcut
        {"AX", {St("A-BGS")}},   // right-hand shortcut; X itself has no key
        {"TT", {St("T-T")}},     // a second T goes to the right hand
        {"ST*", {St("ST*")}},   {"TS/A", {St("T-S"), St("A")}},
        {"SA1", {St("#SA")}},  // no column for 1 after A: only the number bar comes down
        {"#S", {St("#S")}},     {"Q", {St("KW")}},
        {"z-", {St("-Z")}},     {"?", {}},  // not a key: nothing happens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qv::StenoOutline o = TypeOutline(c.typed);
        ASSERT_EQ(o.count, static_cast<int>(c.strokes.size()));
        for (size_t i = 0; i < c.strokes.size(); ++i) EXPECT_EQ(o.strokes[i].Hex(), c.strokes[i].Hex()) << i;
    }
}

TEST(StenoEntry, NumberModeRewritesTheRowText) {
    qv::StenoOutline o;
    qv::PhoneticTable table;
    qv::StenoEntryModel m(o, table);
    m.Type('S');
    m.Type('T');
    EXPECT_EQ(m.rowText(), "  ST                    ");
    EXPECT_FALSE(m.numberMode());
    m.Type('5');  // A with the number bar
    EXPECT_TRUE(m.numberMode());
    EXPECT_EQ(m.rowText(), " #12     5              ");
    EXPECT_EQ(o.strokes[0], St("#STA"));
    EXPECT_EQ(m.caret(), 9);
    EXPECT_EQ(m.currentTemplate(), qv::kNumberTemplate);
}

TEST(StenoEntry, EnterAcceptsOnAnEmptyNewRowAndEscapeCancels) {
    qv::StenoOutline o;
    qv::PhoneticTable table;
    int accepted = 0;
    qv::StenoEntryModel m(o, table);
    m.onAccept = [&] { ++accepted; };
    m.Press(EntryKey::Enter);  // empty outline: accept (the parent then complains)
    EXPECT_EQ(accepted, 1);
    m.Type('T');
    m.Press(EntryKey::Enter);  // moves to a new row
    EXPECT_EQ(m.row(), 1);
    EXPECT_EQ(accepted, 1);
    m.Press(EntryKey::Enter);
    EXPECT_EQ(accepted, 2);
    EXPECT_EQ(o.count, 1);

    int cancelled = 0;
    m.onCancel = [&] { ++cancelled; };
    m.Press(EntryKey::Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(o.count, 0);
}

TEST(StenoEntry, BackspaceWalksBackAndDropsAnEmptiedLastStroke) {
    qv::StenoOutline o;
    qv::PhoneticTable table;
    qv::StenoEntryModel m(o, table);
    for (char c : std::string("TS")) m.Type(c);
    m.Press(EntryKey::Enter);
    m.Type('A');
    ASSERT_EQ(o.count, 2);
    m.Press(EntryKey::Backspace);  // removes A: row 1 empty and last -> count 1
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(m.caret(), 0);
    m.Press(EntryKey::Backspace);  // caret below 2: up to row 0
    EXPECT_EQ(m.row(), 0);
    EXPECT_EQ(m.caret(), 21);
    EXPECT_EQ(m.rowText(), "   T                 S  ");
    m.Press(EntryKey::Backspace);
    EXPECT_EQ(o.strokes[0], St("T"));
    EXPECT_EQ(m.caret(), 3);
    m.Press(EntryKey::Backspace);
    EXPECT_TRUE(o.strokes[0].IsEmpty());
    EXPECT_EQ(o.count, 0);
    EXPECT_EQ(m.caret(), 0);
}

TEST(StenoEntry, BackspaceToTheNumberBarKeepsIt) {
    qv::StenoOutline o;
    qv::PhoneticTable table;
    qv::StenoEntryModel m(o, table);
    m.Type('1');
    m.Press(EntryKey::Backspace);
    EXPECT_EQ(m.caret(), 1);  // "#" still stands in column 1
    EXPECT_EQ(o.strokes[0], St("#"));
    EXPECT_TRUE(m.numberMode());
}

TEST(StenoEntry, UpDownRightInsertDelete) {
    qv::StenoOutline o;
    qv::PhoneticTable table;
    int accepted = 0;
    qv::StenoEntryModel m(o, table);
    m.onAccept = [&] { ++accepted; };
    for (char c : std::string("TS/A/K")) c == '/' ? m.Press(EntryKey::Enter) : m.Type(c);
    ASSERT_EQ(o.count, 3);
    m.Press(EntryKey::Up);
    m.Press(EntryKey::Up);
    EXPECT_EQ(m.row(), 0);
    EXPECT_EQ(m.caret(), 21);
    m.Press(EntryKey::Down);
    EXPECT_EQ(m.row(), 1);
    EXPECT_EQ(m.rowText(), "         A              ");

    // Insert before A: an empty stroke slot, then typed keys fill it.
    m.Press(EntryKey::Insert);
    EXPECT_EQ(o.count, 4);
    EXPECT_EQ(m.caret(), 1);
    m.Type('W');
    EXPECT_EQ(o.strokes[0], St("T-S"));
    EXPECT_EQ(o.strokes[1], St("W"));
    EXPECT_EQ(o.strokes[2], St("A"));
    EXPECT_EQ(o.strokes[3], St("K"));

    // Delete with the caret past column 1 clears the stroke; at column 0/1 removes it.
    m.Press(EntryKey::Delete);
    EXPECT_TRUE(o.strokes[1].IsEmpty());
    EXPECT_EQ(o.count, 4);
    m.Press(EntryKey::Delete);  // caret is 0 now
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(o.strokes[1], St("A"));
    EXPECT_EQ(m.rowText(), "         A              ");
    m.Press(EntryKey::Delete, true);  // Ctrl: remove whatever the caret
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(o.strokes[1], St("K"));

    // Right moves down over strokes and accepts past the end.
    m.Press(EntryKey::Right);
    EXPECT_EQ(m.row(), 2);
    EXPECT_EQ(accepted, 0);
    m.Press(EntryKey::Right);
    EXPECT_EQ(accepted, 1);
}

TEST(StenoEntry, NoNinthStroke) {
    qv::StenoOutline o;
    qv::PhoneticTable table;
    qv::StenoEntryModel m(o, table);
    for (int i = 0; i < 8; ++i) {
        m.Type('A');
        m.Press(EntryKey::Enter);
    }
    EXPECT_EQ(o.count, 8);
    EXPECT_EQ(m.row(), 7);  // Enter on the eighth stroke stays there
    m.Press(EntryKey::Down);
    EXPECT_EQ(m.row(), 7);
    m.Press(EntryKey::Up);
    m.Press(EntryKey::Insert);
    EXPECT_EQ(o.count, 8);
    EXPECT_EQ(o.strokes[6], St("A"));
    // A fresh model on a full outline starts over on the eighth slot.
    qv::StenoEntryModel again(o, table);
    EXPECT_EQ(again.row(), 7);
    again.Type('O');
    EXPECT_EQ(o.count, 8);
    EXPECT_EQ(o.strokes[7], St("O"));
}

std::string V2Image(const std::vector<std::pair<std::string, std::string>>& left,
                    const std::vector<std::pair<std::string, std::string>>& right) {
    std::string img(qv::PhoneticTable::kImageSize, '\0');
    img[0] = 'V';
    img[1] = '2';
    auto put = [&](size_t base, size_t i, const std::pair<std::string, std::string>& e) {
        auto* p = reinterpret_cast<uint8_t*>(img.data()) + base + i * qv::PhoneticTable::kEntrySize;
        qv::PutText(p, 23, e.first);
        qv::PutText(p + 23, 23, e.second);
    };
    for (size_t i = 0; i < left.size(); ++i) put(qv::PhoneticTable::kLeftOffset, i, left[i]);
    for (size_t i = 0; i < right.size(); ++i) put(qv::PhoneticTable::kRightOffset, i, right[i]);
    return img;
}

TEST(PhoneticTable, DefaultsWhenTheFileIsMissing) {
    qvtest::TempDir dir;
    auto t = qv::PhoneticTable::Load(dir / "phonetic.dat");
    ASSERT_EQ(t.Left().size(), 15u);
    ASSERT_EQ(t.Right().size(), 6u);
    EXPECT_EQ(t.Left()[0].keys, "SKWR");
    EXPECT_EQ(t.Left()[14].letters, "X");
    EXPECT_EQ(t.Right()[1].keys, "PBLG");
    EXPECT_EQ(t.Image().size(), qv::PhoneticTable::kImageSize);
}

TEST(PhoneticTable, ReadsTheV2LayoutUpToTheFirstEmptyEntry) {
    qvtest::TempDir dir;
    std::string img = V2Image({{"STK", "Z"}, {"", "Q"}, {"KW", "Y"}}, {{"GS", "Y"}});
    // A shorter file counts as zero-padded.
    dir.Write("phonetic.dat", img.substr(0, 2 + 3 * 46));
    auto t = qv::PhoneticTable::Load(dir / "phonetic.dat");
    ASSERT_EQ(t.Left().size(), 1u);
    EXPECT_EQ(t.Left()[0].keys, "STK");
    EXPECT_TRUE(t.Right().empty());

    dir.Write("full.dat", img);
    auto full = qv::PhoneticTable::Load(dir / "full.dat");
    ASSERT_EQ(full.Right().size(), 1u);
    EXPECT_EQ(TypeOutline("Z", full).strokes[0], St("STK"));
    EXPECT_EQ(TypeOutline("AY", full).strokes[0], St("A-GS"));
    // Without the defaults, F has no shortcut and no key of its own on the left.
    EXPECT_EQ(TypeOutline("F", full).strokes[0], St("-F"));
}

TEST(PhoneticTable, ConvertsTheOlderLayout) {
    std::string old(2 * 30 * 12, '\0');
    auto put = [&](size_t index, const std::string& keys, const std::string& letters) {
        char* p = old.data() + index * 12;
        p[0] = static_cast<char>(keys.size());
        std::memcpy(p + 1, keys.data(), std::min<size_t>(keys.size(), 7));
        p[8] = static_cast<char>(letters.size());
        std::memcpy(p + 9, letters.data(), std::min<size_t>(letters.size(), 3));
    };
    put(0, "TP", "Q");
    put(1, "SKWR", "J");
    put(30, "EU", "Y");
    auto t = qv::PhoneticTable::FromFileBytes(old);
    ASSERT_EQ(t.Left().size(), 2u);
    EXPECT_EQ(t.Left()[0].keys, "TP");
    EXPECT_EQ(t.Left()[0].letters, "Q");
    EXPECT_EQ(t.Left()[1].keys, "SKWR");
    ASSERT_EQ(t.Right().size(), 1u);
    EXPECT_EQ(t.Right()[0].letters, "Y");
    EXPECT_EQ(t.Image()[0], 'V');
    EXPECT_EQ(t.Image()[1], '2');
    EXPECT_EQ(qv::GetText(t.Image().data() + qv::PhoneticTable::kRightOffset, 23), "EU");
    EXPECT_EQ(TypeOutline("Q", t).strokes[0], St("TP"));
}

}  // namespace
