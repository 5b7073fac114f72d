/*
 * Runs qvtool as a separate process on small note files in a temporary folder and judges it by its
 * exit code, its messages on the error stream and the files it leaves. NoteFileBytes builds the
 * input. The outputs are read back with unrtf, pdftotext and qpdf, which must be installed under
 * /usr/bin. Exit code 0 is success, 1 a job that failed or was refused, and 2 a usage error.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/infofile.h"
#include "tests/notesexport/notes_fixture.h"
#include "tests/support/testsupport.h"

namespace {

// A note file on disk: the header with the reporter code, then 4-byte records.
std::string NoteFileBytes(const std::vector<std::string>& strokes, const std::string& code) {
    // The header is 128 bytes, zero after the code, and the code replaces as many bytes as it has,
    // so the length stays. Three strokes give 128 + 3 * 4 = 140 bytes.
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
    // Compares everything from the creation date to the end of the file, which works because
    // --date fixes the day. "STKPW" has keys of the left hand only and gets a hyphen, the vowel
    // "A" needs none, and in "#ST" the number bar turns S and T into 1 and 2.
    EXPECT_EQ(rtf.substr(rtf.find("{\\creatim")),
              "{\\creatim\\yr2026\\mo3\\da5}\r\n{\\cxnotfstrokes3}\r\n}\r\n"
              "{\\*\\cxs STKPW-\r\n/A/12-#}}");
    EXPECT_NE(err.find("The RTF note file has been made."), std::string::npos);
    // An independent RTF reader takes it without complaint, and the groups balance.
    std::string text, readerErr;
    EXPECT_EQ(qvtest::RunProgram("/usr/bin/unrtf", {"--text", dir / "SMITH.RTF"}, text, readerErr), 0);
    EXPECT_EQ(readerErr, "");
    // The end value alone would accept "}{", which also sums to 0; the lowest depth of -1 gives it
    // away.
    int depth = 0, lowest = 0;
    for (char c : rtf) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        lowest = std::min(lowest, depth);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(lowest, 0);
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool",
                                 {"rtfcre", dir / "SMITH.NOT", "--date", "2026-3", "--out", dir / "x.rtf"}, out, err),
              2);  // a malformed date is a usage error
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
    // The size is asserted first, so that the substr at offset 336 stays inside the file. The 18
    // is the length of "Delgado deposition".
    ASSERT_EQ(atf.size(), 570u);
    EXPECT_EQ(atf.substr(336, 18), "Delgado deposition");
    std::string text;
    ASSERT_EQ(qvtest::RunProgram("/usr/bin/pdftotext", {"-layout", dir / "NOTES.PDF", "-"}, text, err), 0);
    EXPECT_NE(text.find("Delgado deposition"), std::string::npos);
    // Two columns side by side: a row shows two strokes.
    EXPECT_NE(text.find("STKPW"), std::string::npos);
    // Even strokes are EU and odd ones STKPW, and neither text contains the other, so no stroke is
    // counted twice. With -layout the columns stay side by side, and a count of 2 means one stroke
    // from each.
    bool twoOnALine = false;
    for (const auto& line : qvtest::Lines(text)) {
        int count = 0;
        for (const char* token : {"EU", "STKPW"})
            for (size_t at = line.find(token); at != std::string::npos; at = line.find(token, at + 1)) ++count;
        if (count == 2) twoOnALine = true;
    }
    EXPECT_TRUE(twoOnALine) << text;
}

TEST(QvtoolNotesExport, NotesPrintThatCannotWriteItsPdfExitsOne) {
    qvtest::TempDir dir;
    dir.Write("SMITH.NOT", NoteFileBytes({"STKPW", "EU"}, "RJ"));
    std::string out, err;
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"notesprint", dir / "SMITH.NOT", "--pdf", "no-such-folder/NOTES"},
                                 out, err, "", dir.path()),
              1);
    EXPECT_NE(err.find("could not be written"), std::string::npos) << err;
    EXPECT_EQ(err.find("The note file has been converted to PDF."), std::string::npos) << err;
}

TEST(QvtoolNotesExport, ReadOnlyOutputsAreRefusedUnlessReplaceIsGiven) {
    struct Case {
        std::vector<std::string> args;
        std::string output;
    };
    for (const Case& c : {Case{{"rtfcre", "SMITH.NOT"}, "SMITH.RTF"},
                          Case{{"notesprint", "SMITH.NOT", "--pdf", "NOTES"}, "NOTES.PDF"}}) {
        SCOPED_TRACE(c.output);
        qvtest::TempDir dir;
        dir.Write("SMITH.NOT", NoteFileBytes({"STKPW", "EU"}, "RJ"));
        const std::string output = dir.Write(c.output, "kept by the reporter");
        // The mode takes the write permission from the owner too. The first run must leave the old
        // content as it was; the second, with --replace, must change it.
        ASSERT_EQ(::chmod(output.c_str(), 0444), 0);
        std::string out, err;
        EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", c.args, out, err, "", dir.path()), 1);
        EXPECT_NE(err.find(c.output + " is read-only and was not replaced"), std::string::npos) << err;
        EXPECT_EQ(qvtest::ReadFile(output), "kept by the reporter");
        std::vector<std::string> replacing = c.args;
        replacing.push_back("--replace");
        EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", replacing, out, err, "", dir.path()), 0) << err;
        EXPECT_NE(qvtest::ReadFile(output), "kept by the reporter");
        struct stat st {};
        ASSERT_EQ(::stat(output.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u);  // a replaced file keeps its mode
    }
}

// The uncompressed page contents of a PDF (qpdf's QDF form).
std::string PageContents(const std::string& pdf, const std::string& dir) {
    // The QDF form unpacks the streams, so colour operators can be found as plain text. The result
    // is the whole file, not one page. Each call overwrites qdf.pdf in the folder, which does no
    // harm because the content is returned as a copy.
    std::string out, err;
    EXPECT_EQ(qvtest::RunProgram("/usr/bin/qpdf", {"--qdf", "--object-streams=disable", pdf, dir + "/qdf.pdf"}, out,
                                 err),
              0)
        << err;
    return qvtest::ReadFile(dir + "/qdf.pdf");
}

TEST(QvtoolNotesExport, TheInformationFilesCorrectionModeReachesTheExports) {
    qvtest::TempDir dir;
    // Mode "1": a lone "*" deletes itself and the stroke before it; deleted records are
    // red in the notes PDF.
    dir.Write("SMITH.NOT", NoteFileBytes({"STKPW", "EU", "*", "PW"}, "RJ"));
    qv::InfoRecord info;
    // The record is filled with its starting values before the two fields are set, and its raw
    // bytes are the information file.
    qv::InitInfoRecord(info);
    info.setVersion("V8");
    info.setCorrectionMode('1');
    dir.Write("MODE1.INF", std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"notesprint", dir / "SMITH.NOT", "--pdf", "PLAIN"}, out, err, "",
                                 dir.path()),
              0)
        << err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool",
                                 {"notesprint", dir / "SMITH.NOT", "--pdf", "MODE1", "--inf", dir / "MODE1.INF"}, out,
                                 err, "", dir.path()),
              0)
        << err;
    // The PDF operator that sets the fill colour to pure red. The run without --inf is the
    // control: the same notes must show no red there. In mode "1" the "*" and the EU before it are
    // deleted, while STKPW and PW stay.
    const std::string red = "1 0 0 rg";
    EXPECT_EQ(PageContents(dir / "PLAIN.PDF", dir.path()).find(red), std::string::npos);
    EXPECT_NE(PageContents(dir / "MODE1.PDF", dir.path()).find(red), std::string::npos);

    // The other note exports take the option too, and refuse a file that cannot be loaded.
    EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {"rtfcre", dir / "SMITH.NOT", "--inf", dir / "MODE1.INF"}, out, err),
              0)
        << err;
    // NONE.INF is never written, so each command must stop with exit code 1 and name the reason.
    for (const char* command : {"rtfcre", "notesprint", "breaks"}) {
        EXPECT_EQ(qvtest::RunProgram("qvtool/qvtool", {command, dir / "SMITH.NOT", "--inf", dir / "NONE.INF"}, out, err,
                                     "", dir.path()),
                  1)
            << command;
        EXPECT_NE(err.find("cannot load information file"), std::string::npos) << command << err;
    }
}

}  // namespace
