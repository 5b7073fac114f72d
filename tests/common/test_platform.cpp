#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/cp1252.h"
#include "common/files.h"
#include "common/json.h"
#include "tests/support/testsupport.h"

namespace {

TEST(Files, WholeFileReadsOnlyCountWhenEveryByteArrived) {
    qvtest::TempDir dir;
    std::string bytes(200000, 'x');
    bytes[0] = 'a';
    bytes.back() = 'z';
    dir.Write("whole.bin", bytes);
    std::string out;
    EXPECT_EQ(qv::ReadWholeFileOutcome(dir / "whole.bin", out), qv::ReadOutcome::Read);
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(qv::ReadWholeFileOutcome(dir / "absent.bin", out), qv::ReadOutcome::NotOpened);
    // A read error (here: reading a folder) is no empty file.
    std::filesystem::create_directories(dir / "folder");
    EXPECT_EQ(qv::ReadWholeFileOutcome(dir / "folder", out), qv::ReadOutcome::Incomplete);
    EXPECT_FALSE(qv::ReadWholeFile(dir / "folder", out));
    EXPECT_TRUE(out.empty());
    // A limit is no prefix: a larger file is not read at all.
    EXPECT_EQ(qv::ReadWholeFileOutcome(dir / "whole.bin", out, 1000), qv::ReadOutcome::TooLarge);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(qv::ReadWholeFile(dir / "whole.bin", out, bytes.size()));
}

TEST(Files, AFileShorterThanItsSizeIsIncomplete) {
    // Kernel attribute files tell a size (a page) larger than what a read delivers:
    // the same as a file cut short while it was read.
    const std::string path = "/sys/kernel/mm/transparent_hugepage/enabled";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_size <= 0) GTEST_SKIP() << "no " << path;
    std::string delivered = qvtest::ReadFile(path);
    if (delivered.size() >= static_cast<size_t>(st.st_size)) GTEST_SKIP() << path << " delivers its whole size";
    std::string out;
    EXPECT_EQ(qv::ReadWholeFileOutcome(path, out), qv::ReadOutcome::Incomplete);
    EXPECT_TRUE(out.empty());
}

TEST(Files, PrefixReadsTakeTheFirstBytesOnPurpose) {
    qvtest::TempDir dir;
    dir.Write("head.bin", std::string(100, 'h') + std::string(900, 'b'));
    std::string out;
    ASSERT_TRUE(qv::ReadFilePrefix(dir / "head.bin", out, 100));
    EXPECT_EQ(out, std::string(100, 'h'));
    ASSERT_TRUE(qv::ReadFilePrefix(dir / "head.bin", out, 5000));  // a shorter file: all of it
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_FALSE(qv::ReadFilePrefix(dir / "absent.bin", out, 100));
    std::filesystem::create_directories(dir / "folder");
    EXPECT_FALSE(qv::ReadFilePrefix(dir / "folder", out, 100));
}

TEST(Cp1252, RoundTripsEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string utf8 = qv::Cp1252ToUtf8(all);
    EXPECT_EQ(qv::Utf8ToCp1252(utf8), all);
}

