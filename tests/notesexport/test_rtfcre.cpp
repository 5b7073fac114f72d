/*
 * Checks the export of steno notes as RTF/CRE from the smallest piece outwards: one stroke as
 * text, one record with its flags, the whole document as a string, then the file on disk. The file
 * tests compare what was written with the builder's own string, so the exact layout is pinned only
 * by the tests that spell it out. The date is passed in, which keeps the expected bytes fixed. A
 * scripted user interface supplies the answers and records the messages shown.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/ui.h"
#include "notesexport/rtfcre.h"
#include "strokes/notation.h"
#include "tests/notesexport/notes_fixture.h"
#include "tests/support/testsupport.h"

namespace {

using qvtest::Keys;
using qvtest::MakeNotes;

TEST(RtfCre, StrokeNotation) {
    struct Case {
        const char* keys;
        const char* text;
    };
    // The hyphen shows which bank a key belongs to and is left out when a vowel or the star
    // already parts the banks. With the number bar, keys become digits and # comes last: "#ST"
    // gives "12-#", while "#AO" gives "50#" because its vowel keys mark the place.
    const Case cases[] = {
        {"STKPW", "STKPW-"},
        {"AO", "AO"},
        {"*", "*"},
        {"#ST", "12-#"},
        {"#", "-#"},
        {"TPHRG", "TPHR-G"},
        {"SKWRAUPBT", "SKWRAUPBT"},
        {"#AO", "50#"},
        {"-RBGS", "-RBGS"},
        {"#TPH", "234-#"},
        {"EUFRPBLGTSDZ", "EUFRPBLGTSDZ"},
    };
    for (const auto& c : cases) {
        // Right-bank keys named with a leading "-" go after the vowels.
        std::string keys = c.keys;
        qv::StenoStroke s;
        if (keys[0] == '-') {
            s = Keys("");
            // Letters such as R and S stand on both banks, so the search starts at column 14 to
            // find the right-hand one. The position found is the column number, so each letter
            // must occur there.
            for (char k : keys.substr(1)) s.SetColumn(static_cast<int>(qv::kKeyTemplate.find(k, 14)));
        } else {
            s = Keys(keys);
        }
        EXPECT_EQ(qv::FormatRtfCreStroke(s), c.text) << c.keys;
    }
}

TEST(RtfCre, MarkKeyIsNeverWrittenAndMarkedRecordsCarryTheirMark) {
    qv::NoteRecord r{Keys("STKPW"), qv::kNoteMarked};
    // Column 0 is the mark key. The expected text has no letter for it; the "!," comes from the
    // record's flag.
    r.stroke.SetColumn(0);
    EXPECT_EQ(qv::RtfCreRecordText(r), "!,STKPW-");
}

TEST(RtfCre, WorkedExampleComesOutByteForByte) {
    qv::NoteFile n = MakeNotes({"STKPW", "A", "#ST"});
    std::string expected =
        "{\\rtf1\\pc\r\n{\\*\\cxrev100}\r\n{\\*\\cxnotes}\r\n{\\*\\cxsystem {\\i Quorvanta} Version 1.00}\r\n"
        "{\\info\r\n{\\creatim\\yr2026\\mo3\\da5}\r\n{\\cxnotfstrokes3}\r\n}\r\n{\\*\\cxs STKPW-\r\n/A/12-#}}";
    EXPECT_EQ(qv::BuildRtfCreNotes(n, {2026, 3, 5}), expected);
}

TEST(RtfCre, SeparatorsEveryTenStrokes) {
    std::vector<std::string> eleven(11, "S");
    eleven[4] = "STKPW";
    qv::NoteFile n = MakeNotes(eleven);
    n.records[4].flags = qv::kNoteMarked;
    n.records[7].flags = qv::kNoteDeleted;  // exported like all others
    std::string text = qv::BuildRtfCreNotes(n, {2026, 12, 15});
    auto start = text.find("{\\*\\cxs ");
    ASSERT_NE(start, std::string::npos);
    // A line break follows the strokes at index 0 and 10, and each later stroke starts with a
    // slash. Index 10 is the last stroke here, so its break and slash are still written and stand
    // just before the closing braces.
    EXPECT_EQ(text.substr(start), "{\\*\\cxs S-\r\n/S-/S-/S-/!,STKPW-/S-/S-/S-/S-/S-/S-\r\n/}}");
    EXPECT_NE(text.find("{\\cxnotfstrokes11}"), std::string::npos);
}

TEST(RtfCre, ExportWritesFileAndTellsTheUser) {
    qvtest::TempDir dir;
    qv::NoteFile n = MakeNotes({"STKPW", "A"}, "SMITH");
    n.directory = dir.path();
    qv::ScriptedUserInterface ui;
    std::string out = qv::RtfCreOutputPath(n);
    EXPECT_EQ(out, dir / "SMITH.RTF");
    ASSERT_TRUE(qv::ExportRtfCreNotes(n, out, {2026, 1, 2}, ui));
    // The date is part of the text, so both calls must get the same one.
    EXPECT_EQ(qvtest::ReadFile(out), qv::BuildRtfCreNotes(n, {2026, 1, 2}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "RTF Note - Quorvanta");
    EXPECT_EQ(ui.shown[0].text, "The RTF note file has been made.");
}

TEST(RtfCre, FailedExportWritesNothingAndKeepsTheEarlierFile) {
    qvtest::TempDir dir;
    qv::NoteFile n = MakeNotes({"STKPW"}, "SMITH");
    qv::ScriptedUserInterface ui;
    // The target's directory does not exist: nothing can be created.
    EXPECT_FALSE(qv::ExportRtfCreNotes(n, dir / "missing/SMITH.RTF", {2026, 1, 2}, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].icon, qv::Icon::Error);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    // A read-only directory: the earlier export stays whole.
    std::string earlier = dir.Write("ro/SMITH.RTF", "earlier export");
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool wrote = qv::ExportRtfCreNotes(n, earlier, {2026, 1, 2}, ui);
    // Write permission comes back before any check, so the directory can be cleaned up even when a
    // check fails.
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_FALSE(wrote);
        EXPECT_EQ(qvtest::ReadFile(earlier), "earlier export");
    }
}

// Gives only the permission bits, or 0 when the file cannot be examined, which cannot pass for the
// expected 0444.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(RtfCre, AReadOnlyExportIsReplacedOnlyWhenTheUserSaysYes) {
    qvtest::TempDir dir;
    qv::NoteFile n = MakeNotes({"STKPW", "A"}, "SMITH");
    n.directory = dir.path();
    const std::string earlier = dir.Write("SMITH.RTF", "earlier export");
    ASSERT_EQ(::chmod(earlier.c_str(), 0444), 0);
    {
        qv::ScriptedUserInterface ui;
        ui.answers = {qv::Answer::No};
        EXPECT_FALSE(qv::ExportRtfCreNotes(n, earlier, {2026, 1, 2}, ui));
        ASSERT_EQ(ui.shown.size(), 1u);  // the question, nothing after a No
        EXPECT_TRUE(ui.shown[0].question);
        EXPECT_EQ(ui.shown[0].buttons, qv::Buttons::YesNo);
        EXPECT_EQ(ui.shown[0].text, "The file " + earlier + " is read-only.\nDo you want to replace it?");
        EXPECT_EQ(qvtest::ReadFile(earlier), "earlier export");
    }
    {
        // A fresh interface drops the No and the question recorded above.
        qv::ScriptedUserInterface ui;
        ui.answers = {qv::Answer::Yes};
        EXPECT_TRUE(qv::ExportRtfCreNotes(n, earlier, {2026, 1, 2}, ui));
        EXPECT_EQ(qvtest::ReadFile(earlier), qv::BuildRtfCreNotes(n, {2026, 1, 2}));
        EXPECT_EQ(ModeOf(earlier), 0444u);  // still read-only
    }
}

TEST(RtfCre, OtherExportEntriesAreNotYetAvailable) {
    qv::ScriptedUserInterface ui;
    qv::ExportNotYetAvailable(ui);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - New Feature");
    EXPECT_EQ(ui.shown[0].text, "This option is not yet available.");
}

}  // namespace
