// The common word list (common.wds), killed anywhere while it is saved and saved on
// a full disk.
#include <gtest/gtest.h>

#include <string>

#include "common/ui.h"
#include "condensed/commonwords.h"
#include "tests/support/killharness.h"
#include "tests/support/testsupport.h"

namespace {

qvtest::RewriteCase CommonWordsCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) { qvtest::WriteFile(dir + "/common.wds", "a\r\nand\r\nthe\r\n"); };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        qv::CommonWordList list;
        list.Open(dir);
        return list.Insert("witness", ui) && list.Save(ui);
    };
    c.targets = {"common.wds"};
    return c;
}

TEST(KillSafety, CommonWords) { qvtest::CheckKillAnywhere(CommonWordsCase()); }
TEST(FullDisk, CommonWords) { qvtest::CheckFullDisk(CommonWordsCase()); }
TEST(WriteErrors, CommonWords) { qvtest::CheckWriteErrors(CommonWordsCase()); }

}  // namespace