TEST(Cp1252, MapsTheSpecialRangeAndUndefinedBytes) {
    EXPECT_EQ(qv::Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(qv::Cp1252ToUtf8("\x93x\x94"), "\xE2\x80\x9Cx\xE2\x80\x9D");
    EXPECT_EQ(qv::Cp1252ToUtf8("\x81"), "\xC2\x81");  // undefined: same code point
    EXPECT_EQ(qv::Cp1252ToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(qv::Utf8ToCp1252("\xE4\xB8\xAD"), "?");  // outside 1252
}

TEST(Json, EscapesControlsAndConvertsText) {
    std::string o = qv::JsonObject().Str("t", std::string("a\x02\"\\\xE9", 5)).Int("n", -3).Bool("b", true).Done();
    EXPECT_EQ(o, "{\"t\":\"a\\u0002\\\"\\\\\xC3\xA9\",\"n\":-3,\"b\":true}");
    qv::JsonValue v;
    ASSERT_TRUE(qv::ParseJson(o, v));
    EXPECT_EQ(v.StringOr("t", ""), "a\x02\"\\\xC3\xA9");
    EXPECT_EQ(v.IntOr("n", 0), -3);
    EXPECT_FALSE(qv::ParseJson("{\"a\":1", v));
}

TEST(Files, FindsReporterFilesWithoutRegardToCase) {
    qvtest::TempDir dir;
    dir.Write("smith.inf", "x");
    EXPECT_EQ(qv::ResolveFileName(dir / "SMITH.INF"), dir / "smith.inf");
    EXPECT_EQ(qv::ResolveFileName(dir / "smith.inf"), dir / "smith.inf");
    // A file that does not exist keeps the name as written.
    EXPECT_EQ(qv::ResolveFileName(dir / "NEW.INF"), dir / "NEW.INF");
}

TEST(Files, ReplaceKeepsOldFileWhenWriterFails) {
    qvtest::TempDir dir;
    std::string p = dir.Write("dict.per", "old");
    EXPECT_FALSE(qv::ReplaceFileWith(p, [](std::FILE* f) {
        std::fputs("half", f);
        return false;
    }));
    EXPECT_EQ(qvtest::ReadFile(p), "old");
    EXPECT_TRUE(qv::ReplaceFile(p, "new"));
    EXPECT_EQ(qvtest::ReadFile(p), "new");
    // No temporary file is left behind.
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) count += e.is_regular_file();
    EXPECT_EQ(count, 1);
}

TEST(Files, DataDirectoryFollowsQvhome) {
    qvtest::TempDir dir;
    EXPECT_EQ(qv::DataDirectory(), dir / "home");
    dir.Write("home/common.wds", "the\r\n");
    EXPECT_EQ(qv::FindInstalledFile("common.wds"), dir / "home/common.wds");
}

TEST(Files, PathPieces) {
    EXPECT_EQ(qv::DirectoryOf("/a/b/SMITH.WRK"), "/a/b");
    EXPECT_EQ(qv::DirectoryOf("SMITH.WRK"), "");
    EXPECT_EQ(qv::StemOf("/a/b/SMITH.WRK"), "SMITH");
    EXPECT_EQ(qv::ExtensionOf("/a/b/SMITH.WRK"), ".WRK");
    EXPECT_EQ(qv::JoinPath("", "x"), "x");
}

}  // namespace

namespace {

// True when this process has no child at all (neither running nor a zombie).
bool HasNoChildren() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

}  // namespace

TEST(StartProcess, LeavesNoChildBehindHoweverLongTheProgramRuns) {
    ASSERT_TRUE(HasNoChildren());
    // Outlives any short look at it, then ends while nobody here waits for it.
    ASSERT_TRUE(qv::StartProcess("sleep", {"0.3"}));
    EXPECT_TRUE(HasNoChildren());
    ::usleep(500 * 1000);
    EXPECT_TRUE(HasNoChildren());
    // One that ends at once.
    ASSERT_TRUE(qv::StartProcess("/bin/true", {}));
    ::usleep(100 * 1000);
    EXPECT_TRUE(HasNoChildren());
}

TEST(StartProcess, ProgramsThatCannotStartAreTold) {
    qvtest::TempDir dir;
    dir.Write("not-executable", "#!/bin/sh\n");
    EXPECT_FALSE(qv::StartProcess("/nonexistent/program", {}));
    EXPECT_FALSE(qv::StartProcess("no-such-program-on-path-anywhere", {}));
    EXPECT_FALSE(qv::StartProcess(dir / "not-executable", {}));
    EXPECT_TRUE(HasNoChildren());
    // Arguments reach the program as given (no shell).
    const std::string out = dir / "out.txt";
    ASSERT_TRUE(qv::StartProcess("/usr/bin/touch", {out}));
    // The program runs on its own: its file is waited for (up to 10 s on a loaded machine).
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i) ::usleep(10 * 1000);
    EXPECT_TRUE(std::filesystem::exists(out));
}
