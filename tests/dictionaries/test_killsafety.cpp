// The rewrites of a user's files by the notes viewer, killed anywhere and run on a
// full disk: Merge, Write Marked, Change Reporter Code, the job dictionary save and
// the personal dictionary's batch update at Close.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/files.h"
#include "common/ui.h"
#include "dictionaries/batchfile.h"
#include "dictionaries/batchupdate.h"
#include "dictionaries/dictionary.h"
#include "dictionaries/jobdb.h"
#include "dictionaries/mergewriter.h"
#include "dictionaries/usageupdate.h"
#include "platform/desktoptrash.h"
#include "strokes/notefile.h"
#include "tests/support/killharness.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"

namespace {

using namespace notestest;

// A note file of `count` strokes (S, T, K, P, W, H, R, A in turn).
std::string Notes(int count, const std::string& code = "RJONES") {
    // Strokes cycle through this table by `i % 8`, so Notes(8) holds each key once and Notes(4)
    // stops after P. A count of zero gives the header alone.
    static const char* const kKeys[] = {"S", "T", "K", "P", "W", "H", "R", "A"};
    std::string img = NoteHeader(code);
    for (int i = 0; i < count; ++i) {
        qv::StenoStroke s = St(kKeys[i % 8]);
        img += Raw(s.bytes[0], s.bytes[1], s.bytes[2]);
    }
    return img;
}

// Only SMITH.NOT is a target: the merge rewrites the loaded file, while OTHER.NOT is its input.
// The lambdas capture nothing and build each path from `dir`, so a run depends on what setUp put
// into that directory and not on an earlier run.
qvtest::RewriteCase MergeCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/SMITH.NOT", Notes(8));
        qvtest::WriteFile(dir + "/OTHER.NOT", Notes(4));
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        qv::NoteFile notes;
        // A failed load returns false just as a failed merge does, so the caller sees one result
        // for the whole operation.
        if (!qv::LoadNoteFile(notes, dir, "SMITH", '0', ui)) return false;
        // The file question is answered in advance, because the scripted interface has no user to
        // ask. It has to be set before MergeNoteFile runs.
        ui.fileChoices = {dir + "/OTHER.NOT"};
        return qv::MergeNoteFile(notes, ui);
    };
    c.targets = {"SMITH.NOT"};
    return c;
}

// PART.NOT exists beforehand with one stroke and the code OLD, so its old content is easily told
// from the marked strokes of SMITH.NOT, which carry RJONES and replace it.
qvtest::RewriteCase WriteMarkedCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/SMITH.NOT", Notes(8));
        qvtest::WriteFile(dir + "/PART.NOT", Notes(1, "OLD"));
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        qv::NoteFile notes;
        if (!qv::LoadNoteFile(notes, dir, "SMITH", '0', ui)) return false;
        // Both marks lie within the eight strokes written by setUp, and they are set after the
        // load because they belong to the loaded NoteFile.
        notes.markBegin = 2;
        notes.markEnd = 5;
        ui.fileChoices = {dir + "/PART.NOT"};
        // The callback ignores the name it is given and answers Replace, so the write goes over
        // the existing PART.NOT, which is the rewrite under test.
        return qv::WriteMarkedNotes(notes, {}, ui, [](const std::string&) { return qv::DuplicateNoteChoice::Replace; });
    };
    c.targets = {"PART.NOT"};
    return c;
}

// The change works on the file by its path, with no NoteFile loaded first. OLDCODE and NEWCODE are
// both seven characters long, so the codes differ in their letters and not in their length.
qvtest::RewriteCase ReporterCodeCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) { qvtest::WriteFile(dir + "/SMITH.NOT", Notes(8, "OLDCODE")); };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        return qv::StoreReporterCode(dir + "/SMITH.NOT", "NEWCODE", nullptr, ui);
    };
    c.targets = {"SMITH.NOT"};
    return c;
}

