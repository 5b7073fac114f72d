// Write Marked, Add Attorneys, Print and PDF as the viewer runs them, with scripted
// dialogs over a job the test makes.
#include <gtest/gtest.h>

#include "common/files.h"
#include "dictionaries/dictionary.h"
#include "viewerfixture.h"

namespace {

using namespace qv::viewer;
using viewertest::ViewerFixture;

// Works out the number of records from the file size: what is left after the header, divided by
// the record size. A negative size gives -1, which keeps it apart from the 0 of a file that is
// just a header. The sizes are cast to signed so that the subtraction is not done in unsigned
// numbers.
int64_t NoteRecords(const std::string& path) {
    int64_t size = qv::FileSize(path);
    return size < 0 ? -1
                    : (size - static_cast<int64_t>(qv::kNoteHeaderSize)) / static_cast<int64_t>(qv::kNoteRecordSize);
}

// Marks records 0 to 3 of a ten-stroke job.
void OpenAndMarkFour(ViewerFixture& f) {
    f.WritePersonal();
    f.WriteLongNotes(10);
    ASSERT_TRUE(f.Open());
    // F3 sets the begin mark at record 0 before the caret moves, and F4 ends the range at record
    // 3. Both ends belong to the range, so 3 - 0 + 1 = 4 records are marked.
    f.Key(qv::viewer::Key::F3);
    for (int i = 0; i < 3; ++i) f.Key(qv::viewer::Key::Down);
    ASSERT_EQ(f.v().caret(), 3);
    f.Key(qv::viewer::Key::F4);
    ASSERT_EQ(f.v().notes().markBegin, 0);
    ASSERT_EQ(f.v().notes().markEnd, 3);
}

TEST(WriteMarked, EachDuplicateChoice) {
    ViewerFixture f;
    OpenAndMarkFour(f);
    const std::string part = f.dir / "PART.not";
    f.ui.fileChoices.push_back(part);
    f.Key(qv::viewer::Key::F5);
    EXPECT_EQ(NoteRecords(part), 4);
    // PART.not did not exist yet, so there was no duplicate to ask about. The empty check keeps
    // back() off an empty list.
    EXPECT_TRUE(f.dialogs.shown.empty() || f.dialogs.shown.back() != "DUPNOTEFILE");

    struct Case {
        qv::DuplicateNoteChoice choice;
        int64_t records;  // of PART.not afterwards
    };
    // The cases share PART.not and depend on their order: Append takes its 4 records to 8, Replace
    // brings them back to 4, and Cancel leaves those 4 as they are.
    const Case cases[] = {
        {qv::DuplicateNoteChoice::Append, 8},
        {qv::DuplicateNoteChoice::Replace, 4},
        {qv::DuplicateNoteChoice::Cancel, 4},
    };
    for (const auto& c : cases) {
        f.ui.fileChoices.push_back(part);
        f.dialogs.duplicateChoices.push_back(c.choice);
        f.v().Run(kCmdWriteMarked);
        EXPECT_EQ(f.dialogs.shown.back(), "DUPNOTEFILE");
        EXPECT_EQ(NoteRecords(part), c.records) << static_cast<int>(c.choice);
    }
    // New Name asks for the name again.
    f.ui.fileChoices.push_back(part);
    // This name answers the second question, the one New Name brings up; PART.not must keep its 4
    // records.
    f.ui.fileChoices.push_back(f.dir / "OTHER.not");
    f.dialogs.duplicateChoices.push_back(qv::DuplicateNoteChoice::NewName);
    f.v().Run(kCmdWriteMarked);
    EXPECT_EQ(NoteRecords(part), 4);
    EXPECT_EQ(NoteRecords(f.dir / "OTHER.not"), 4);
    // The marked strokes are those written.
    std::string written = qvtest::ReadFile(f.dir / "OTHER.not");
    std::string source = qvtest::ReadFile(f.dir / "JOB.NOT");
    // The marks start at record 0, so the source range begins right after the header. The headers
    // themselves are left out of the comparison.
    EXPECT_EQ(written.substr(qv::kNoteHeaderSize), source.substr(qv::kNoteHeaderSize, 4 * qv::kNoteRecordSize));
}

TEST(WriteMarked, ABadNameIsRefusedAndAskedAgain) {
    ViewerFixture f;
    OpenAndMarkFour(f);
    const std::string tooLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26 characters, 24 allowed
    f.ui.fileChoices.push_back(f.dir / (tooLong + ".not"));
    // The names are handed out in queue order: the long one is refused, and this one is taken
    // within the same run of the command.
    f.ui.fileChoices.push_back(f.dir / "GOOD.not");
    f.v().Run(kCmdWriteMarked);
    EXPECT_TRUE(f.ui.Saw("The file name has too many characters.  The\nmaximum number of characters is 24."));
    EXPECT_EQ(NoteRecords(f.dir / "GOOD.not"), 4);
    EXPECT_FALSE(qv::FileExists(f.dir / (tooLong + ".not")));
}

TEST(WriteMarked, WithoutMarksTellsWhatToDo) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(10);
    ASSERT_TRUE(f.Open());
    // Neither F3 nor F4 was pressed after opening, so there is no range to write.
    f.v().Run(kCmdWriteMarked);
    EXPECT_TRUE(f.ui.Saw("You must first mark the\nbeginning and ending section\nof notes you wish to write out."));
}

