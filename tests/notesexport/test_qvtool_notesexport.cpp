#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/files.h"
#include "tests/notesexport/notes_fixture.h"
#include "tests/support/testsupport.h"

namespace {

// A note file on disk: the header with the reporter code, then 4-byte records.
std::string NoteFileBytes(const std::vector<std::string>& strokes, const std::string& code) {
    std::string bytes(128, '\0');
    bytes.replace(0, code.size(), code);
    for (const auto& k : strokes) {
        qv::StenoStroke s = qvtest::Keys(k);
        bytes.append(reinterpret_cast<const char*>(s.bytes), 3);
        bytes.push_back('\0');
    }
    return bytes;
}

TEST(QvtoolNotesExport, RtfCreWritesTheFileBesideTheNotes) {
    qvtest::TempDir dir;
    dir.Write("SMITH.NOT", NoteFileBytes({"STKPW", "A", "#ST"}, "RJ"));
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"rtfcre", dir / "SMITH.NOT", "--date", "2026-03-05"}, out, err), 0)
        << err;
    std::string rtf = qvtest::ReadFile(dir / "SMITH.RTF");
    EXPECT_EQ(rtf.substr(rtf.find("{\\creatim")), "{\\creatim\\yr2026\\mo3\\da5}\r\n{\\cxnotfstrokes3}\r\n}\r\n"
                                                   "{\\*\\cxs STKPW-\r\n/A/12-#}}");
    EXPECT_NE(err.find("The RTF note file has been made."), std::string::npos);
    // An independent RTF reader takes it without complaint, and the groups balance.
    std::string text, readerErr;
    EXPECT_EQ(qvtest::RunProgram("/usr/bin/unrtf", {"--text", dir / "SMITH.RTF"}, text, readerErr), 0);
    EXPECT_EQ(readerErr, "");
    int depth = 0, lowest = 0;
    for (char c : rtf) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        lowest = std::min(lowest, depth);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(lowest, 0);
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"rtfcre", dir / "SMITH.NOT", "--date", "2026-3", "--out",
                                                   dir / "x.rtf"},
                                 out, err),
              1);
    EXPECT_FALSE(qv::FileExists(dir / "x.rtf"));
}

TEST(QvtoolNotesExport, NotesPrintToPdfShowsColumnsOfStrokes) {
    qvtest::TempDir dir;
    std::vector<std::string> strokes;
    for (int i = 0; i < 120; ++i) strokes.push_back(i % 2 ? "STKPW" : "EU");
    dir.Write("SMITH.NOT", NoteFileBytes(strokes, "RJ"));
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool",
                                 {"notesprint", dir / "SMITH.NOT", "--pdf", "NOTES", "--columns", "2", "--header",
                                  "Delgado deposition"},
                                 out, err, "", dir.path()),
              0)
        << err;
    ASSERT_TRUE(qv::FileExists(dir / "NOTES.PDF"));
    // The options were stored as the confirmed dialog stores them.
    std::string atf = qvtest::ReadFile(dir / "STENO.ATF");
    ASSERT_EQ(atf.size(), 570u);
    EXPECT_EQ(atf.substr(336, 18), "Delgado deposition");
    std::string text;
    ASSERT_EQ(qvtest::RunProgram("/usr/bin/pdftotext", {"-layout", dir / "NOTES.PDF", "-"}, text, err), 0);
    EXPECT_NE(text.find("Delgado deposition"), std::string::npos);
    // Two columns side by side: a row shows two strokes.
    EXPECT_NE(text.find("STKPW"), std::string::npos);
    bool twoOnALine = false;
    for (const auto& line : qvtest::Lines(text)) {
        int count = 0;
        for (const char* token : {"EU", "STKPW"})
            for (size_t at = line.find(token); at != std::string::npos; at = line.find(token, at + 1)) ++count;
        if (count == 2) twoOnALine = true;
    }
    EXPECT_TRUE(twoOnALine) << text;
}

}  // namespace
