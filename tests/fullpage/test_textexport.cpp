// The text exports beside the PDF: the ASCII transcript in its two forms and the RTF
// document, written from the pages the composer prints (their format, the continuous
// page numbers of litigation support, redaction and confidential text as printed, and
// a file that cannot be written).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "common/format.h"
#include "common/suitesettings.h"
#include "fptest.h"
#include "printcore/textexport.h"
#include "transcript/attributes.h"

namespace {

using qv::AsciiOptions;
using qv::AsciiStyle;
using qv::AsciiTranscriptWriter;
using qv::ATTR_BOLD;
using qv::ATTR_ITALIC;
using qv::ATTR_UNDERLINE;
using qv::PrintedLine;
using qv::PrintedPage;

PrintedLine Header(const std::string& image, int y) {
    PrintedLine l;
    l.kind = PrintedLine::Kind::Header;
    l.lead = image;
    l.y = y;
    return l;
}

PrintedLine Footer(const std::string& image, int y) {
    PrintedLine l = Header(image, y);
    l.kind = PrintedLine::Kind::Footer;
    return l;
}

PrintedLine Text(int number, const std::string& text, int y, bool continuation = false) {
    PrintedLine l;
    l.lineNumber = number;
    l.continuation = continuation;
    l.lead = continuation ? "    " : qv::StringPrintf("  %2d", number);
    l.gap = "     ";
    l.text = text;
    l.attrs.assign(text.size(), 0);
    l.y = y;
    return l;
}

// A page as the composer hands it over: a header with the page number, two numbered
// lines (the second with a time stamp), a single-spaced second line and a footer.
PrintedPage SamplePage(int32_t number, int volume = 1) {
    PrintedPage p;
    p.pageNumber = number;
    p.volume = volume;
    p.lines.push_back(Header("                                        " + std::to_string(number), 0));
    p.lines.push_back(Header("          SMITH v. ACME", 100));
    PrintedLine q = Text(1, "Q.   Where were you?", 200);
    p.lines.push_back(q);
    PrintedLine a = Text(2, "A.   At the yard.", 300);
    a.timeStamp = "10:02:03";
    a.timeStampColumn = 50;
    p.lines.push_back(a);
    p.lines.push_back(Text(2, "     the second line of place 2", 350, true));
    p.lines.push_back(Footer("              Northgate Reporting", 500));
    return p;
}

std::string Image(const PrintedPage& page) {
    return AsciiTranscriptWriter::PageText(page, AsciiOptions{AsciiStyle::PageImage, false}, page.pageNumber);
}

std::string Litigation(const PrintedPage& page, int32_t number, bool formFeeds = false) {
    return AsciiTranscriptWriter::PageText(page, AsciiOptions{AsciiStyle::LitigationSupport, formFeeds}, number);
}

TEST(AsciiPageImage, EachPageAsPrintedWithCrLf) {
    EXPECT_EQ(Image(SamplePage(7)),
              "                                        7\r\n"
              "          SMITH v. ACME\r\n"
              "   1     Q.   Where were you?\r\n"
              "   2     A.   At the yard." +
                  std::string(50 - 26, ' ') +
                  "10:02:03\r\n"
                  "              the second line of place 2\r\n"
                  "              Northgate Reporting\r\n");
}

TEST(AsciiLitigation, PageNumberLineThenNumberedLinesWithoutHeadersFootersOrStamps) {
    EXPECT_EQ(Litigation(SamplePage(7), 12),
              "0012\r\n"
              "  1   Q.   Where were you?\r\n"
              "  2   A.   At the yard.\r\n"
              "           the second line of place 2\r\n");
    // On request, a form feed before each page-number line.
    EXPECT_EQ(Litigation(SamplePage(7), 12, true).substr(0, 7), "\f0012\r\n");
}

TEST(AsciiLitigation, NumbersRightAlignedInColumnsTwoAndThreeTextFromColumnSeven) {
    PrintedPage p;
    p.pageNumber = 3;
    for (int n : {1, 9, 10, 25}) p.lines.push_back(Text(n, "word", n * 10));
    std::istringstream in(Litigation(p, 3));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "0003\r");
    std::vector<std::string> rows;
    while (std::getline(in, line)) rows.push_back(line);
    EXPECT_EQ(rows, (std::vector<std::string>{"  1   word\r", "  9   word\r", " 10   word\r", " 25   word\r"}));
}

