// The page labels of a full-page PDF: a generated two-volume job of 2,000 pages,
// with roman numerals and a page whose number is suppressed, printed to a real PDF
// and read back with qpdf (the labels) and poppler's pdftotext (the numbers printed
// at the top of each page).
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "common/files.h"
#include "tests/fullpage/fptest.h"
#include "tests/support/provided.h"
#include "tests/support/testsupport.h"

namespace {

constexpr int kPagesPerVolume = 1000;
constexpr int kRomanFrom = 5, kRomanTo = 7;  // volume 1's pages printed in roman numerals
constexpr int kSuppressed = 10;              // volume 1's page printed without its number

std::string Roman(int n) {
    static const char* const kNumerals[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"};
    return kNumerals[n];
}

std::vector<std::string> TwoVolumeJob() {
    // The page number ends in column 60 of the first header line.
    std::vector<std::string> lines = {".H1" + std::string(57, ' ') + "#"};
    for (int v = 1; v <= 2; ++v)
        for (int p = 1; p <= kPagesPerVolume; ++p) {
            if (v > 1 || p > 1) lines.push_back(".PA");
            if (v > 1 && p == 1) lines.push_back(".PN 1");  // the numbering starts again: volume 2
            if (v == 1 && p == kRomanFrom) lines.push_back(".rn ON");
            if (v == 1 && p == kRomanTo + 1) lines.push_back(".rn OFF");
            if (v == 1 && p == kSuppressed) lines.push_back(".PN OFF");
            if (v == 1 && p == kSuppressed + 1) lines.push_back(".PN ON");
            lines.push_back("THE WITNESS: volume " + std::to_string(v) + " page " + std::to_string(p));
        }
    return lines;
}

// The label of each page, as a viewer's page box shows it.
std::vector<std::string> Labels(const std::string& path) {
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFPageLabelDocumentHelper helper(pdf);
    const size_t pages = QPDFPageDocumentHelper(pdf).getAllPages().size();
    std::vector<std::string> out;
    for (size_t k = 0; k < pages; ++k) {
        QPDFObjectHandle label = helper.getLabelForPage(static_cast<long long>(k));
        std::string text = label.getKey("/P").isString() ? label.getKey("/P").getUTF8Value() : "";
        const long long n = label.getKey("/St").isInteger() ? label.getKey("/St").getIntValue() : 1;
        QPDFObjectHandle style = label.getKey("/S");
        if (style.isName() && style.getName() == "/D") text += std::to_string(n);
        if (style.isName() && style.getName() == "/r") text += n <= 10 ? Roman(static_cast<int>(n)) : "?";
        out.push_back(text);
    }
    return out;
}

// The number printed at the top of each page (empty when none is).
std::vector<std::string> PrintedNumbers(const std::string& pdf, const qvtest::TempDir& dir) {
    const std::string out = dir / "text.txt";
    pid_t pid = fork();
    if (pid == 0) {
        execlp("pdftotext", "pdftotext", "-layout", pdf.c_str(), out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "pdftotext failed";
    std::vector<std::string> numbers;
    std::string text = qvtest::ReadFile(out);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\f', at);
        if (end == std::string::npos) end = text.size();
        std::istringstream page(text.substr(at, end - at));
        std::string line, number;
        while (std::getline(page, line))
            if (line.find_first_not_of(' ') != std::string::npos) break;
        // The header line holds the number alone; the first text line holds more.
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (second.empty()) number = first;
        numbers.push_back(number);
        at = end + 1;
    }
    return numbers;
}

TEST(PageLabels, EveryPageOfATwoVolumeJobIsLabelledWithItsPrintedNumber) {
    QV_REQUIRE_PROVIDED(qvtest::HaveProgram("pdftotext"), "pdftotext");
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    fptest::TestHost host(ui);
    host.realPdf = true;
    host.options.pdf = true;
    host.options.pdfName = "volumes";
    fptest::WriteInfo(dir, fptest::TestInfo());
    dir.Write("job.txt", fptest::TranscriptBytes(TwoVolumeJob()));
    fptest::PrintWithHost(dir, "job.txt", host, ui);
    const std::string pdfPath = qv::ResolveFileName(dir / "volumes.pdf");
    std::string told;
    for (const auto& m : ui.shown) told += m.caption + ": " + m.text + "\n";
    ASSERT_TRUE(qv::FileExists(pdfPath)) << told;

    const std::vector<std::string> labels = Labels(pdfPath);
    const std::vector<std::string> printed = PrintedNumbers(pdfPath, dir);
    ASSERT_EQ(labels.size(), static_cast<size_t>(2 * kPagesPerVolume));
    ASSERT_GE(printed.size(), labels.size());
    int mismatches = 0;
    for (int v = 1; v <= 2; ++v)
        for (int p = 1; p <= kPagesPerVolume; ++p) {
            const size_t k = static_cast<size_t>((v - 1) * kPagesPerVolume + p - 1);
            const bool roman = v == 1 && p >= kRomanFrom && p <= kRomanTo;
            const std::string number = roman ? Roman(p) : std::to_string(p);
            // The volume as the word index names it; a suppressed number is the one
            // the page would have.
            const std::string expected = std::to_string(v) + ":" + number;
            const std::string shown = v == 1 && p == kSuppressed ? "" : number;
            if (labels[k] != expected || printed[k] != shown) {
                if (++mismatches <= 5)
                    ADD_FAILURE() << "page " << k + 1 << ": label " << labels[k] << ", printed \"" << printed[k]
                                  << "\", expected " << expected;
            }
        }
    EXPECT_EQ(mismatches, 0);

    // It opens on its bookmarks panel when it has bookmarks, and shows its title: with
    // no header text, the job name.
    QPDF pdf;
    pdf.processFile(pdfPath.c_str());
    EXPECT_TRUE(pdf.getRoot().getKey("/ViewerPreferences").getKey("/DisplayDocTitle").getBoolValue());
    EXPECT_EQ(pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(), "job");
}

}  // namespace
