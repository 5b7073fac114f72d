// Choosing the job dictionary at Open (with Append) and the attorney names.
#include <gtest/gtest.h>

#include "common/files.h"
#include "common/ui.h"
#include "tests/support/dictmaint_fixtures.h"
#include "tests/support/notesfixtures.h"
#include "tests/support/testsupport.h"
#include "viewer/choosejobdict.h"

using notestest::Entry;
using notestest::Outline;

namespace {

// Builds the bytes of a job dictionary file. The header starts from Clear, so attorney slots that
// are not listed keep their cleared state, and the header's disk image goes to DictImage together
// with the entries.
std::string JobFile(std::vector<qv::DictEntry> entries, std::initializer_list<std::pair<int, const char*>> slots,
                    const char* witness = "") {
    qv::JobHeader h;
    h.Clear();
    for (const auto& [slot, name] : slots) h.setAttorney(slot, name);
    h.setWitness(witness);
    // The image is copied with its size given, so zero bytes inside the header do not end the
    // string early.
    auto disk = qv::JobHeaderDiskImage(h);
    return notestest::DictImage(std::move(entries),
                                std::string(reinterpret_cast<const char*>(disk.data()), disk.size()));
}

struct ChooseFixture {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    qv::JobDictionaryState state;
    qv::JobDatabase job;