TEST(AsciiLitigation, ALineOverSeventyEightCharactersGoesOnAnUnnumberedContinuation) {
    const std::string longText = std::string(70, 'a') + " " + std::string(20, 'b');  // 91 characters
    PrintedPage p;
    p.pageNumber = 1;
    p.lines.push_back(Text(4, longText, 0));
    const std::string out = Litigation(p, 1);
    const std::string first = "  4   " + longText.substr(0, 72);
    ASSERT_EQ(first.size(), qv::kLitigationLineWidth);
    EXPECT_EQ(out, "0001\r\n" + first + "\r\n      " + longText.substr(72) + "\r\n");
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), qv::kLitigationLineWidth + 1) << line;
}

TEST(AsciiLitigation, PagesAreNumberedOnAcrossVolumes) {
    qv::VolumeTable v;
    v.count = 3;
    v.first[0] = 1, v.last[0] = 120;    // volume 1: pages 1-120
    v.first[1] = 1, v.last[1] = 80;     // volume 2 starts again at 1
    v.first[2] = 201, v.last[2] = 250;  // volume 3 already continues the numbering
    struct Case {
        int volume;
        int32_t page, expected;
    } cases[] = {{1, 1, 1}, {1, 120, 120}, {2, 1, 121}, {2, 80, 200}, {3, 201, 201}, {3, 250, 250}};
    for (const Case& c : cases)
        EXPECT_EQ(qv::ContinuousPageNumber(v, c.volume, c.page), c.expected) << c.volume << ":" << c.page;

    qv::VolumeTable restart;
    restart.count = 2;
    restart.first[0] = 5, restart.last[0] = 9;  // a volume starting at page 5
    restart.first[1] = 1, restart.last[1] = 3;
    EXPECT_EQ(qv::ContinuousPageNumber(restart, 1, 5), 5);
    EXPECT_EQ(qv::ContinuousPageNumber(restart, 2, 1), 10);
    EXPECT_EQ(qv::ContinuousPageNumber(restart, 2, 3), 12);

    qv::VolumeTable one;
    one.count = 1;
    one.first[0] = 1, one.last[0] = 9;
    EXPECT_EQ(qv::ContinuousPageNumber(one, 1, 7), 7);
}

TEST(AsciiWriter, FormFeedBetweenPageImagePagesAndTheFileReplacedWhole) {
    qvtest::TempDir dir;
    const std::string path = dir / "job.TXT";
    qvtest::WriteFile(path, "old contents");
    qv::VolumeTable volumes;
    volumes.count = 1;
    AsciiTranscriptWriter writer(AsciiOptions{}, volumes);
    std::string error;
    ASSERT_TRUE(writer.Open(path, error)) << error;
    writer.Page(SamplePage(1));
    writer.Page(SamplePage(2));
    // Until the writer finishes, the old file stays.
    EXPECT_EQ(qvtest::ReadFile(path), "old contents");
    ASSERT_TRUE(writer.Finish(error)) << error;
    EXPECT_EQ(qvtest::ReadFile(path), Image(SamplePage(1)) + "\f" + Image(SamplePage(2)));
}

