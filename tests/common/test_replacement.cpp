// The one replacement path: a failed write, flush, sync or close, a writer that gives
// up and a writer that throws all leave the original and no temporary file, with the
// system's reason for the message; read-only files are replaced only when asked.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "common/files.h"
#include "common/outputfile.h"
#include "common/ui.h"
#include "tests/support/testsupport.h"

namespace {

int RegularFiles(const std::string& dir) {
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) count += e.is_regular_file();
    return count;
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Runs `body` in a child whose files may not grow past `limit` bytes (each write past it
// fails with EFBIG, as a full disk fails with ENOSPC); the child's exit code.
int WithSizeLimit(long limit, const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit l{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &l);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(Replacement, AFailedWriteTheWriterIgnoresStillFails) {
    // A writer that does not look at fwrite's result (as a library's writer may not)
    // and says it is done: the stream's error decides.
    qvtest::TempDir dir;
    const std::string p = dir.Write("OUT.PDF", "old contents");
    const std::string big(200000, 'x');
    int code = WithSizeLimit(2000, [&] {
        std::string reason;
        bool ok = qv::ReplaceFileWith(
            p,
            [&](std::FILE* f) {
                std::fwrite(big.data(), 1, big.size(), f);
                return true;
            },
            0644, qv::ReadOnlyFile::Refuse, &reason);
        if (ok) return 1;
        if (reason != std::strerror(EFBIG)) return 2;
        if (errno != EFBIG) return 3;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(qvtest::ReadFile(p), "old contents");
    EXPECT_EQ(RegularFiles(dir.path()), 1);
}

TEST(Replacement, AWriteErrorInTheLastBufferFailsTheCommit) {
    // Everything fits the stream's buffer: the error comes with the flush at the end.
    qvtest::TempDir dir;
    const std::string p = dir.Write("NOTES.RTF", "old");
    int code = WithSizeLimit(10, [&] {
        qv::ReplacementFile out;
        if (!out.Open(p)) return 1;
        std::fputs("more than ten bytes of text", out.get());
        if (out.Commit()) return 2;
        return out.Reason() == std::strerror(EFBIG) ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(qvtest::ReadFile(p), "old");
    EXPECT_EQ(RegularFiles(dir.path()), 1);
}

TEST(Replacement, AThrowingWriterLeavesTheOriginalAndNoTemporary) {
    qvtest::TempDir dir;
    const std::string p = dir.Write("OUT.PDF", "old");
    std::string reason;
    EXPECT_FALSE(qv::ReplaceFileWith(
        p,
        [](std::FILE* f) -> bool {
            std::fputs("half a document", f);
            throw std::runtime_error("object 12 is damaged");
        },
        0644, qv::ReadOnlyFile::Refuse, &reason));
    EXPECT_EQ(reason, "object 12 is damaged");
    EXPECT_EQ(qvtest::ReadFile(p), "old");
    EXPECT_EQ(RegularFiles(dir.path()), 1);
    // The replacement works afterwards as before.
    EXPECT_TRUE(qv::ReplaceFile(p, "new"));
    EXPECT_EQ(qvtest::ReadFile(p), "new");
}

TEST(Replacement, AMissingDirectoryGivesTheSystemsReason) {
    qvtest::TempDir dir;
    std::string reason;
    EXPECT_FALSE(qv::ReplaceFile(dir / "gone/OUT.RTF", "x", 0644, qv::ReadOnlyFile::Refuse, &reason));
    EXPECT_EQ(reason, "No such file or directory");
}

TEST(Replacement, ReadOnlyFilesAreReplacedOnlyWhenAsked) {
    struct Case {
        qv::ReadOnlyFile rule;
        bool replaced;
        unsigned mode;
    };
    for (const Case& c : {Case{qv::ReadOnlyFile::Refuse, false, 0444}, Case{qv::ReadOnlyFile::Replace, true, 0444},
                          Case{qv::ReadOnlyFile::MakeWritable, true, 0644}}) {
        qvtest::TempDir dir;
        const std::string p = dir.Write("OUT.RTF", "old");
        ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
        std::string reason;
        EXPECT_EQ(qv::ReplaceFile(p, "new", 0644, c.rule, &reason), c.replaced);
        EXPECT_EQ(qvtest::ReadFile(p), c.replaced ? "new" : "old");
        EXPECT_EQ(ModeOf(p), c.mode);
        if (!c.replaced) {
            EXPECT_EQ(reason, "Permission denied");
        }
        EXPECT_EQ(RegularFiles(dir.path()), 1);
    }
}

TEST(Replacement, AReplacedFileKeepsItsModeNeverWiderThanAsked) {
    qvtest::TempDir dir;
    const std::string p = dir.Write("JOB.RTF", "old");
    ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
    ASSERT_TRUE(qv::ReplaceFile(p, "new"));
    EXPECT_EQ(ModeOf(p), 0640u);
    // A secret asked for as 0600 stays private even when the old file was readable.
    const std::string secret = dir.Write("esign.cfg", "old");
    ASSERT_EQ(::chmod(secret.c_str(), 0644), 0);
    ASSERT_TRUE(qv::ReplaceFile(secret, "new", 0600));
    EXPECT_EQ(ModeOf(secret), 0600u);
    // A new file gets the mode asked for.
    ASSERT_TRUE(qv::ReplaceFile(dir / "NEW.PDF", "x"));
    EXPECT_EQ(ModeOf(dir / "NEW.PDF"), 0644u);
}

TEST(Replacement, AFileWrittenElsewhereTakesThePlaceUnderTheSameRules) {
    qvtest::TempDir dir;
    const std::string p = dir.Write("OUT.PDF", "old");
    ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
    std::string work = qv::TemporaryPathBeside(p);
    qvtest::WriteFile(work, "new");
    std::string reason;
    EXPECT_FALSE(qv::ReplaceFileFrom(p, work, 0644, qv::ReadOnlyFile::Refuse, &reason));
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_EQ(qvtest::ReadFile(p), "old");
    EXPECT_EQ(RegularFiles(dir.path()), 1);  // the written file is removed
    qvtest::WriteFile(work, "new");
    EXPECT_TRUE(qv::ReplaceFileFrom(p, work, 0644, qv::ReadOnlyFile::Replace, &reason));
    EXPECT_EQ(qvtest::ReadFile(p), "new");
    EXPECT_EQ(ModeOf(p), 0444u);
}

TEST(ReadOnlyOutput, AskedInAWindowRefusedInBatchReplacedWhenSaid) {
    struct Case {
        qv::ReadOnlyOutput how;
        qv::Answer answer;
        bool may;
        bool asked;
        bool told;
    };
    for (const Case& c : {Case{qv::ReadOnlyOutput::Ask, qv::Answer::Yes, true, true, false},
                          Case{qv::ReadOnlyOutput::Ask, qv::Answer::No, false, true, false},
                          Case{qv::ReadOnlyOutput::Refuse, qv::Answer::Yes, false, false, true},
                          Case{qv::ReadOnlyOutput::Replace, qv::Answer::No, true, false, false}}) {
        qvtest::TempDir dir;
        const std::string p = dir.Write("OUT.PDF", "old");
        ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
        qv::ScriptedUserInterface ui;
        ui.answers = {c.answer};
        qv::ReadOnlyFile rule = qv::ReadOnlyFile::MakeWritable;
        EXPECT_EQ(qv::MayReplaceOutput(p, c.how, ui, rule), c.may);
        EXPECT_EQ(rule, c.may ? qv::ReadOnlyFile::Replace : qv::ReadOnlyFile::Refuse);
        ASSERT_EQ(ui.shown.size(), c.asked || c.told ? 1u : 0u);
        if (!ui.shown.empty()) {
            EXPECT_EQ(ui.shown[0].question, c.asked);
            EXPECT_NE(ui.shown[0].text.find(p), std::string::npos);
        }
        // A writable file is no question at all.
        ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
        qv::ScriptedUserInterface quiet;
        EXPECT_TRUE(qv::MayReplaceOutput(p, c.how, quiet, rule));
        EXPECT_TRUE(quiet.shown.empty());
    }
}

}  // namespace
