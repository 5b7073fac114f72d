// The settings files and the current-job file QUORVANT.DAT, killed anywhere while
// they are written and written on a full disk. These writers have no user interface:
// they report a failed write by their result, and their callers tell the user.
#include <gtest/gtest.h>

#include <string>

#include "common/settings.h"
#include "common/ui.h"
#include "tests/support/killharness.h"
#include "tests/support/testsupport.h"

namespace {

qvtest::RewriteCase SettingsCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qv::EditSettings edit;
        edit.setBreakInterval(5);
        edit.Write(dir + "/EDIT.ATF");
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface&) {
        qv::EditSettings edit;
        edit.Read(dir + "/EDIT.ATF");
        edit.setBreakInterval(15);
        edit.setSetBreak(1);
        return edit.Write(dir + "/EDIT.ATF") == static_cast<int>(qv::EditSettings::kSize);
    };
    c.targets = {"EDIT.ATF"};
    c.reportsByResultOnly = true;
    return c;
}

qvtest::RewriteCase CurrentJobCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) { qvtest::WriteFile(dir + "/QUORVANT.DAT", "smith.wrk rjones\r\n"); };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface&) {
        return qv::StoreCurrentJob(dir, "JONES", "RJONES");
    };
    c.targets = {"QUORVANT.DAT"};
    c.reportsByResultOnly = true;
    return c;
}

TEST(KillSafety, SettingsFile) { qvtest::CheckKillAnywhere(SettingsCase()); }
TEST(KillSafety, CurrentJobFile) { qvtest::CheckKillAnywhere(CurrentJobCase()); }
TEST(FullDisk, SettingsFile) { qvtest::CheckFullDisk(SettingsCase()); }
TEST(FullDisk, CurrentJobFile) { qvtest::CheckFullDisk(CurrentJobCase()); }
TEST(WriteErrors, SettingsFile) { qvtest::CheckWriteErrors(SettingsCase()); }
TEST(WriteErrors, CurrentJobFile) { qvtest::CheckWriteErrors(CurrentJobCase()); }

}  // namespace