TEST(RtfWriter, PagesBreakAttributesAndEscapes) {
    qv::RtfPageStyle style;
    style.face = "Courier New";
    style.points = 12;
    PrintedPage p;
    p.pageNumber = 1;
    PrintedLine l = Text(3, "Q. {Brace} back\\slash caf\xE9 bold", 0);
    for (size_t i = l.text.size() - 4; i < l.text.size(); ++i) l.attrs[i] = ATTR_BOLD;
    l.attrs[0] = l.attrs[1] = ATTR_UNDERLINE | ATTR_ITALIC;
    p.lines.push_back(l);
    p.lines.push_back(Text(4, "next", 600));
    const std::string text = qv::RtfTranscriptWriter::PageText(p, style);
    EXPECT_NE(text.find("{\\i\\ul Q.}"), std::string::npos) << text;
    EXPECT_NE(text.find("\\{Brace\\} back\\\\slash caf\\'e9 {\\b bold}"), std::string::npos) << text;
    // The first line is its font's cell high (12 points: 276 twips) and the rest of
    // the distance to the next printed line is space after it (600 units at 600 dots
    // per inch: an inch, 1440 twips).
    EXPECT_NE(text.find("\\sl-276\\slmult0\\sa1164"), std::string::npos) << text;
    const std::string start = qv::RtfTranscriptWriter::DocumentStart(style);
    EXPECT_EQ(start.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    EXPECT_NE(start.find("Courier New;"), std::string::npos);

    qvtest::TempDir dir;
    qv::RtfTranscriptWriter writer(style);
    std::string error;
    ASSERT_TRUE(writer.Open(dir / "job.RTF", error)) << error;
    for (int n = 1; n <= 3; ++n) writer.Page(SamplePage(n));
    ASSERT_TRUE(writer.Finish(error)) << error;
    const std::string file = qvtest::ReadFile(dir / "job.RTF");
    size_t breaks = 0;
    for (size_t at = 0; (at = file.find("\\page\r\n", at)) != std::string::npos; ++at) ++breaks;
    EXPECT_EQ(breaks, 2u);
    EXPECT_EQ(file.substr(file.size() - 3), "}\r\n");
}

// ---------------------------------------------------------------------------------
// A PDF job with its exports, on the recording device with the PDF device's page.

struct ExportJob {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    fptest::TestHost host{ui};
    qv::InfoRecord info = fptest::TestInfo();
    qv::AfterPrint after = qv::AfterPrint::Quit;

    ExportJob() {
        host.pdfMeasures = true;
        host.options.pdf = true;
        host.options.exportAscii = true;
        host.options.exportRtf = true;
    }
    void Print(const std::vector<std::string>& lines, const std::string& name = "job.txt") {
        fptest::WriteInfo(dir, info);
        dir.Write(name, fptest::TranscriptBytes(lines));
        after = fptest::PrintWithHost(dir, name, host, ui);
    }
    std::string Told() const {
        std::string all;
        for (const qv::ShownMessage& m : ui.shown) all += m.caption + ": " + m.text + "\n";
        return all;
    }
};

TEST(ExportJob, TextAndRtfBesideThePdfWithRedactionAndConfidentialTextAsPrinted) {
    for (bool printRedacted : {false, true}) {
        ExportJob job;
        job.host.options.printRedacted = printRedacted;
        // NOLINTBEGIN(bugprone-suspicious-missing-comma): the literal is split to end the \x0B escape
        job.Print(
            {"The address is \x0B"
             "14 Alder Court\x0B.",
             ".CO ON", "secret line", ".CO OFF", "public line"});
        // NOLINTEND(bugprone-suspicious-missing-comma)
        const std::string txt = qvtest::ReadFile(job.dir / "job.TXT");
        const std::string rtf = qvtest::ReadFile(job.dir / "job.RTF");
        ASSERT_FALSE(txt.empty()) << job.Told();
        // The transcript "job.txt" is not the export "job.TXT" the case-blind lookup
        // finds: it stays as it was.
        EXPECT_EQ(qvtest::ReadFile(job.dir / "job.txt").substr(0, 9), ". RC=TEST");
        ASSERT_FALSE(rtf.empty()) << job.Told();
        for (const std::string* file : {&txt, &rtf}) {
            // A PDF replaces confidential text by its notice.
            EXPECT_EQ(file->find("secret line"), std::string::npos);
            EXPECT_NE(file->find("Confidential Information"), std::string::npos);
            EXPECT_NE(file->find("public line"), std::string::npos);
            if (printRedacted) {
                EXPECT_NE(file->find("The address is 14 Alder Court."), std::string::npos) << *file;
            } else {
                EXPECT_EQ(file->find("Alder"), std::string::npos);
                EXPECT_NE(file->find("The address is **************."), std::string::npos) << *file;
            }
        }
    }
}

TEST(ExportJob, PageImageLinesAreTheRecordedPagesLines) {
    ExportJob job;
    std::vector<std::string> lines;
    for (int p = 1; p <= 3; ++p) {
        if (p > 1) lines.push_back(".PA");
        for (int l = 1; l <= 4; ++l) lines.push_back("page " + std::to_string(p) + " line " + std::to_string(l));
    }
    job.Print(lines);
    const fptest::Recording rec = fptest::Parse(job.host.recording);
    const std::string txt = qvtest::ReadFile(job.dir / "job.TXT");
    std::vector<std::string> pages;
    std::stringstream in(txt);
    for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
    ASSERT_EQ(static_cast<int>(pages.size()), rec.pages);
    for (int p = 1; p <= rec.pages; ++p) {
        // Every text drawn on the page is in the page's text at its own line: the
        // lines of the recording in order of their height.
        std::map<int, std::string> byY;
        for (const fptest::Drawn& d : rec.OnPage(p))
            if (d.text.find_first_not_of(' ') != std::string::npos) byY[d.y] += d.text;
        std::vector<std::string> pageLines;
        std::stringstream pin(pages[p - 1]);
        for (std::string l; std::getline(pin, l);)
            if (l.find_first_not_of(" \r") != std::string::npos) pageLines.push_back(l);
        ASSERT_EQ(pageLines.size(), byY.size()) << pages[p - 1];
        size_t i = 0;
        for (const auto& [y, drawn] : byY) {
            std::string words = std::regex_replace(drawn, std::regex(" +"), " ");
            std::string printed = std::regex_replace(pageLines[i++], std::regex("[ \r]+"), " ");
            auto trim = [](std::string s) {
                s.erase(0, s.find_first_not_of(' '));
                s.erase(s.find_last_not_of(' ') + 1);
                return s;
            };
            EXPECT_EQ(trim(printed), trim(words)) << "page " << p << " at " << y;
        }
    }
    EXPECT_NE(txt.find("page 3 line 4"), std::string::npos);
}

TEST(ExportJob, QuestionsBoldAndColouredInTheRtfAndTheSamePageSelection) {
    ExportJob job;
    job.info.setFpBoldQuestionLines('Y');
    job.info.setFpQuestionColour(0x0000FF);   // red
    job.info.setFullPageStyleLetter(1, 'N');  // bold questions in every output
    job.info.setFullPageStyleLetter(2, 'N');  // coloured questions in every output
    job.host.options.pages = "2-3";
    job.Print({"page one words", ".PA", "    Q.   Where were you?", "    A.   At home.", ".PA", "page three words",
               ".PA", "page four words"});
    const std::string txt = qvtest::ReadFile(job.dir / "job.TXT");
    const std::string rtf = qvtest::ReadFile(job.dir / "job.RTF");
    ASSERT_FALSE(rtf.empty()) << job.Told();
    // Only the pages printed: 2 and 3.
    for (const std::string* file : {&txt, &rtf}) {
        EXPECT_EQ(file->find("page one"), std::string::npos);
        EXPECT_EQ(file->find("page four"), std::string::npos);
        EXPECT_NE(file->find("page three words"), std::string::npos);
    }
    EXPECT_EQ(std::count(txt.begin(), txt.end(), '\f'), 1);
    // The question line is one bold run in the question colour (colour 2 of the table,
    // red); the answer is plain.
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos) << rtf.substr(0, 400);
    EXPECT_TRUE(std::regex_search(rtf, std::regex(R"(\{\\b\\cf2 +Q\. +Where were you\?\})"))) << rtf;
    EXPECT_TRUE(std::regex_search(rtf, std::regex(R"(\\keep +[0-9 ]+A\. +At home\.\\par)"))) << rtf;
}

