// The PDF file both print programs write for a PDF name.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/files.h"
#include "common/ui.h"
#include "printcore/pdfoutput.h"
#include "tests/support/testsupport.h"

namespace {

TEST(PdfOutput, UpperCaseExtensionAndAnExistingFileInAnyCase) {
    qvtest::TempDir dir;
    EXPECT_EQ(qv::PdfOutputPath(dir / "SMITH"), dir / "SMITH.PDF");
    // An earlier file written as "smith.pdf" is the one replaced: no second file beside it.
    dir.Write("smith.pdf", "old");
    EXPECT_EQ(qv::PdfOutputPath(dir / "smith"), dir / "smith.pdf");
}

}  // namespace

namespace {

// A PDF's folder is tried before anything is printed: the user's file and the
// system's reason, and no file left behind either way.
TEST(PdfOutput, AnUnwritableFolderIsFoundWithItsReason) {
    qvtest::TempDir dir;
    dir.Write("plain", "a file, not a folder");
    struct Case {
        std::string path;
        bool writable;
        const char* reason;
    } cases[] = {
        {dir / "SMITH.PDF", true, ""},
        {dir / "missing/SMITH.PDF", false, "No such file or directory"},
        {dir / "plain/SMITH.PDF", false, "Not a directory"},
        {"/sys/SMITH.PDF", false, "Permission denied"},  // refused even to the superuser
    };
    for (const Case& c : cases) {
        std::string reason = "unset";
        EXPECT_EQ(qv::CanWriteOutputFile(c.path, reason), c.writable) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }
    EXPECT_FALSE(qv::FileExists(dir / "SMITH.PDF"));
    size_t left = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left += e.path().filename() != "home";
    EXPECT_EQ(left, 1u) << "only the plain file: no probe is left behind";

    qv::ScriptedUserInterface ui;
    EXPECT_FALSE(qv::CheckPdfOutputWritable(dir / "missing/SMITH.PDF", ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Quorvanta - PDF Error");
    EXPECT_EQ(ui.shown[0].text,
              "The PDF file " + dir / "missing/SMITH.PDF" + " could not be written:\nNo such file or directory.");
    EXPECT_TRUE(qv::CheckPdfOutputWritable(dir / "SMITH.PDF", ui));
    EXPECT_EQ(ui.shown.size(), 1u);
}

TEST(PdfOutput, SettingsNotSavedNamesTheFileAndTheReason) {
    qvtest::TempDir dir;
    EXPECT_EQ(qv::SettingsNotSavedText(dir / "print.atf", EACCES),
              "The print settings could not be saved in " + dir / "print.atf" + ":\nPermission denied.");
    EXPECT_EQ(qv::SettingsNotSavedText(dir / "print.atf", 0),
              "The print settings could not be saved in " + dir / "print.atf" + ".");
}

}  // namespace