// The dictionary goes through the job database: one entry is loaded from SMITH.JOB, a second is
// stored beside it, and both are saved over the same file.
qvtest::RewriteCase JobDictionarySaveCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/SMITH.JOB", DictImage({Entry(Outline({"TK"}), "deposition")}));
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        qv::JobDatabase db;
        // The database has to exist before the dictionary is loaded into it. The path has no
        // extension here or in the load and save calls, whereas the file on disk is SMITH.JOB.
        db.Create(dir + "/SMITH", ui);
        qv::JobHeader header;
        if (!db.LoadJobDictionaryFile(dir + "/SMITH", header, ui)) return false;
        qv::JobRecord r;
        r.setOutline(Outline({"WEUT"}));
        r.setText("witness");
        db.Store(r, ui);
        // The header filled by the load is changed and handed back to the save, so the new file
        // differs from the old one in its header as well as in its entries.
        header.setWitness("JANE DOE");
        // The result is kept rather than returned at once, so that the database is closed after a
        // failed save too.
        bool ok = db.SaveToJobDictionaryFile(dir + "/SMITH", header, ui);
        db.Close(ui);
        return ok;
    };
    c.targets = {"SMITH.JOB"};
    // The work file is listed apart from the targets, since it is not a file of the user's whose
    // content has to survive.
    c.scratch = {"SMITH.d$$"};
    return c;
}

// The update joins two files that share the base name RJONES: the dictionary with its two entries
// and a batch file with one record. RunPersonalBatchUpdate gets only that base name.
qvtest::RewriteCase PersonalUpdateCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/RJONES.PER",
                          DictImage({Entry(Outline({"KAT"}), "cat"), Entry(Outline({"PWEUR"}), "beer")}));
        qv::BatchFile b;
        // ASSERT_TRUE leaves the enclosing function with a plain return, so it fits this void
        // lambda but not `run`, which returns bool. On failure it ends setUp only, not the
        // function that called it.
        ASSERT_TRUE(b.Open(dir + "/RJONES.BTH"));
        qv::JobRecord r;
        // TKOG is not among the outlines already in the dictionary, so a completed update has an
        // entry to add.
        r.setOutline(Outline({"TKOG"}));
        r.setText("dog");
        r.setFlags(qv::JobRecord::kUpdatePersonal);
        r.setBatchSlot(1);
        ASSERT_TRUE(b.Append(r));
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        // The counts are required by the call but dropped here; only success or failure matters to
        // this case.
        qv::MergeCounts counts;
        return qv::RunPersonalBatchUpdate(dir + "/RJONES", counts, ui);
    };
    // The batch file's records are marked afterwards; the dictionary is the user's file.
    c.targets = {"RJONES.PER"};
    c.scratch = {"RJONES.d$$"};
    return c;
}

// The eight strokes of SMITH.NOT contain S once and no KAT, so the usage update meets one entry
// that occurs in the notes and one that does not.
qvtest::RewriteCase UsageUpdateCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/RJONES.PER",
                          DictImage({Entry(Outline({"KAT"}), "cat"), Entry(Outline({"S"}), "is")}));
        qvtest::WriteFile(dir + "/SMITH.NOT", Notes(8));
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        qv::BlockDictionary personal;
        // The load takes the path from the dictionary object itself, so fileName has to be set
        // first.
        personal.fileName = dir + "/RJONES.PER";
        if (!qv::LoadBlockDictionary(personal, ui)) return false;
        // RunUsageUpdate returns a number, and a negative one means failure. Zero still counts as
        // success. The result is held so that the dictionary is unloaded either way.
        bool ok = qv::RunUsageUpdate(personal, dir, ui) >= 0;
        qv::UnloadBlockDictionary(personal);
        return ok;
    };
    // The backup is a link to the old dictionary or a copy of it.
    c.targets = {"RJONES.PER"};
    return c;
}

