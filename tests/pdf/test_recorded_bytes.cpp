// The bytes of reproducible PDF files as they were recorded: with SOURCE_DATE_EPOCH set,
// an unencrypted file repeats byte for byte, so its SHA-256 pins every number, string,
// compressed stream and cross-reference entry the PDF writer puts in it. The sample
// jobs printed by velmar and tessalin depend on the installed fonts and on cairo; the
// hand-made drawn documents finished here depend on neither (only on the compression
// and colour-profile libraries of the build machine's Debian release).
//
// A change that alters these bytes on purpose records the new values here and says
// why in its message; one that should not alter them fails.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/ui.h"
#include "pdf/pdfdrawn.h"
#include "pdf/pdfnavigation.h"
#include "pdf/signappearance.h"
#include "tests/support/testsupport.h"

namespace {

std::string Sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    std::string out;
    char hex[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        out += hex;
    }
    return out;
}

// A drawn document of the plain kind the drawing library writes: PDF 1.5, one classic
// cross-reference table with two-byte line ends, every object of generation 0. Its
// pages carry `marks` (one content stream each, drawn in Helvetica).
std::string HandMadeDrawn(const std::vector<std::string>& marks, const std::string& creationDate) {
    std::vector<std::string> objects;
    const int pages = static_cast<int>(marks.size());
    // 1 catalog, 2 page tree, 3 font, 4 information, then a page and its content each.
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(5 + 2 * p) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    objects.push_back("<< /Producer (hand made) /CreationDate (" + creationDate + ") >>");
    for (int p = 0; p < pages; ++p) {
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 612 792 ] /Resources << /Font << /F1 3 0 R >> "
            ">> /Contents " +
            std::to_string(6 + 2 * p) + " 0 R >>");
        const std::string content = "BT /F1 12 Tf 72 700 Td (" + marks[static_cast<size_t>(p)] + ") Tj ET\n";
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    std::string pdf = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t at : offsets) {
        char row[24];
        std::snprintf(row, sizeof row, "%010zu 00000 n \n", at);
        pdf += row;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Navigation at the places the device puts it (multiples of 0.06 point, a device unit
// at 1200 dots per inch) and at places of no such measure: labels in roman numerals
// and with a prefix, a title and an author of code page 1252, a link to a web address
// and one to another file.
qv::PdfNavigation HandMadeNavigation() {
    qv::PdfNavigation nav;
    nav.destinations = {{"Smith:1", 0, 72.06f},
                        {"Smith:2", 1, 100.5f},
                        {"index-caf\xE9", 2, 333.333f},
                        {"end", 2, 791.94f}};
    nav.links = {{0, 72, 100.02f, 60.5f, 12.06f, "Smith:2", false},
                 {1, 36.3f, 200.7f, 80, 11.94f, "end", false},
                 {1, 72.01f, 240.99f, 80.33f, 12, "https://example.invalid/a(b)", true},
                 {2, 300.12f, 120.18f, 40, 12, "Smith:1", false},
                 {2, 310, 130, 40, 12, "far", false, "OTHER-2.PDF"}};
    nav.outline = {{0, "Transcript", "Smith:1"},
                   {1, "Page two \x96 caf\xE9", "Smith:2"},
                   {0, "Index", "index-caf\xE9"}};
    nav.pageLabels = {"i", "ii", "A-1"};
    nav.title = "Smith v. Jones \x97 Volume 1";
    nav.author = "Pat Reporter, CSR";
    return nav;
}

struct WriterCase {
    const char* name;
    bool filingCopy;
    bool withNavigation;
    const char* sha256;
};

class RecordedWriterBytes : public ::testing::TestWithParam<WriterCase> {};

TEST_P(RecordedWriterBytes, TheFinishedFileHasTheRecordedBytes) {
    const WriterCase& c = GetParam();
    qvtest::TempDir dir;
    qvtest::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1700000000");  // the filing copy's profile is dated
    const std::string drawn = HandMadeDrawn({"one", "two (2)", "three"}, "D:20240102030405Z");
    qv::PdfNavigation nav;
    if (c.withNavigation) nav = HandMadeNavigation();
    qv::ScriptedUserInterface ui;
    const std::string path = dir / "finished.pdf";
    ASSERT_TRUE(qv::WriteFinishedPdf(drawn, nav, qv::PdfSecurity{}, path, ui, "finished.pdf", c.filingCopy))
        << (ui.shown.empty() ? "" : ui.shown[0].text);
    const std::string bytes = qvtest::ReadFile(path);
    std::string check, err;
    EXPECT_EQ(qvtest::RunProgram("/usr/bin/qpdf", {"--check", path}, check, err), 0) << check << err;
    EXPECT_EQ(Sha256(bytes), c.sha256) << "the finished file's bytes changed";
}

INSTANTIATE_TEST_SUITE_P(
    HandMade, RecordedWriterBytes,
    ::testing::Values(
        WriterCase{"Plain", false, false, "31b1a1f1dd96bef6aef84a80fcb8d8867c5d5a72db82a5064f2e48ac25d32feb"},
        WriterCase{"Navigation", false, true, "cf1e66b0f0bc5c40dd3371b627e5157744e6329d45ac9860387a9f95addda774"},
        WriterCase{"FilingCopy", true, true, "5fd2973b428d9c258ee53c560fc2244feda060115ae5a8a82e6edeae32c929a9"}),
    [](const ::testing::TestParamInfo<WriterCase>& param) { return std::string(param.param.name); });

// Two documents drawn side by side joined into one: renumbered objects, one page tree,
// one cross-reference table.
TEST(RecordedJoinBytes, TheJoinedDocumentHasTheRecordedBytes) {
    const std::vector<std::string> parts = {HandMadeDrawn({"one", "three"}, "D:20240102030405Z"),
                                            HandMadeDrawn({"two", "four"}, "D:20240102030405Z")};
    std::string joined;
    ASSERT_EQ(qv::JoinDrawnDocuments(parts, {0, 1, 0, 1}, joined), "");
    EXPECT_EQ(Sha256(joined), "9f4d267fe89f56e13229fa0bea15c322d4cbfadad6031014373e0a3d8a127480")
        << "the joined document's bytes changed";
}

// The visible signature's content stream, to the byte: boxes of whole twips, halves of
// them (the picture centred), text sizes of no round measure.
TEST(RecordedSignatureAppearance, TheContentStreamsAreAsRecorded) {
    struct Case {
        double width, height;
        const char* name;
        std::vector<std::string> details;
        int pictureWidth, pictureHeight;
        const char* expected;
    };
    const Case cases[] = {
        {216,
         24,
         "Pat Reporter",
         {"Digitally signed by Pat Reporter", "CSR No. 1234", "Date: 2024.01.02"},
         0,
         0,
         "q 0 g\nBT /F1 15.12 Tf\n1 0 0 1 1.2 8.14 Tm (Pat Reporter) Tj\nET\n"
         "BT /F1 6.26 Tf\n1 0 0 1 98.52 17.6 Tm (Digitally signed by Pat Reporter) Tj\n"
         "1 0 0 1 98.52 10.4 Tm (CSR No. 1234) Tj\n1 0 0 1 98.52 3.2 Tm (Date: 2024.01.02) Tj\nET\nQ\n"},
        {100.05,
         60.15,
         "A. Reporter",
         {"", "Sacramento"},
         0,
         0,
         "q 0 g\nBT /F1 17.82 Tf\n1 0 0 1 2 39.56 Tm (A. Reporter) Tj\n1 0 0 1 2 11.49 Tm (Sacramento) Tj\nET\nQ\n"},
        {36.05, 24.35, "", {}, 118, 80, "q 35.92 0 0 24.35 0.07 0 cm /Im1 Do Q\n"},
        {72.15, 36.1, "", {}, 300, 100, "q 72.15 0 0 24.05 0 6.03 cm /Im1 Do Q\n"},
        // Offsets on a tie of the third decimal (4.125) and just below one (5.225 held
        // as 5.22499...): printf's rounding, the even or the nearer neighbour.
        {10, 18.25, "", {}, 1, 1, "q 10 0 0 10 0 4.12 cm /Im1 Do Q\n"},
        {10, 20.45, "", {}, 1, 1, "q 10 0 0 10 0 5.22 cm /Im1 Do Q\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(qv::SignatureAppearance(c.width, c.height, c.name, c.details, c.pictureWidth, c.pictureHeight),
                  c.expected);
    }
}

// The sample job printed by the real programs, as a court reporter prints it.
struct JobCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    const char* file;
    const char* sha256;
};

class RecordedJobBytes : public ::testing::TestWithParam<JobCase> {};

TEST_P(RecordedJobBytes, TheSampleJobHasTheRecordedBytes) {
    const JobCase& c = GetParam();
    qvtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    qvtest::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1700000000");
    ASSERT_EQ(qvtest::RunProgram(c.program, c.args, out, err, "", dir.path()), 0) << err;
    const std::string bytes = qvtest::ReadFile(dir / c.file);
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(Sha256(bytes), c.sha256) << "the PDF file's bytes changed";
}

INSTANTIATE_TEST_SUITE_P(
    SampleJob, RecordedJobBytes,
    ::testing::Values(
        JobCase{"VelmarWithIndex",
                "programs/velmar/velmar",
                {"job=SMITH.WRK", "/PDF", "--batch", "--word-index-pdf"},
                "SMITH.PDF",
                "adfae6c0b6304afbf4faba87a878f3d90c7c5df648f9f70b2d61152ec303dd8b"},
        JobCase{"TessalinFourWithIndex",
                "programs/tessalin/tessalin",
                {"--batch", "job=SMITH.WRK", "--pdf-name", "four", "--pages-per-side", "4", "--index", "with"},
                "four.PDF",
                "181be19853d9b8e0c30a9efa2fc2d9eb1f40cb93d4d4abd84ecbb247fbe24c09"},
        JobCase{"TessalinTwo",
                "programs/tessalin/tessalin",
                {"--batch", "job=SMITH.WRK", "--pdf-name", "two", "--pages-per-side", "2", "--index", "without"},
                "two.PDF",
                "7cb6bfa2631e08bf910328e46f7bd3bbf6878aed1324e8c5aa19966496082b20"},
        JobCase{"TessalinEightTopToBottom",
                "programs/tessalin/tessalin",
                {"--batch", "job=SMITH.WRK", "--pdf-name", "eight", "--pages-per-side", "8", "--order", "top-to-bottom",
                 "--index", "with"},
                "eight.PDF",
                "6f147c2ee872798635835795a88899ca25c69755c88dd58a317c2e7d5420bbd0"},
        JobCase{"TessalinFilingCopy",
                "programs/tessalin/tessalin",
                {"--batch", "job=SMITH.WRK", "--pdf-name", "filing", "--index", "with", "--filing-copy"},
                "filing.PDF",
                "992a1615372e6ff61146227766294b910d06ed12d51ab2fd23c4162f4aa4763d"}),
    [](const ::testing::TestParamInfo<JobCase>& param) { return std::string(param.param.name); });

}  // namespace