TEST(AddAttorneys, AJobWithoutJobDictionaryGetsOne) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(10);
    ASSERT_TRUE(f.Open());
    ASSERT_FALSE(f.v().jobState().HasDictionary());
    qv::AddAttorneysDialog names;
    // The blank third name shows that places are kept: MR. BROWN must come back at index 3 and not
    // move up to 2.
    names.attorneys = {"MR. SMITH", "MS. JONES", "", "MR. BROWN"};
    names.witness = "DR. GREEN";
    f.dialogs.attorneys = names;
    f.Key(qv::viewer::Key::F2);
    ASSERT_EQ(f.dialogs.shown.back(), "ADDATTORNEYS");
    EXPECT_EQ(f.v().jobState().dictionaryName, "JOB");
    ASSERT_TRUE(qv::FileExists(qv::ResolveFileName(f.dir / "JOB.JOB")));
    // The names are in the file's header: a second Add Attorneys opens with them.
    f.dialogs.attorneys.reset();
    f.v().Run(kCmdAddAttorneys);
    EXPECT_EQ(f.dialogs.attorneysShown.attorneys[0], "MR. SMITH");
    EXPECT_EQ(f.dialogs.attorneysShown.attorneys[3], "MR. BROWN");
    EXPECT_EQ(f.dialogs.attorneysShown.witness, "DR. GREEN");
    // The names must stand as plain text in the first 1024 bytes, not just somewhere in the file.
    std::string header = qvtest::ReadFile(qv::ResolveFileName(f.dir / "JOB.JOB")).substr(0, 1024);
    EXPECT_NE(header.find("MR. SMITH"), std::string::npos);
    EXPECT_NE(header.find("DR. GREEN"), std::string::npos);
}

TEST(NotesPrint, PdfCommandWritesTheFileBesideTheNotes) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(40);
    ASSERT_TRUE(f.Open());
    // Cancel prints nothing.
    f.v().Run(kCmdExportPdf);
    // With no editPrint set the scripted dialog counts as cancelled, yet printShown still holds
    // the model it was opened with.
    EXPECT_EQ(f.dialogs.shown.back(), "PRINTOPTIONS");
    EXPECT_TRUE(f.dialogs.printShown.exportToPdf);
    EXPECT_EQ(f.dialogs.printShown.pdfFileName, "JOB");
    EXPECT_FALSE(qv::FileExists(f.dir / "JOB.PDF"));

    f.dialogs.editPrint = [](qv::NotesPrintDialogModel& m) {
        m.pdfFileName = "NOTES";
        m.header = "DEPOSITION";
        m.columns = "2";
    };
    f.v().Run(kCmdExportPdf);
    std::string pdf = qvtest::ReadFile(f.dir / "NOTES.PDF");
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // What the dialog confirmed is kept in STENO.ATF.
    qv::StenoSettings saved;
    ASSERT_GT(saved.Load(f.dir / qv::StenoSettings::kFileName), 0);
    EXPECT_EQ(saved.pdfFileName(), "NOTES");
    // The dialog holds the column count as text, "2", while the settings give it back as a number.
    EXPECT_EQ(saved.columns(), 2);
    // The Print command opens the same dialog without "Export to PDF".
    f.dialogs.editPrint = nullptr;
    f.v().Run(kCmdPrint);
    EXPECT_FALSE(f.dialogs.printShown.exportToPdf);
}

// A notes PDF in a folder that does not exist: told with the file and the system's
// reason, and the dialog comes back with the choices as the user left them.
TEST(NotesPrint, AnUnwritablePdfFolderBringsTheDialogBack) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(10);
    ASSERT_TRUE(f.Open());
    int opened = 0;
    std::vector<qv::NotesPrintDialogModel> seen;
    // The model is copied before it is edited, so seen[1] is what the dialog came back with. The
    // second opening changes just the file name, which lets the PDF be written and leaves the
    // count at two.
    f.dialogs.editPrint = [&](qv::NotesPrintDialogModel& m) {
        seen.push_back(m);
        if (++opened == 1) {
            m.pdfFileName = "missing/NOTES";
            m.header = "DEPOSITION";
            m.columns = "3";
        } else {
            m.pdfFileName = "NOTES";
        }
    };
    // The count taken before the run is the index of the first message the run adds.
    size_t before = f.ui.shown.size();
    f.v().Run(kCmdExportPdf);
    ASSERT_EQ(opened, 2);
    EXPECT_EQ(seen[1].pdfFileName, "missing/NOTES");
    EXPECT_EQ(seen[1].header, "DEPOSITION");
    EXPECT_EQ(seen[1].columns, "3");
    ASSERT_GT(f.ui.shown.size(), before);
    EXPECT_EQ(f.ui.shown[before].caption, "Quorvanta - PDF Error");
    EXPECT_EQ(f.ui.shown[before].text,
              "The PDF file " + f.dir / "missing/NOTES.PDF" + " could not be written:\nNo such file or directory.");
    EXPECT_EQ(qvtest::ReadFile(f.dir / "NOTES.PDF").substr(0, 5), "%PDF-");
}

TEST(NotesExport, RtfCreCommandWritesTheJobsRtf) {
    ViewerFixture f;
    f.WritePersonal();
    f.WriteLongNotes(10);
    ASSERT_TRUE(f.Open());
    f.v().Run(kCmdExportRtfCre);
    // The file takes its name from the job, JOB; the test queues no name for this command.
    std::string rtf = qvtest::ReadFile(qv::ResolveFileName(f.dir / "JOB.RTF"));
    EXPECT_EQ(rtf.substr(0, 5), "{\\rtf");
}

}  // namespace
