/*
 * Checks how the current job and the settings files are read and written, each test working in its
 * own temporary directory. The job tests put raw bytes in QUORVANT.DAT, or let StoreCurrentJob
 * write them, and then ask FindCurrentJob for the two names. PreselectedJobFile takes the job name
 * directly, so its test needs only the job files themselves. The remaining tests go through
 * ReadSettingsFile, WriteSettingsFile and EsignSettings, looking at byte counts, contents and file
 * modes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/settings.h"
#include "tests/support/testsupport.h"

namespace {

struct JobCase {
    const char* name;
    std::string bytes;
    const char* job;
    const char* code;
};

// The text form is put in capitals while the NUL form keeps its case. A first word that is too
// long is not dropped: after the 24 letters up to X, the rest, YZ12, becomes the code and the word
// after it is ignored. Leading blanks leave the job empty, so a single word after them lands in
// the code.
TEST(CurrentJob, ReadsBothForms) {
    const JobCase cases[] = {
        {"text form", "smith.trn rjones\r\n", "SMITH.TRN", "RJONES"},
        {"nul form kept as is", std::string("smith.trn\0rjones\0", 17), "smith.trn", "rjones"},
        {"first word cut at 24", "abcdefghijklmnopqrstuvwxyz12 code", "ABCDEFGHIJKLMNOPQRSTUVWX", "YZ12"},
        {"empty file", "", "", ""},
        {"one word", "  job.wrk", "", "JOB.WRK"},
    };
    for (const auto& c : cases) {
        qvtest::TempDir dir;
        dir.Write("QUORVANT.DAT", c.bytes);
        // Both strings start filled, so the empty file's case also shows that old values are
        // cleared.
        std::string job = "x", code = "y";
        qv::FindCurrentJob(dir.path(), job, code);
        EXPECT_EQ(job, c.job) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

// A refused code comes back empty, but the job beside it is still returned, in either form. A
// separator of either kind or a control byte is enough for refusal; a dot inside the code, as in
// rj.ones, is not.
TEST(CurrentJob, ACodeThatIsAPathIsNoReporterCode) {
    const JobCase cases[] = {
        {"text form, parent folder", "smith.trn ../other/x\r\n", "SMITH.TRN", ""},
        {"text form, backslash", "smith.trn ..\\x\r\n", "SMITH.TRN", ""},
        {"nul form, absolute path", std::string("smith\0/some/where/X\0", 20), "smith", ""},
        {"nul form, control byte", std::string("smith\0RJ\x01ONES\0", 14), "smith", ""},
        {"nul form, plain code", std::string("smith\0rj.ones\0", 14), "smith", "rj.ones"},
    };
    for (const auto& c : cases) {
        qvtest::TempDir dir;
        dir.Write("QUORVANT.DAT", c.bytes);
        std::string job, code = "y";
        qv::FindCurrentJob(dir.path(), job, code);
        EXPECT_EQ(job, c.job) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

TEST(CurrentJob, MissingFileLeavesBothEmpty) {
    qvtest::TempDir dir;
    std::string job = "x", code = "y";
    qv::FindCurrentJob(dir.path(), job, code);
    EXPECT_EQ(job, "");
    EXPECT_EQ(code, "");
}

TEST(CurrentJob, StoreWritesNulFormAndReadsBack) {
    qvtest::TempDir dir;
    qv::StoreCurrentJob(dir.path(), "SMITH", "RJONES");
    std::string bytes = qvtest::ReadFile(dir / "QUORVANT.DAT");
    // The file has a fixed size whatever the names: 5 + 1 + 6 + 1 = 13 bytes are used here, and
    // the other 507 must be NUL so that nothing stray is stored.
    ASSERT_EQ(bytes.size(), 520u);
    EXPECT_EQ(bytes.substr(0, 13), std::string("SMITH\0RJONES\0", 13));
    EXPECT_EQ(bytes.find_first_not_of('\0', 13), std::string::npos);
    std::string job, code;
    qv::FindCurrentJob(dir.path(), job, code);
    EXPECT_EQ(job, "SMITH");
    EXPECT_EQ(code, "RJONES");
}

TEST(CurrentJob, FoundWithoutRegardToCase) {
    qvtest::TempDir dir;
    dir.Write("quorvant.dat", "a.wrk b");
    std::string job, code;
    qv::FindCurrentJob(dir.path(), job, code);
    // The job comes back in capitals because a blank, not a NUL, separates the two words; the case
    // of the file's name has no part in that.
    EXPECT_EQ(job, "A.WRK");
}

// The job a dialog starts with: the stored job's file with the first filter's
// extension that exists, whatever the case of either; else the bare job name.
TEST(CurrentJob, PreselectedFileIsTheJobWithTheFiltersExtension) {
    struct Case {
        const char* name;
        std::vector<const char*> files;  // in the job directory
        const char* job;                 // as QUORVANT.DAT holds it
        std::vector<std::string> extensions;
        const char* chosen;  // relative to the directory; "" for none
    };
    const Case cases[] = {
        {"job without extension, file in capitals", {"SMITH.WRK", "SMITH.NOT"}, "SMITH", {".wrk"}, "SMITH.WRK"},
        {"job with its extension", {"SMITH.WRK"}, "SMITH.WRK", {".wrk"}, "SMITH.WRK"},
        {"file in small letters", {"smith.wrk"}, "SMITH", {".wrk"}, "smith.wrk"},
        {"the filter's extension, not the stored one", {"SMITH.WRK", "SMITH.NOT"}, "SMITH.WRK", {".not"}, "SMITH.NOT"},
        {"first extension that exists", {"SMITH.PRN"}, "SMITH", {".wrk", ".prn"}, "SMITH.PRN"},
        {"first extension wins when both exist", {"SMITH.PRN", "SMITH.WRK"}, "SMITH", {".wrk", ".prn"}, "SMITH.WRK"},
        {"no such file: the bare name", {"JONES.WRK"}, "SMITH.WRK", {".wrk"}, "SMITH"},
        {"a folder of the job's name is no file", {}, "SMITH", {""}, "SMITH"},
        {"no current job", {"SMITH.WRK"}, "", {".wrk"}, ""},
    };
    // The order of the extensions decides, not the order of the files: with .wrk before .prn,
    // SMITH.WRK is chosen even though SMITH.PRN was created first.
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        for (const char* f : c.files) dir.Write(f, "x");
        // The folder is made only for the case whose name contains "folder", so rewording that
        // name would take away what it tests. Its extension is empty, which makes the candidate
        // path the folder itself.
        if (std::string(c.name).find("folder") != std::string::npos) ::mkdir((dir / "SMITH").c_str(), 0755);
        // Even the bare job name is expected with the directory in front of it; only the case
        // without a current job expects an empty string.
        std::string want = *c.chosen ? dir / c.chosen : std::string();
        EXPECT_EQ(qv::PreselectedJobFile(dir.path(), c.job, c.extensions), want) << c.name;
    }
}

TEST(SettingsFile, ShortFileLeavesRestZeroAndMissingGivesZero) {
    qvtest::TempDir dir;
    std::string p = dir.Write("print.atf", "\x01\x02\x03");
    unsigned char buf[8];
    // The 0xEE filling proves that the zeros found later were written by the call. The result
    // counts the bytes read from the file, 3 of 8 here, and a missing file counts 0 but still
    // clears the buffer.
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(qv::ReadSettingsFile(p, buf, sizeof buf), 3);
    EXPECT_EQ(buf[2], 3);
    EXPECT_EQ(buf[3], 0);
    EXPECT_EQ(buf[7], 0);
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(qv::ReadSettingsFile(dir / "none.atf", buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], 0);
}

TEST(SettingsFile, ReadOnlyFileIsOverwritten) {
    qvtest::TempDir dir;
    std::string p = dir.Write("tessalin.atf", "old contents");
    ::chmod(p.c_str(), 0444);
    // A NUL inside the data shows that the given size decides what is written, not the end of a
    // string.
    const char data[5] = {'n', 'e', 'w', 0, 1};
    EXPECT_EQ(qv::WriteSettingsFile(p, data, sizeof data), 5);
    EXPECT_EQ(qvtest::ReadFile(p), std::string(data, 5));
}

// Load returns false for a missing file, yet the object stays usable with its defaults, so a first
// Save can follow directly.
TEST(SettingsFile, EsignDefaultsWhenMissingAndIsPrivateWhenWritten) {
    qvtest::TempDir dir;
    qv::EsignSettings e;
    EXPECT_FALSE(e.Load(dir / "esign.atf"));
    EXPECT_EQ(e.encryptOnlyWithPassword(), 1);
    EXPECT_EQ(e.openPassword(), "");
    e.setOpenPassword("secret");
    EXPECT_EQ(e.Save(dir / "esign.atf"), 423);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "esign.atf").c_str(), &st), 0);
    // The mask covers the permissions of group and others; the owner's bits are left open.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // An esign.atf that was readable by others becomes private when it is saved.
    ::chmod((dir / "esign.atf").c_str(), 0644);
    // Saving over an existing file has to narrow its mode as well, so a mode applied only when the
    // file is created would fail here.
    EXPECT_EQ(e.Save(dir / "esign.atf"), 423);
    ASSERT_EQ(::stat((dir / "esign.atf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    qv::EsignSettings back;
    EXPECT_TRUE(back.Load(dir / "esign.atf"));
    EXPECT_EQ(back.openPassword(), "secret");
}

}  // namespace
