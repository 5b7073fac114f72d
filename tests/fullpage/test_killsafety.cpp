// The page log pages.prt, killed anywhere while a line is added and made to fail with a
// full disk and input/output errors: it keeps its earlier lines whole, and a line that
// cannot be added is told, while the print itself still counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/ui.h"
#include "fullpage/pagelog.h"
#include "tests/support/killharness.h"
#include "tests/support/testsupport.h"

namespace {

qvtest::RewriteCase PageLogCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/pages.prt", "01/02/27  SMITH     JOB.WRK            12\r\n");
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        ::setenv("QVHOME", dir.c_str(), 1);
        qv::AppendPageLog("SMITH", "JOB.WRK", 3, ui);
        return true;  // the job was printed, whatever became of its log line
    };
    c.targets = {"pages.prt"};
    // One line appended with O_APPEND: a line is there whole or not at all. Its date is
    // today's, so two runs agree on everything else.
    c.same = [](const std::string&, const std::string& a, const std::string& b) {
        return a.size() == b.size() && a.compare(0, 43, b, 0, 43) == 0 && a.compare(51, std::string::npos, b, 51) == 0;
    };
    c.succeedsDespiteWriteError = true;
    return c;
}

TEST(KillSafety, PageLog) { qvtest::CheckKillAnywhere(PageLogCase()); }
TEST(FullDisk, PageLog) { qvtest::CheckFullDisk(PageLogCase()); }
TEST(WriteErrors, PageLog) { qvtest::CheckWriteErrors(PageLogCase()); }

}  // namespace
