/*
 * Checks how the fixed-layout information record is filled with defaults, read from a reporter's
 * file, upgraded and looked up by reporter code. Most tests start from InitInfoRecord, change
 * bytes at known offsets, write the image to a temporary folder and load it into a second record.
 * Messages go to a scripted user interface, so a test can tell a refused version from a missing
 * file, which shows nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "common/infofile.h"
#include "common/ui.h"
#include "tests/support/testsupport.h"

namespace {

// A size below kSize gives a cut-off file; a larger one would read past the record.
std::string Image(const qv::InfoRecord& r, size_t size = qv::InfoRecord::kSize) {
    return std::string(reinterpret_cast<const char*>(r.bytes.data()), size);
}

TEST(InfoFile, DefaultsAsListed) {
    qv::InfoRecord r;
    qv::InitInfoRecord(r);
    EXPECT_EQ(r.textWidth(), 60);
    EXPECT_EQ(r.linesPerPage(), 25);
    EXPECT_EQ(r.pageNumberHeaderColumn(), 60);
    EXPECT_EQ(r.footerLeftColumn(), 8);
    EXPECT_EQ(r.headerTopLines(), 3);
    EXPECT_EQ(r.version(), "V7");
    EXPECT_EQ(r.sectionFlags(qv::InfoRecord::kTitleFlags), "NNNYY");
    EXPECT_EQ(r.sectionFlags(qv::InfoRecord::kExhibitFlags), "YYNYY");
    EXPECT_EQ(r.indexColumns(), 5);
    EXPECT_EQ(r.font(0).face, "Courier New");
    EXPECT_EQ(r.font(6).style, "Bold");
    EXPECT_EQ(r.font(8).points, 7);
    EXPECT_EQ(r.font(8).height, -9);
    EXPECT_EQ(r.font(10).face, "Arial");
    EXPECT_EQ(r.Ch(275), 'W');
    EXPECT_EQ(r.I16(965), 2);
}

TEST(InfoFile, VersionsAreCheckedAndV7Upgraded) {
    struct Case {
        const char* version;
        bool loads;
        const char* message;
        bool upgraded;
    };
    const Case cases[] = {
        {"V2", false, "Old version of Information File", false},
        {"V3", false, "Old version of your information file (RJ).\nYou must open your information file and then Exit.",
         false},
        {"V6", false, "Old version of your information file (RJ).\nYou must open your information file and then Exit.",
         false},
        {"V7", true, nullptr, true},
        {"V8", true, nullptr, false},
    };
    for (const auto& c : cases) {
        qvtest::TempDir dir;
        qv::InfoRecord r;
        qv::InitInfoRecord(r);
        // Replaces the "V7" that InitInfoRecord put at offsets 382 and 383.
        r.bytes[382] = static_cast<uint8_t>(c.version[0]);
        r.bytes[383] = static_cast<uint8_t>(c.version[1]);
        // Fills the old places with values the upgrade must carry over: 96 bytes counting from 1,
        // a colour and a column count. The V8 case has the same bytes there but must not copy
        // them.
        for (int i = 0; i < 96; ++i) r.bytes[1472 + i] = static_cast<uint8_t>(i + 1);
        r.SetI32(1264, 0x00112233);
        r.SetI16(1268, 7);
        dir.Write("RJ.INF", Image(r));
        qv::ScriptedUserInterface ui;
        qv::InfoRecord loaded;
        EXPECT_EQ(qv::OpenInfoFile(dir.path() + "/", "RJ", loaded, ui), c.loads) << c.version;
        // A refused version shows exactly one message, and the loaded record is not looked at
        // further.
        if (c.message) {
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.shown[0].caption, "Quorvanta - OPNINF Error");
            EXPECT_EQ(ui.shown[0].text, c.message);
            continue;
        }
        EXPECT_TRUE(ui.shown.empty());
        // Looks at both ends of the copied block, 1 at offset 2432 and 96 at 2527, so a copy that
        // is shifted or too short fails.
        EXPECT_EQ(loaded.bytes[2432] == 1 && loaded.bytes[2432 + 95] == 96, c.upgraded) << c.version;
        EXPECT_EQ(loaded.fpIndexWordColour() == 0x00112233u, c.upgraded) << c.version;
        EXPECT_EQ(loaded.fpIndexColumns() == 7, c.upgraded) << c.version;
        if (c.upgraded) {
            EXPECT_EQ(loaded.timeStampRightGap(), 2);
            for (int o = 3826; o <= 3835; ++o) EXPECT_EQ(loaded.Ch(o), 'N');
        }
    }
}

TEST(InfoFile, LinesFromTwoAndLengthPrefixedTexts) {
    qvtest::TempDir dir;
    qv::InfoRecord r;
    qv::InitInfoRecord(r);
    r.setNumberFromLine2('Y');
    // The first byte is the length. Loading removes it and leaves the text itself at offset 178.
    const char f178[6] = {2, '1', '2', ' ', ' ', ' '};
    std::memcpy(&r.bytes[178], f178, 6);
    r.bytes[145] = 9;  // above 6: treated as empty
    r.bytes[146] = 'x';
    r.bytes[291] = 3;
    r.bytes[292] = ' ';  // a blank first character empties it
    r.bytes[319] = 4;
    std::memcpy(&r.bytes[320], "ABCDEFGH", 8);
    dir.Write("RJ.INF", Image(r));
    qv::ScriptedUserInterface ui;
    qv::InfoRecord loaded;
    ASSERT_TRUE(qv::OpenInfoFile(dir.path() + "/", "RJ", loaded, ui));
    EXPECT_EQ(loaded.linesPerPage(), 26);
    EXPECT_EQ(loaded.Text(178, 6), "12");
    // Emptying a text clears only its first byte; the 'x' behind it stays.
    EXPECT_EQ(loaded.bytes[145], 0);
    EXPECT_EQ(loaded.bytes[146], 'x');
    EXPECT_EQ(loaded.bytes[291], 0);
    // The length of 4 cuts off the "EFGH" that follows it in the file.
    EXPECT_EQ(loaded.Text(319, 15), "ABCD");
}

TEST(InfoFile, ShortFileKeepsDefaultsAndMissingFileIsQuiet) {
    qvtest::TempDir dir;
    qv::InfoRecord r;
    qv::InitInfoRecord(r);
    r.setTextWidth(55);
    // The first 200 bytes include the text width but not the font, which must therefore keep its
    // default. The lower-case name also has to be found for the code "RJ".
    dir.Write("rj.inf", Image(r, 200));
    qv::ScriptedUserInterface ui;
    qv::InfoRecord loaded;
    ASSERT_TRUE(qv::OpenInfoFile(dir.path() + "/", "RJ", loaded, ui));
    EXPECT_EQ(loaded.textWidth(), 55);
    EXPECT_EQ(loaded.font(0).face, "Courier New");
    EXPECT_FALSE(qv::OpenInfoFile(dir.path() + "/", "NOBODY", loaded, ui));
    EXPECT_TRUE(ui.shown.empty());
}

TEST(InfoFile, ReporterLookupTriesJobDirectoryFirst) {
    qvtest::TempDir dir;
    qv::InfoRecord r;
    qv::InitInfoRecord(r);
    r.setTextWidth(52);
    dir.Write("job/RJ.INF", Image(r));
    qv::ScriptedUserInterface ui;
    qv::InfoRecord loaded;
    // SMITH.WRK is never created: only the folder part of the job's path is needed for the lookup.
    EXPECT_TRUE(qv::LoadReporterInfo(dir / "job/SMITH.WRK", "RJ", loaded, ui));
    EXPECT_EQ(loaded.textWidth(), 52);
    EXPECT_FALSE(qv::LoadReporterInfo(dir / "job/SMITH.WRK", "OTHER", loaded, ui));
}

TEST(InfoFile, AReporterCodeMustBeAFileName) {
    for (const char* good : {"RJONES", "rj.ones", "R J", "RJ-01"})
        EXPECT_TRUE(qv::IsReporterCodeFileName(good)) << good;
    for (const std::string& bad :
         {std::string(), std::string("../other/X"), std::string("/some/where/X"), std::string("a/b"),
          std::string("..\\X"), std::string(".."), std::string("RJ\x01"), std::string("RJ\x7F"), std::string("RJ\tX")})
        EXPECT_FALSE(qv::IsReporterCodeFileName(bad)) << bad;
    // The lookup refuses such a code even when the file it would name exists.
    qvtest::TempDir dir;
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    // Makes the version "V8", which loads without an upgrade.
    info.bytes[383] = '8';
    dir.Write("RJONES.INF", std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));
    // With the job folder in place, "job/../RJONES.INF" names the file just written, so the
    // refusal below comes from the code itself and not from a missing file.
    std::filesystem::create_directories(dir / "job");
    qv::ScriptedUserInterface ui;
    qv::InfoRecord loaded;
    EXPECT_TRUE(qv::LoadReporterInfo(dir / "SMITH.WRK", "RJONES", loaded, ui));
    EXPECT_FALSE(qv::LoadReporterInfo(dir / "job/SMITH.WRK", "../RJONES", loaded, ui));
}

// The stand-in record holds its texts as a loaded file holds them (NUL-terminated),
// so the pitch and half-line texts read "12" and "8" and not their length bytes.
TEST(InfoFile, StandInRecordWithoutAFile) {
    qv::InfoRecord info;
    // Starts from a non-zero pattern, so any byte the function fails to set would show in the
    // checks for zero below.
    info.bytes.fill(0xAA);
    qv::DefaultInfoWithoutFile(info);
    EXPECT_EQ(info.linesPerPage(), 28);
    EXPECT_EQ(info.headerTopLines(), 2);
    EXPECT_EQ(info.pitchText(), "12");
    EXPECT_EQ(info.halfLineText(), "8");
    EXPECT_EQ(info.bytes[178], '1') << "no length byte in front";
    EXPECT_EQ(info.bytes[180], 0);
    // Only the first three flags are compared.
    EXPECT_EQ(info.sectionFlags(qv::InfoRecord::kBodyFlags).substr(0, 3), "YNN");
    EXPECT_EQ(info.pageNumberFooterLine(), 2);
    EXPECT_EQ(info.pageNumberFooterColumn(), 41);
    EXPECT_EQ(info.textWidth(), 0) << "the rest is zeroed";
    EXPECT_EQ(info.bytes[qv::InfoRecord::kSize - 1], 0);
}

}  // namespace