TEST(ExportJob, AFileThatCannotBeWrittenIsToldWithItsNameAndReason) {
    ExportJob job;
    job.host.options.exportRtf = false;
    std::filesystem::create_directory(job.dir / "job.TXT");  // a folder stands where the file goes
    job.Print({"some text"});
    const std::string told = job.Told();
    EXPECT_NE(told.find("The ASCII transcript is not saved."), std::string::npos) << told;
    // The file as the user named it (the PDF's name), with the system's reason.
    const std::string shown = std::filesystem::weakly_canonical(job.dir / "job.TXT").string();
    EXPECT_NE(told.find("The file " + shown + " could not be written:\nIs a directory."), std::string::npos) << told;
    EXPECT_EQ(told.find(".tmp"), std::string::npos) << "a temporary name is never shown: " << told;
    EXPECT_TRUE(std::filesystem::is_directory(job.dir / "job.TXT"));
}

// In a window a read-only export is replaced only when the user says Yes, as the PDF;
// it keeps its mode.
TEST(ExportJob, AReadOnlyExportIsReplacedOnlyWhenTheUserSaysYes) {
    for (qv::Answer answer : {qv::Answer::No, qv::Answer::Yes}) {
        ExportJob job;
        job.host.options.exportRtf = false;
        job.dir.Write("job.TXT", "an older export\r\n");
        ASSERT_EQ(::chmod((job.dir / "job.TXT").c_str(), 0444), 0);
        job.ui.answers.push_back(answer);
        job.Print({"some text"});
        const std::string txt = qvtest::ReadFile(job.dir / "job.TXT");
        if (answer == qv::Answer::No) {
            EXPECT_EQ(txt, "an older export\r\n") << job.Told();
        } else {
            EXPECT_NE(txt.find("some text"), std::string::npos) << job.Told();
        }
        EXPECT_TRUE(job.ui.answers.empty()) << "the user was asked once";
        struct stat st {};
        ASSERT_EQ(::stat((job.dir / "job.TXT").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u);
    }
}

TEST(ExportJob, AnExportNeverReplacesTheTranscript) {
    ExportJob job;
    job.host.options.exportRtf = false;
    job.host.options.asciiStyle = AsciiStyle::LitigationSupport;
    // The transcript is NAME.TXT itself, in the export's own case.
    job.Print({"the transcript's only line"}, "job.TXT");
    EXPECT_EQ(qvtest::ReadFile(job.dir / "job.TXT").substr(0, 9), ". RC=TEST");
    const std::string shown = std::filesystem::weakly_canonical(job.dir / "job.TXT").string();
    EXPECT_NE(job.Told().find("The ASCII transcript is not made: the file " + shown + " is the transcript itself."),
              std::string::npos)
        << job.Told();
    // The PDF side of the job went on.
    EXPECT_GT(job.host.recording.size(), 1u);
}

TEST(ExportJob, NothingIsWrittenWithoutPdfAndTheChoicesAreKeptInTheSuiteSettings) {
    ExportJob job;
    job.host.options.pdf = false;
    job.Print({"some text"});
    EXPECT_FALSE(qv::FileExists(job.dir / "job.TXT"));
    EXPECT_FALSE(qv::FileExists(job.dir / "job.RTF"));
    // The check box cannot be ticked without PDF: the batch option says so.
    EXPECT_NE(job.Told().find("The option \"Export to ASCII\" cannot be changed for this job."), std::string::npos)
        << job.Told();

    ExportJob lit;
    lit.host.options.asciiStyle = AsciiStyle::LitigationSupport;
    lit.host.options.asciiFormFeeds = true;
    lit.Print({"some text"});
    EXPECT_EQ(qvtest::ReadFile(lit.dir / "job.TXT").substr(0, 7), "\f0001\r\n");
    qv::SuiteSettings suite;
    ASSERT_TRUE(suite.Load(qv::SuiteSettings::DefaultPath()));
    EXPECT_TRUE(suite.GetBool(qv::VelmarPrintOptionsDialog::kAsciiKey, false));
    EXPECT_EQ(suite.Get(qv::VelmarPrintOptionsDialog::kAsciiStyleKey), "litigation-support");
    EXPECT_TRUE(suite.GetBool(qv::VelmarPrintOptionsDialog::kAsciiFormFeedKey, false));
}

}  // namespace
