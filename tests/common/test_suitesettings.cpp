// The suite's own settings file: values read and written, other lines and unknown keys
// kept, bad numbers and unwritable files told.
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/files.h"
#include "common/suitesettings.h"
#include "tests/support/testsupport.h"

namespace {

TEST(SuiteSettings, ReadsValuesAndKeepsWhatItDoesNotKnow) {
    qv::SuiteSettings s;
    s.Parse(
        "# written by a newer version\r\nfiling.pdfa = 1\n  Audio.Speed=0.7  \nnot a setting\nfuture.key = x=y\n"
        "audio.speed = 0.8\n");
    EXPECT_TRUE(s.GetBool("filing.pdfa", false));
    EXPECT_EQ(s.Get("AUDIO.SPEED"), "0.8");  // keys without regard to case; the later line wins
    EXPECT_EQ(s.Get("future.key"), "x=y");
    EXPECT_EQ(s.Get("missing", "fallback"), "fallback");
    s.SetInt("audio.skipSeconds", 5);
    s.Set("audio.speed", "0.7");
    s.Remove("filing.pdfa");
    EXPECT_EQ(
        s.Text(),
        "# written by a newer version\nAudio.Speed = 0.7\nnot a setting\nfuture.key = x=y\naudio.skipSeconds = 5\n");
}

TEST(SuiteSettings, NumbersAndFlagsOutsideTheirRangeGiveTheFallback) {
    qv::SuiteSettings s;
    s.Parse("a = 12\nb = 12x\nc = -3\nd = 99999999999999999999\ne = yes\nf = Off\ng = maybe\n");
    EXPECT_EQ(s.GetInt("a", 7, 0, 100), 12);
    EXPECT_EQ(s.GetInt("b", 7, 0, 100), 7);
    EXPECT_EQ(s.GetInt("c", 7, 0, 100), 7);
    EXPECT_EQ(s.GetInt("d", 7, 0, 100), 7);
    EXPECT_EQ(s.GetInt("none", 7, 0, 100), 7);
    EXPECT_TRUE(s.GetBool("e", false));
    EXPECT_FALSE(s.GetBool("f", true));
    EXPECT_TRUE(s.GetBool("g", true));
    // A value cannot break the file into two lines.
    s.Set("h", "one\ntwo");
    qv::SuiteSettings again;
    again.Parse(s.Text());
    EXPECT_EQ(again.Get("h"), "one two");
}

TEST(SuiteSettings, SavesWholeAndLoadsBackAndTellsAFailure) {
    qvtest::TempDir dir;
    qv::SuiteSettings s;
    std::string error;
    ASSERT_TRUE(s.Load(dir / "quorvanta.cfg", &error)) << error;  // missing: empty settings
    EXPECT_FALSE(s.Has("x"));
    s.SetBool("filing.pdfa", true);
    ASSERT_TRUE(s.Save(dir / "quorvanta.cfg", &error)) << error;
    qv::SuiteSettings back;
    ASSERT_TRUE(back.Load(dir / "quorvanta.cfg", &error)) << error;
    EXPECT_TRUE(back.GetBool("filing.pdfa", false));
    EXPECT_EQ(qvtest::ReadFile(dir / "quorvanta.cfg"), "filing.pdfa = 1\n");

    // A folder that is not there: nothing is written, and the reason is told.
    back.SetBool("filing.pdfa", false);
    EXPECT_FALSE(back.Save(dir / "missing/quorvanta.cfg", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(qv::FileExists(dir / "missing/quorvanta.cfg"));
}

// A file that is there but whose reading fails part way (a link to a file every read of
// which fails) is refused with the system's reason, not taken as empty settings.
TEST(SuiteSettings, AReadErrorIsNoEmptyFile) {
    qvtest::TempDir dir;
    const std::string path = dir / "quorvanta.cfg";
    ASSERT_EQ(::symlink("/proc/self/mem", path.c_str()), 0);
    qv::SuiteSettings s;
    std::string error;
    EXPECT_FALSE(s.Load(path, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
