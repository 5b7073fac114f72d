/*
 * Checks qv::CommonWordList, a sorted list of words kept in common.wds. Open finds and reads the
 * file, Insert and Delete change the list in memory, and Save writes a changed list back to the
 * path it was read from. A ScriptedUserInterface stands in for the user: it gives the queued
 * answers and keeps the messages shown. The tests compare the words in memory and the exact bytes
 * of the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/files.h"
#include "common/ui.h"
#include "condensed/commonwords.h"
#include "tests/support/testsupport.h"

namespace {

TEST(CommonWords, ReadsSortedWithoutRegardToCaseAndWritesCrLf) {
    qvtest::TempDir dir;
    dir.Write("common.wds", "mango\r\napple\r\n\r\nthe");  // last line without a line end
    qv::CommonWordList list;
    list.Open(dir.path());
    // The empty line in the file does not become a word.
    EXPECT_EQ(list.words(), (std::vector<std::string>{"apple", "mango", "the"}));
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(list.Insert("Zebra", ui));
    ASSERT_TRUE(list.Insert("Banana", ui));
    // By character codes the capitals would come first; here Banana stands between apple and
    // mango.
    EXPECT_EQ(list.words(), (std::vector<std::string>{"apple", "Banana", "mango", "the", "Zebra"}));
    EXPECT_TRUE(list.changed());
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(qvtest::ReadFile(dir / "common.wds"), "apple\r\nBanana\r\nmango\r\nthe\r\nZebra\r\n");
}

TEST(CommonWords, RefusesWordsThatDoNotStartWithDollarDigitOrLetter) {
    qvtest::TempDir dir;
    qv::CommonWordList list;
    list.Open(dir.path());
    qv::ScriptedUserInterface ui;
    EXPECT_FALSE(list.Insert("-dash", ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, " Invalid Word ");
    EXPECT_EQ(ui.shown[0].text, "Word must start with $, 0-9 or a-z");
    EXPECT_FALSE(list.Insert("", ui));  // an empty text is a cancel, nothing shown
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(list.Insert("$100", ui));
    EXPECT_TRUE(list.Insert("9th", ui));
    EXPECT_TRUE(list.Insert(std::string(40, 'x'), ui));
    // A word of 40 characters is cut to 30 and still accepted.
    EXPECT_EQ(list.words().back(), std::string(30, 'x'));
    EXPECT_EQ(list.words().size(), 3u);
}

// Only Save writes: the editor's Cancel (tessalin's window tests drive it) drops the
// model unsaved.
TEST(CommonWords, InsertWritesNothingBeforeSave) {
    qvtest::TempDir dir;
    dir.Write("common.wds", "a\r\nof\r\n");
    qv::CommonWordList list;
    list.Open(dir.path());
    qv::ScriptedUserInterface ui;
    ASSERT_TRUE(list.Insert("word", ui));
    EXPECT_TRUE(list.changed());
    EXPECT_EQ(qvtest::ReadFile(dir / "common.wds"), "a\r\nof\r\n");
}

TEST(CommonWords, DeleteAsksAndNoKeepsTheWord) {
    qvtest::TempDir dir;
    dir.Write("common.wds", "a\r\nof\r\n");
    qv::CommonWordList list;
    list.Open(dir.path());
    qv::ScriptedUserInterface ui;
    // The answers are used in order: the first Delete gets No and the second Yes.
    ui.answers = {qv::Answer::No, qv::Answer::Yes};
    // Index 1 is "of" in the sorted list, and it stays valid for the second try because No changes
    // nothing.
    EXPECT_FALSE(list.Delete(1, ui));
    EXPECT_FALSE(list.changed());
    EXPECT_TRUE(list.Delete(1, ui));
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].caption, " Confirm Delete ");
    EXPECT_EQ(ui.shown[0].text, "Do you really wish \n to delete 'of'?");
    EXPECT_EQ(list.words(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(list.Save());
    EXPECT_EQ(qvtest::ReadFile(dir / "common.wds"), "a\r\n");
}

TEST(CommonWords, ReadOnlyFileIsMadeWritableAndRewritten) {
    qvtest::TempDir dir;
    std::string path = dir.Write("COMMON.WDS", "the\r\n");
    ::chmod(path.c_str(), 0444);
    qv::CommonWordList list;
    list.Open(dir.path());
    ASSERT_EQ(list.path(), path);  // found without regard to case, written back there
    qv::ScriptedUserInterface ui;
    EXPECT_TRUE(list.Insert("and", ui));
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(qvtest::ReadFile(path), "and\r\nthe\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The file was set to 0444, so the owner's write permission must have been added by Save.
    EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST(CommonWords, FallsBackToTheInstallDirectoryAndWritesThere) {
    qvtest::TempDir dir;
    // The job's own directory has no list, so Open turns to this one.
    qvtest::WriteFile(qv::DataDirectory() + "/common.wds", "of\n");
    qv::CommonWordList list;
    list.Open(dir.path());
    EXPECT_EQ(list.words(), (std::vector<std::string>{"of"}));
    EXPECT_EQ(list.path(), qv::DataDirectory() + "/common.wds");
    qv::ScriptedUserInterface ui;
    EXPECT_TRUE(list.Insert("by", ui));
    ASSERT_TRUE(list.Save());
    // The file had bare line feeds; saving gives every line CR LF.
    EXPECT_EQ(qvtest::ReadFile(qv::DataDirectory() + "/common.wds"), "by\r\nof\r\n");
    EXPECT_FALSE(qv::FileExists(dir / "common.wds"));
}

TEST(CommonWords, UnchangedListIsNotWritten) {
    qvtest::TempDir dir;
    dir.Write("common.wds", "b\na\n");
    qv::CommonWordList list;
    list.Open(dir.path());
    EXPECT_TRUE(list.Save());
    // Saving succeeds without writing: a rewrite would have sorted the words and changed the line
    // ends, giving "a\r\nb\r\n".
    EXPECT_EQ(qvtest::ReadFile(dir / "common.wds"), "b\na\n");
}

}  // namespace
