// Program start without a display: one line on standard error (naming --batch where
// the program has one, else what it needs) and exit code 2, instead of an abort inside
// the window system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "desktop/startup.h"
#include "tests/support/testsupport.h"

namespace {

// Removes the display variables for the test's scope.
class NoDisplay {
public:
    // Notes each variable's value, then removes it. An unset variable is kept as nullopt, apart
    // from one set to an empty string.
    NoDisplay() {
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            // The value is copied into a string before unsetenv, since the pointer from getenv may
            // not stay valid after the environment changes.
            saved_[index_] = old ? std::optional<std::string>(old) : std::nullopt;
            ++index_;
            unsetenv(v);
        }
    }
    // Puts back only what was set before. A variable that was unset at the start and that a test
    // sets is not removed here, so the test has to unset it itself.
    ~NoDisplay() {
        for (int i = 0; i < 3; ++i)
            if (saved_[i]) setenv(kVars[i], saved_[i]->c_str(), 1);
    }

private:
    // Entry i of saved_ belongs to entry i here; a further variable needs both sizes and the
    // destructor's loop bound raised.
    static constexpr const char* kVars[3] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::optional<std::string> saved_[3];
    int index_ = 0;
};

TEST(Startup, DisplayVariablesDecide) {
    NoDisplay none;
    EXPECT_FALSE(qv::DisplayAvailable());
    setenv("DISPLAY", ":7", 1);
    EXPECT_TRUE(qv::DisplayAvailable());
    // Removed so that the next check rests on QT_QPA_PLATFORM alone: a platform without a screen
    // counts as a display too.
    unsetenv("DISPLAY");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_TRUE(qv::DisplayAvailable());
    unsetenv("QT_QPA_PLATFORM");
}

TEST(Startup, VelmarWithoutDisplayNamesBatchAndExits2) {
    qvtest::TempDir dir;
    // Has to stand before RunProgram, so that the variables are gone when the program starts.
    NoDisplay none;
    std::string out, err;
    int rc = qvtest::RunProgram("programs/velmar/velmar", {}, out, err, "", dir.path());
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(qvtest::Lines(err).size(), 1u) << err;
    EXPECT_NE(err.find("--batch"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

TEST(Startup, StenoWithoutDisplaySaysItNeedsOneAndNotBatch) {
    qvtest::TempDir dir;
    NoDisplay none;
    std::string out, err;
    int rc = qvtest::RunProgram("programs/steno/steno", {}, out, err, "", dir.path());
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(qvtest::Lines(err).size(), 1u) << err;
    // Steno's message must not offer an option that the program lacks, so the absence of --batch
    // is checked as well as the text.
    EXPECT_EQ(err.find("--batch"), std::string::npos) << "steno has no --batch: " << err;
    EXPECT_NE(err.find("needs a graphical desktop"), std::string::npos) << err;
    EXPECT_NE(err.find("DISPLAY"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

TEST(Startup, EveryProgramAnswersVersionWithoutADisplay) {
    NoDisplay none;
    const char* programs[][2] = {{"velmar", "programs/velmar/velmar"},
                                 {"tessalin", "programs/tessalin/tessalin"},
                                 {"steno", "programs/steno/steno"},
                                 {"qvtool", "qvtool/qvtool"}};
    for (const auto& p : programs) {
        // Made anew in each round, so no program sees files that the one before it left behind.
        qvtest::TempDir dir;
        std::string out, err;
        int rc = qvtest::RunProgram(p[1], {"--version"}, out, err, "", dir.path());
        EXPECT_EQ(rc, 0) << p[0] << ": " << err;
        std::vector<std::string> lines = qvtest::Lines(out);
        ASSERT_FALSE(lines.empty()) << p[0];
        // Only the first line is fixed, as in "velmar (Quorvanta) " followed by the version;
        // further lines may follow it.
        EXPECT_EQ(lines[0], std::string(p[0]) + " (Quorvanta) " + QV_VERSION) << p[0];
        EXPECT_EQ(err, "") << p[0];
    }
}

TEST(Startup, VelmarBatchStillRunsWithoutDisplay) {
    qvtest::TempDir dir;
    NoDisplay none;
    std::string out, err;
    // A job that does not exist: the batch run reports it and ends without windows.
    qvtest::RunProgram("programs/velmar/velmar", {"--batch", "job=MISSING.WRK"}, out, err, "", dir.path());
    // The exit status is not looked at; the message about the missing job shows that the run got
    // past the display check.
    EXPECT_EQ(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("not found"), std::string::npos) << err;
}

// --batch on a transcript that is not there: the reader's message, then the path, on
// standard error, and exit status 1; nothing else is said first.
TEST(Startup, BatchTellsAMissingTranscriptAndItsPath) {
    for (const char* program : {"programs/velmar/velmar", "programs/tessalin/tessalin"}) {
        qvtest::TempDir dir;
        NoDisplay none;
        std::string out, err;
        EXPECT_EQ(qvtest::RunProgram(program, {"--batch", "job=NOSUCH.WRK", "--pdf"}, out, err, "", dir.path()), 1)
            << program << ": " << err;
        std::vector<std::string> lines = qvtest::Lines(err);
        // Guards the use of lines[1] below. More than two lines are accepted, but the message must
        // be the first, with its spaces at both ends.
        ASSERT_GE(lines.size(), 2u) << program << ": " << err;
        EXPECT_EQ(lines[0], " Error :  File not found ") << program << ": " << err;
        EXPECT_NE(lines[1].find("NOSUCH.WRK"), std::string::npos) << program << ": " << err;
    }
}

TEST(Startup, BatchOptionsAloneMeanNoWindows) {
    qvtest::TempDir dir;
    NoDisplay none;
    std::string out, err;
    // There is no --batch here: job= and --pdf together must be enough to keep the program from
    // asking for a display.
    qvtest::RunProgram("programs/velmar/velmar", {"job=MISSING.WRK", "--pdf"}, out, err, "", dir.path());
    EXPECT_EQ(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("not found"), std::string::npos) << err;
}

}  // namespace