    ChooseFixture() {
        state.directory = dir.path();
        state.jobName = "SMITH";
        job.Create(state.JobPath(), ui);
    }
    // Returns "(absent)" for an outline the database lacks, so a missing entry cannot be mistaken
    // for one with empty text.
    std::string Text(std::initializer_list<const char*> strokes) {
        qv::JobRecord r;
        return job.Find(Outline(strokes), r) ? r.text() : "(absent)";
    }
};

TEST(ChooseJobDictionary, ShowsTheJobsOwnDictionaryOrNone) {
    ChooseFixture f;
    qv::ChooseJobDictionaryDialog d;
    d.Init(f.state, f.ui);
    EXPECT_EQ(d.shownName, "none");
    d.Ok(f.state, f.ui);
    EXPECT_FALSE(f.state.HasDictionary());
    EXPECT_FALSE(qv::LoadChosenJobDictionary(f.state, f.job, f.ui));

    // The file name is in lower case while the job name is SMITH, so the dictionary must be found
    // whatever the case of its letters.
    f.dir.Write("smith.job", JobFile({Entry(Outline({"KAT"}), "cat")}, {{0, "MR. SMITH"}}, "JOHN DOE"));
    d.Init(f.state, f.ui);
    EXPECT_EQ(d.shownName, "SMITH");
    // Init already reads the header into the state; the dictionary name is checked only after Ok.
    EXPECT_EQ(f.state.header.attorney(0), "MR. SMITH");
    EXPECT_EQ(f.state.header.witness(), "JOHN DOE");
    d.Ok(f.state, f.ui);
    EXPECT_EQ(f.state.dictionaryName, "SMITH");
    ASSERT_TRUE(qv::LoadChosenJobDictionary(f.state, f.job, f.ui));
    EXPECT_EQ(f.Text({"KAT"}), "cat");
}

TEST(ChooseJobDictionary, AppendKeepsTheJobsOwnEntriesAndLetsLaterFilesWin) {
    ChooseFixture f;
    // The three files overlap: PW is here and in X, KR is in X and Y, and attorney slot 1 is
    // filled in X and Y.
    f.dir.Write("SMITH.JOB", JobFile({Entry(Outline({"A"}), "own a"), Entry(Outline({"PW"}), "own b")},
                                     {{0, "MR. OWN"}}, "WITNESS"));
    std::string x = f.dir.Write("other/X.JOB", JobFile({Entry(Outline({"PW"}), "x b"), Entry(Outline({"KR"}), "x c"),
                                                        Entry(Outline({"TK"}), "")},
                                                       {{0, "MR. X0"}, {1, "MS. X1"}}));
    std::string y =
        f.dir.Write("other/Y.JOB", JobFile({Entry(Outline({"KR"}), "y <0233>"), Entry(Outline({"E"}), "y e")},
                                           {{1, "MS. Y1"}, {2, "MR. Y2"}, {13, "LAST SLOT"}}));
    qv::ChooseJobDictionaryDialog d;
    d.Init(f.state, f.ui);
    // Something the database held before is dropped.
    qv::JobRecord stale;
    stale.setOutline(Outline({"STAEUL"}));
    stale.setText("stale");
    f.job.Store(stale, f.ui);

    // The chosen paths arrive separated by newlines, and the newline at the end must not yield a
    // third, empty path.
    f.ui.fileChoices.push_back(x + "\n" + y + "\n");
    auto files = qv::ChooseJobDictionariesToAppend(f.ui);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(f.ui.fileRequests.at(0), " Append Job Dictionaries ");
    ASSERT_TRUE(d.Append(files, f.state, f.job, f.ui));
    EXPECT_EQ(f.Text({"A"}), "own a");
    EXPECT_EQ(f.Text({"PW"}), "x b");
    // KR was "x c" in X, and Y, read later, replaces it. The code <0233> becomes the single byte
    // 233, which is 0xE9.
    EXPECT_EQ(f.Text({"KR"}), "y \xE9");
    EXPECT_EQ(f.Text({"E"}), "y e");
    EXPECT_EQ(f.Text({"TK"}), "(absent)");  // entries without text are not taken
    EXPECT_EQ(f.Text({"STAEUL"}), "(absent)");
    EXPECT_EQ(f.state.header.attorney(0), "MR. OWN");
    // Attorneys follow the opposite rule from entries: a filled slot is kept. Slot 0 stays MR.
    // OWN; slot 1 was empty, takes MS. X1 from the first file and then refuses MS. Y1.
    EXPECT_EQ(f.state.header.attorney(1), "MS. X1");
    EXPECT_EQ(f.state.header.attorney(2), "MR. Y2");
    EXPECT_EQ(f.state.header.attorney(13), "LAST SLOT");
    EXPECT_EQ(f.state.header.witness(), "WITNESS");
    EXPECT_EQ(d.shownName, "SMITH");
    EXPECT_TRUE(f.state.changed);
    EXPECT_TRUE(f.state.appended);
    EXPECT_TRUE(f.ui.shown.empty());

    d.Ok(f.state, f.ui);
    EXPECT_FALSE(qv::LoadChosenJobDictionary(f.state, f.job, f.ui));  // appended: already in the database
    qv::JobHeader onDisk;
    // The merged header is on disk by now, before the entries are saved.
    ASSERT_TRUE(qv::ReadJobDictionaryHeader(f.dir / "SMITH.JOB", onDisk, f.ui));
    EXPECT_EQ(onDisk.attorney(1), "MS. X1");
    EXPECT_EQ(onDisk.attorney(2), "MR. Y2");

    // At Close the database becomes the job's dictionary file.
    ASSERT_TRUE(f.job.SaveToJobDictionaryFile(f.state.JobPath(), f.state.header, f.ui));
    auto c = dmtest::ReadDictionaryFile(f.dir / "SMITH.JOB");
    ASSERT_TRUE(c.whole);
    // The four are A, PW, KR and E; TK had no text and STAEUL was dropped by Append.
    EXPECT_EQ(c.texts.size(), 4u);
    EXPECT_EQ(c.texts.at(dmtest::OutlineHex(Outline({"PW"}))), "x b");

    EXPECT_FALSE(d.Append({}, f.state, f.job, f.ui));
}

TEST(AddAttorneys, CreatesTheJobDictionaryWhenThereIsNone) {
    ChooseFixture f;
    qv::AddAttorneysDialog d;
    d.Init(f.state);
    EXPECT_EQ(d.attorneys[0], "");
    d.attorneys = {"A:MR. LEFT", "LEFT2", "MS. RIGHT", std::string(60, 'R')};
    d.witness = "JANE ROE";
    ASSERT_TRUE(d.Ok(f.state, f.ui));
    EXPECT_EQ(f.state.dictionaryName, "SMITH");
    std::string bytes = qvtest::ReadFile(f.dir / "SMITH.JOB");
    ASSERT_EQ(bytes.size(), 2048u);
    // Slot 0 "A:" stripped, slot 1 the placeholder written empty, slot 3 cut to 40.
    EXPECT_EQ(bytes[69], 8);
    // Each slot takes 41 bytes, a length byte and room for 40 characters. Slot n has its length at
    // 69 + 41 * n, which gives 110, 151 and 192 for the next three.
    EXPECT_EQ(bytes.substr(70, 8), "MR. LEFT");
    EXPECT_EQ(bytes[110], 0);
    EXPECT_EQ(bytes[151], 9);
    EXPECT_EQ(bytes[192], 40);
    // The length 9 is passed so that the zero byte after the name is compared as well.
    EXPECT_EQ(bytes.substr(28, 9), std::string("JANE ROE\0", 9));
    EXPECT_TRUE(dmtest::ReadDictionaryFile(f.dir / "SMITH.JOB").whole);

    // The dialog shows them again; changing one keeps the entries of the file.
    f.dir.Write("SMITH.JOB", JobFile({Entry(Outline({"KAT"}), "cat")}, {{0, "MR. LEFT"}}, "JANE ROE"));
    qv::ChooseJobDictionaryDialog choose;
    // This reads the rewritten file into the state, which is where the attorneys dialog takes its
    // names from.
    choose.Init(f.state, f.ui);
    d.Init(f.state);
    EXPECT_EQ(d.attorneys[0], "MR. LEFT");
    EXPECT_EQ(d.witness, "JANE ROE");
    d.attorneys[1] = "MS. SECOND";
    ASSERT_TRUE(d.Ok(f.state, f.ui));
    auto c = dmtest::ReadDictionaryFile(f.dir / "SMITH.JOB");
    EXPECT_EQ(c.texts.size(), 1u);
    qv::JobHeader h;
    // The path has no extension here, and the header is still found in SMITH.JOB.
    ASSERT_TRUE(qv::ReadJobDictionaryHeader(f.dir / "SMITH", h, f.ui));
    EXPECT_EQ(h.attorney(1), "MS. SECOND");
}

}  // namespace