// The batch file's records rewritten in place (a taken entry marked for removal), as
// the job dictionary window does.
qvtest::RewriteCase BatchFileInPlaceCase() {
    // The file is not replaced as a whole here: one record is read, changed and written back at
    // the same index, while the other stays as it was.
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qv::BatchFile b;
        ASSERT_TRUE(b.Open(dir + "/RJONES.BTH"));
        for (const char* text : {"dog", "cat"}) {
            qv::JobRecord r;
            // The first letter picks the outline: "dog" gets TKOG and "cat" gets KAT.
            r.setOutline(Outline({text[0] == 'd' ? "TKOG" : "KAT"}));
            r.setText(text);
            r.setFlags(qv::JobRecord::kUpdatePersonal);
            r.setBatchSlot(1);
            ASSERT_TRUE(b.Append(r));
        }
    };
    // The interface parameter is unnamed because none of the BatchFile calls takes one; a failure
    // shows in the returned value alone.
    c.run = [](const std::string& dir, qv::ScriptedUserInterface&) {
        qv::BatchFile b;
        if (!b.Open(dir + "/RJONES.BTH")) return false;
        qv::JobRecord r;
        if (!b.ReadRecord(1, r)) return false;
        // Or-ing keeps kUpdatePersonal and adds kRemove. The cast is needed because `|` on small
        // integers yields an int.
        r.setFlags(static_cast<uint8_t>(r.flags() | qv::JobRecord::kRemove));
        return b.WriteRecord(1, r);
    };
    c.targets = {"RJONES.BTH"};
    c.reportsByResultOnly = true;  // its callers tell the user
    return c;
}

// A job dictionary merged from the batch: the old file goes to the desktop's trash
// before the merged one takes its place.
qvtest::RewriteCase JobMergeThroughTheTrashCase() {
    // The merge runs in the order Start, Add, Finish, and the outcome is taken from Start and
    // Finish. The new outline WEUT makes the merged dictionary differ from the old one.
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/SMITH.JOB", DictImage({Entry(Outline({"TK"}), "deposition")}));
    };
    // XDG_DATA_HOME is where the desktop's trash lives, so it is pointed into the test directory
    // before anything is moved. Otherwise the old dictionary would land in the trash of whoever
    // runs the tests. The variable stays set in the process afterwards.
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        ::setenv("XDG_DATA_HOME", (dir + "/share").c_str(), 1);
        qv::MergeWriter writer;
        if (!writer.Start(dir + "/SMITH.JOB", ui)) return false;
        qv::JobRecord r;
        r.setOutline(Outline({"WEUT"}));
        r.setText("witness");
        writer.Add(r);
        return writer.Finish(ui);
    };
    c.targets = {"SMITH.JOB"};
    return c;
}

// A file moved to the desktop's trash: it is there or still where it was.
qvtest::RewriteCase TrashMoveCase() {
    // A dictionary without entries is enough, since the case is about where the file ends up.
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) { qvtest::WriteFile(dir + "/OLD.JOB", DictImage({})); };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface&) {
        ::setenv("XDG_DATA_HOME", (dir + "/share").c_str(), 1);
        return qv::MoveToTrash(dir + "/OLD.JOB");
    };
    c.targets = {"OLD.JOB"};
    c.reportsByResultOnly = true;  // its callers tell the user
    return c;
}

// qvtool's writers, run as the program itself: what it prints on standard error is
// what the user was told.
std::string Qvtool() { return std::string(QV_TEST_BINARY_DIR) + "/qvtool/qvtool"; }

// This case sets `command` instead of `run`. Its file names are relative, so the program has to be
// started inside the case's directory. KAT stands in both files with different words, "kitten" and
// "cat", so the import meets a clash as well as two new outlines.
qvtest::RewriteCase DictImportCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/in.json", R"({"KAT": "cat", "TKOG": "dog", "WEUT": "witness"})");
        qvtest::WriteFile(dir + "/RJONES.PER", DictImage({Entry(Outline({"KAT"}), "kitten")}));
    };
    c.command = {Qvtool(), "dict-import", "in.json", "RJONES.PER", "--replace"};
    c.targets = {"RJONES.PER"};
    return c;
}

// The target is the export, not the dictionary it is made from. An older out.rtf is already in
// place, so there is something to lose if the write stops halfway.
qvtest::RewriteCase DictExportCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/RJONES.PER",
                          DictImage({Entry(Outline({"KAT"}), "cat"), Entry(Outline({"TKOG"}), "dog")}));
        qvtest::WriteFile(dir + "/out.rtf", "{\\rtf1 an older export}");
    };
    c.command = {Qvtool(), "dict-export", "RJONES.PER", "out.rtf", "--replace"};
    c.targets = {"out.rtf"};
    return c;
}

