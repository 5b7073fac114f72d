// The editing program's words on the print programs' command line, as both programs
// split them: "job=" with a name that may hold blanks, "/PDF" and "nopost" anywhere.
#include <gtest/gtest.h>

#include "printcore/editorcommandline.h"

namespace {

// Runs rows of command-line words through SplitEditorCommandLine and compares the job name, the
// switches and the options it hands back. TakesValue plays the part of a print program's option
// table: it tells the splitter which options own the next word, so the 4 in "--pages 4" stays with
// its option and is not read as a transcript name. The tests take the job given with "job=", then
// the job given as a bare word, then words that fit nowhere and must fail.
bool TakesValue(const std::string& name) { return name == "--pages" || name == "--pdf-name"; }

// Rows fill this by position, so the order of the fields matters: pdf and noPost swapped would
// still compile.
struct Case {
    const char* what;
    std::vector<std::string> words;
    bool hasJob;
    std::string job;
    bool pdf;
    bool noPost;
    // What is left for the option table, in the order given, each value still behind its option.
    std::vector<std::string> options;
};

TEST(EditorCommandLine, JobNamesRunUpToTheNextSwitch) {
    const Case cases[] = {
        {"quoted name with a blank", {"job=My Job.WRK"}, true, "My Job.WRK", false, false, {}},
        {"unquoted name with a blank", {"job=My", "Job.WRK"}, true, "My Job.WRK", false, false, {}},
        {"switches after the name", {"job=X.WRK", "/PDF", "--batch"}, true, "X.WRK", true, false, {"--batch"}},
        {"name before nopost", {"job=My", "Job.WRK", "nopost"}, true, "My Job.WRK", false, true, {}},
        {"switches first",
         {"/PDF", "nopost", "--batch", "job=/data/my", "job.wrk"},
         true,
         "/data/my job.wrk",
         true,
         true,
         {"--batch"}},
        {"options with values around the name",
         {"--pages", "4", "job=a", "b", "--pdf-name", "out", "/PDF"},
         true,
         "a b",
         true,
         false,
         {"--pages", "4", "--pdf-name", "out"}},
        {"inline value", {"--pages=4-7", "job=X"}, true, "X", false, false, {"--pages=4-7"}},
        {"name in the next words", {"job=", "My", "Job.WRK"}, true, "My Job.WRK", false, false, {}},
        {"no job", {"--batch", "/PDF"}, false, "", true, false, {"--batch"}},
        {"nothing", {}, false, "", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so a flag set by one row cannot satisfy the next.
        qv::EditorCommandLine out;
        std::string error;
        ASSERT_TRUE(qv::SplitEditorCommandLine(c.words, TakesValue, out, error)) << error;
        EXPECT_EQ(out.hasJob, c.hasJob);
        EXPECT_EQ(out.job, c.job);
        EXPECT_EQ(out.pdfAtStart, c.pdf);
        EXPECT_EQ(out.noPost, c.noPost);
        EXPECT_EQ(out.options, c.options);
    }
}

TEST(EditorCommandLine, ATranscriptNamedOnItsOwnIsTheJob) {
    // A file manager passes the transcript as one bare argument, blanks and all.
    const Case cases[] = {
        {"bare file keeps its blanks", {"/home/r/My Job.WRK"}, true, "/home/r/My Job.WRK", false, false, {}},
        {"bare file among switches", {"--batch", "/PDF", "SMITH.WRK"}, true, "SMITH.WRK", true, false, {"--batch"}},
        {"bare file before options", {"SMITH.WRK", "--pages", "4"}, true, "SMITH.WRK", false, false, {"--pages", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qv::EditorCommandLine out;
        std::string error;
        ASSERT_TRUE(qv::SplitEditorCommandLine(c.words, TakesValue, out, error)) << error;
        EXPECT_TRUE(out.jobFromFile);
        EXPECT_EQ(out.hasJob, c.hasJob);
        EXPECT_EQ(out.job, c.job);
        EXPECT_EQ(out.pdfAtStart, c.pdf);
        EXPECT_EQ(out.options, c.options);
    }
    // With "job=" there is a job too, but jobFromFile stays clear: the flag tells how the name was
    // given, not that there is one.
    qv::EditorCommandLine out;
    std::string error;
    ASSERT_TRUE(qv::SplitEditorCommandLine({"job=X.WRK", "/PDF"}, TakesValue, out, error));
    EXPECT_FALSE(out.jobFromFile);
}

// The stray word must come last in its row, as the message is searched for words.back(). In the
// third row "--batch" has ended the name, so "stray" cannot join it; straight after "job=X" it
// would make the name "X stray".
TEST(EditorCommandLine, StrayWordsAreRefused) {
    // Only one transcript: a word beside a job already named is refused.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"X.WRK", "Y.WRK"}, {"/PDF", "X.WRK", "/PDF", "stray"}, {"job=X", "--batch", "stray"}}) {
        qv::EditorCommandLine out;
        std::string error;
        EXPECT_FALSE(qv::SplitEditorCommandLine(words, TakesValue, out, error)) << words.back();
        EXPECT_NE(error.find(words.back()), std::string::npos) << error;
    }
}

}  // namespace
