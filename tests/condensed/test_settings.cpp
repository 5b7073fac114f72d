/*
 * Checks the settings record of the condensed printing program both as raw bytes and through its
 * accessors. One test sets fields and reads the bytes at fixed offsets. The others load a missing
 * or a saved file from a temporary directory, or set the former value directly, and check what the
 * record then reports. Each test builds its own records, so nothing passes from one to the next.
 */
#include <gtest/gtest.h>

#include "condensed/printsettings.h"
#include "tests/support/testsupport.h"

namespace {

TEST(TessalinSettings, FieldsSitAtTheirOffsets) {
    qv::TessalinSettings s;
    s.setHeaderText("HEAD");
    s.setWordIndex('O');
    s.setFooterText("FOOT");
    s.setBindAt('L');
    s.setPdfName("smith-condensed");
    s.setPagesPerSide(8);
    s.setPageOrder('T');
    s.setLegalPaper(1);
    s.setJobSuffix("-cond");
    s.setVerticalAdjust(-3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.bytes[15])), "HEAD");
    EXPECT_EQ(s.bytes[105], 'O');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.bytes[126])), "FOOT");
    EXPECT_EQ(s.bytes[338], 'L');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.bytes[697])), "smith-condensed");
    EXPECT_EQ(s.bytes[957], 8);
    EXPECT_EQ(s.bytes[973], 'T');
    EXPECT_EQ(s.bytes[1035], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.bytes[1018])), "-cond");
    // -3 is kept as a 16-bit two's complement number, low byte first: 0xFFFD puts FD at 335 and FF
    // at 336.
    EXPECT_EQ(s.bytes[335], 0xFD);
    EXPECT_EQ(s.bytes[336], 0xFF);
    EXPECT_EQ(qv::TessalinSettings::kSize, 1039u);
}

TEST(TessalinSettings, MissingFileGetsFormerLayoutFourAndNoNotes) {
    qvtest::TempDir dir;
    qv::TessalinSettings s;
    // Set beforehand so that the 0 below can come only from the failed load resetting the record.
    s.setWithNotes(1);
    EXPECT_FALSE(s.Load(dir / "tessalin.atf"));
    EXPECT_EQ(s.formerLayout(), 4);
    EXPECT_EQ(s.withNotes(), 0);
}

TEST(TessalinSettings, MissingFileOffersFourPagesFromTheLayoutValue) {
    qvtest::TempDir dir;
    qv::TessalinSettings s;
    EXPECT_FALSE(s.Load(dir / "tessalin.atf"));
    EXPECT_EQ(s.EffectivePagesPerSide(), 4);
    EXPECT_FALSE(s.FormerLayoutHasNotes());
}

TEST(TessalinSettings, ZeroFormerLayoutBecomesFourAndTheRestIsKept) {
    qvtest::TempDir dir;
    // The former layout is not set here, so the 4 read back below comes from Load.
    qv::TessalinSettings w;
    w.setWithNotes(1);
    w.setPagesPerSide(6);
    ASSERT_EQ(w.Save(dir / "tessalin.atf"), 1039);
    qv::TessalinSettings r;
    EXPECT_TRUE(r.Load(dir / "TESSALIN.ATF"));  // found without regard to case
    EXPECT_EQ(r.formerLayout(), 4);
    EXPECT_EQ(r.withNotes(), 1);
    EXPECT_EQ(r.pagesPerSide(), 6);
}

TEST(TessalinSettings, PagesPerSideFallsBackToTheFormerValue) {
    // A stored count wins: 8 with 'N' gives 8 and no notes. A stored 0 lets the former character
    // decide.
    struct Case {
        int stored;
        char former;
        int pages;
        bool notes;
    } cases[] = {{8, 'N', 8, false}, {0, '2', 2, false}, {0, '6', 6, false}, {0, 'N', 4, true}, {0, 0, 0, false}};
    // (the layout value at 339 is 0 here; a loaded file has it at least 4)
    for (const auto& c : cases) {
        qv::TessalinSettings s;
        s.setPagesPerSide(c.stored);
        s.setFormerPagesPerSide(c.former);
        EXPECT_EQ(s.EffectivePagesPerSide(), c.pages) << c.stored << " " << c.former;
        EXPECT_EQ(s.FormerLayoutHasNotes(), c.notes) << c.stored << " " << c.former;
    }
}

}  // namespace
