// The editing program's words on the print programs' command lines, and a transcript
// named on its own as a file manager passes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printcore/editorcommandline.h"

namespace {

struct Case {
    const char* name;
    std::vector<std::string> words;
    bool ok;
    bool hasJob;
    bool fromFile;
    const char* job;
    bool pdf;
};

TEST(EditorCommandLine, JobWordsAndBareFiles) {
    const Case cases[] = {
        {"job= with switches after it", {"job=X.WRK", "/PDF", "--batch"}, true, true, false, "X.WRK", true},
        {"job= name with blanks", {"job=My", "Job.WRK", "nopost"}, true, true, false, "My Job.WRK", false},
        {"bare file keeps its blanks", {"/home/r/My Job.WRK"}, true, true, true, "/home/r/My Job.WRK", false},
        {"bare file among switches", {"--batch", "/PDF", "SMITH.WRK"}, true, true, true, "SMITH.WRK", true},
        {"second bare file refused", {"A.WRK", "B.WRK"}, false, false, false, "", false},
        {"bare word after job= is its name", {"job=A", "B"}, true, true, false, "A B", false},
        {"bare file then job= refused", {"A.WRK", "/PDF", "stray"}, false, false, false, "", false},
        {"nothing", {}, true, false, false, "", false},
    };
    for (const Case& c : cases) {
        qv::EditorCommandLine out;
        std::string error;
        bool ok = qv::SplitEditorCommandLine(c.words, [](const std::string&) { return false; }, out, error);
        ASSERT_EQ(ok, c.ok) << c.name << ": " << error;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(out.hasJob, c.hasJob) << c.name;
        EXPECT_EQ(out.jobFromFile, c.fromFile) << c.name;
        EXPECT_EQ(out.job, c.job) << c.name;
        EXPECT_EQ(out.pdfAtStart, c.pdf) << c.name;
    }
}

}  // namespace