// The older legal.dct is plain text rather than a real word list; it only has to be recognisable
// as the old content.
qvtest::RewriteCase DctWriteCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/words.txt", "affidavit\ndeponent\nstipulation\nwitness\n");
        qvtest::WriteFile(dir + "/legal.dct", "an older list");
    };
    c.command = {Qvtool(), "dct-write", "words.txt", "legal.dct"};
    c.targets = {"legal.dct"};
    return c;
}

// Every test builds its own case, so no state passes between tests and they can run in any order
// or alone.
TEST(KillSafety, Merge) { qvtest::CheckKillAnywhere(MergeCase()); }
TEST(KillSafety, WriteMarked) { qvtest::CheckKillAnywhere(WriteMarkedCase()); }
TEST(KillSafety, ChangeReporterCode) { qvtest::CheckKillAnywhere(ReporterCodeCase()); }
TEST(KillSafety, JobDictionarySave) { qvtest::CheckKillAnywhere(JobDictionarySaveCase()); }
TEST(KillSafety, PersonalDictionaryUpdateAtClose) { qvtest::CheckKillAnywhere(PersonalUpdateCase()); }

// The same five cases run again under the other two checks; the suite name tells which check
// failed and the test name which rewrite.
TEST(FullDisk, Merge) { qvtest::CheckFullDisk(MergeCase()); }
TEST(FullDisk, WriteMarked) { qvtest::CheckFullDisk(WriteMarkedCase()); }
TEST(FullDisk, ChangeReporterCode) { qvtest::CheckFullDisk(ReporterCodeCase()); }
TEST(FullDisk, JobDictionarySave) { qvtest::CheckFullDisk(JobDictionarySaveCase()); }
TEST(FullDisk, PersonalDictionaryUpdateAtClose) { qvtest::CheckFullDisk(PersonalUpdateCase()); }
TEST(WriteErrors, Merge) { qvtest::CheckWriteErrors(MergeCase()); }
TEST(WriteErrors, WriteMarked) { qvtest::CheckWriteErrors(WriteMarkedCase()); }
TEST(WriteErrors, ChangeReporterCode) { qvtest::CheckWriteErrors(ReporterCodeCase()); }
TEST(WriteErrors, JobDictionarySave) { qvtest::CheckWriteErrors(JobDictionarySaveCase()); }
TEST(WriteErrors, PersonalDictionaryUpdateAtClose) { qvtest::CheckWriteErrors(PersonalUpdateCase()); }

TEST(KillSafety, UsageUpdate) { qvtest::CheckKillAnywhere(UsageUpdateCase()); }
TEST(KillSafety, BatchFileInPlace) { qvtest::CheckKillAnywhere(BatchFileInPlaceCase()); }
TEST(WriteErrors, UsageUpdate) { qvtest::CheckWriteErrors(UsageUpdateCase()); }
TEST(WriteErrors, BatchFileInPlace) { qvtest::CheckWriteErrors(BatchFileInPlaceCase()); }
// The two cases that use the trash run under this check alone.
TEST(WriteErrors, JobMergeThroughTheTrash) { qvtest::CheckWriteErrors(JobMergeThroughTheTrashCase()); }
TEST(WriteErrors, TrashMove) { qvtest::CheckWriteErrors(TrashMoveCase()); }

// The qvtool cases need the program to be built already, under qvtool in QV_TEST_BINARY_DIR.
TEST(KillSafety, DictImport) { qvtest::CheckKillAnywhere(DictImportCase()); }
TEST(KillSafety, DictExport) { qvtest::CheckKillAnywhere(DictExportCase()); }
TEST(KillSafety, DctWrite) { qvtest::CheckKillAnywhere(DctWriteCase()); }
TEST(FullDisk, DictImport) { qvtest::CheckFullDisk(DictImportCase()); }
TEST(FullDisk, DictExport) { qvtest::CheckFullDisk(DictExportCase()); }
TEST(FullDisk, DctWrite) { qvtest::CheckFullDisk(DctWriteCase()); }
TEST(WriteErrors, DictImport) { qvtest::CheckWriteErrors(DictImportCase()); }
TEST(WriteErrors, DictExport) { qvtest::CheckWriteErrors(DictExportCase()); }
TEST(WriteErrors, DctWrite) { qvtest::CheckWriteErrors(DctWriteCase()); }

}  // namespace
