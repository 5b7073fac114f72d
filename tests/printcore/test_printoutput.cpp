// The PDF file both print programs write for a PDF name.
#include <gtest/gtest.h>

#include "common/files.h"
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
