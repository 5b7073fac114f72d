// Both print programs run as the editing program starts them, on the sample job: the
// same "job=" words, the same PDF name, and the same answer (exit code, messages, page
// log) when the document could not be written or when it is only recorded.
#include <gtest/gtest.h>
#include <strings.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "common/files.h"
#include "tests/support/testsupport.h"

namespace {

const char* const kPrograms[] = {"programs/velmar/velmar", "programs/tessalin/tessalin"};

struct SampleJob {
    qvtest::TempDir dir;
    SampleJob() {
        std::string out, err;
        EXPECT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
    }
    int Run(const std::string& program, const std::vector<std::string>& args, std::string& err) {
        std::string out;
        return qvtest::RunProgram(program, args, out, err, "", dir.path());
    }
    // The files whose names match `name` without regard to case.
    std::set<std::string> Named(const std::string& name) const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            std::string n = e.path().filename().string();
            if (n.size() == name.size() && ::strncasecmp(n.c_str(), name.c_str(), n.size()) == 0) out.insert(n);
        }
        return out;
    }
    std::string PageLog() const { return qvtest::ReadFile(qv::JoinPath(qv::DataDirectory(), "pages.prt")); }
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(PrintPrograms, JobNamesWithBlanksAndSwitchesAfterThem) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        SampleJob job;
        std::string err;
        // Switches after the transcript's name, in any order.
        ASSERT_EQ(job.Run(program, {"job=SMITH.WRK", "/PDF", "--batch"}, err), 0) << err;
        EXPECT_EQ(job.Named("SMITH.PDF"), std::set<std::string>{"SMITH.PDF"});
        // A name with a blank, as one word or as the words up to the next switch.
        std::filesystem::copy_file(job.dir / "SMITH.WRK", job.dir / "My Job.WRK");
        ASSERT_EQ(job.Run(program, {"--batch", "job=My Job.WRK", "/PDF"}, err), 0) << err;
        EXPECT_TRUE(qv::FileExists(job.dir / "My Job.PDF"));
        std::filesystem::remove(job.dir / "My Job.PDF");
        ASSERT_EQ(job.Run(program, {"job=My", "Job.WRK", "/PDF", "--batch"}, err), 0) << err;
        EXPECT_TRUE(qv::FileExists(job.dir / "My Job.PDF"));
    }
}

TEST(PrintPrograms, BothWriteTheSamePdfName) {
    SampleJob job;
    std::string err;
    ASSERT_EQ(job.Run(kPrograms[0], {"--batch", "job=SMITH.WRK", "/PDF"}, err), 0) << err;
    EXPECT_EQ(job.Named("SMITH.PDF"), std::set<std::string>{"SMITH.PDF"});
    std::string first = qvtest::ReadFile(job.dir / "SMITH.PDF");
    ASSERT_EQ(job.Run(kPrograms[1], {"--batch", "job=SMITH.WRK", "/PDF"}, err), 0) << err;
    // The condensed print replaced the full-page one: one file, not two.
    EXPECT_EQ(job.Named("SMITH.PDF"), std::set<std::string>{"SMITH.PDF"});
    EXPECT_NE(qvtest::ReadFile(job.dir / "SMITH.PDF"), first);
}

TEST(PrintPrograms, APdfThatCannotBeWrittenFailsTheRun) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        SampleJob job;
        std::string err;
        EXPECT_EQ(job.Run(program, {"--batch", "job=SMITH.WRK", "--pdf-name", "no-such-folder/SMITH"}, err), 1);
        EXPECT_EQ(Count(err, "could not be written"), 1u) << err;
        // The file the user asked for and the system's reason, found before printing.
        EXPECT_EQ(Count(err, "The PDF file " + job.dir / "no-such-folder/SMITH.PDF" +
                                 " could not be written:\nNo such file or directory."),
                  1u)
            << err;
        EXPECT_EQ(Count(err, ".tmp"), 0u) << "no temporary name: " << err;
        EXPECT_EQ(Count(err, "print settings"), 0u) << err;
        EXPECT_EQ(Count(err, "Do you wish to view the PDF file?"), 0u) << err;
        EXPECT_EQ(Count(err, "File successfully printed"), 0u) << err;
        EXPECT_EQ(job.PageLog(), "");
    }
}

TEST(PrintPrograms, AReadOnlyPdfIsRefusedInBatchUnlessReplaceIsGiven) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        SampleJob job;
        const std::string pdf = job.dir / "SMITH.PDF";
        qvtest::WriteFile(pdf, "%PDF-1.4\n% kept by the reporter\n%%EOF\n");
        ASSERT_EQ(::chmod(pdf.c_str(), 0444), 0);
        std::string err;
        EXPECT_EQ(job.Run(program, {"--batch", "job=SMITH.WRK", "/PDF"}, err), 1);
        EXPECT_NE(err.find("SMITH.PDF is read-only and was not replaced"), std::string::npos) << err;
        EXPECT_EQ(Count(err, "File successfully printed"), 0u) << err;
        EXPECT_EQ(qvtest::ReadFile(pdf), "%PDF-1.4\n% kept by the reporter\n%%EOF\n");
        EXPECT_EQ(job.PageLog(), "");
        // --replace replaces it, and it stays read-only.
        ASSERT_EQ(job.Run(program, {"--batch", "job=SMITH.WRK", "/PDF", "--replace"}, err), 0) << err;
        EXPECT_EQ(qvtest::ReadFile(pdf).compare(0, 5, "%PDF-"), 0);
        EXPECT_GT(qvtest::ReadFile(pdf).size(), 1000u);
        struct stat st {};
        ASSERT_EQ(::stat(pdf.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u);
    }
}

TEST(PrintPrograms, ARecordingOfAPdfJobFinishesNothing) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        SampleJob job;
        std::string err;
        ASSERT_EQ(job.Run(program, {"--batch", "job=SMITH.WRK", "/PDF", "--record", "ops.jsonl"}, err), 0) << err;
        EXPECT_EQ(Count(err, "PDF Error"), 0u) << err;
        EXPECT_EQ(Count(err, "Do you wish to view the PDF file?"), 0u) << err;
        EXPECT_NE(qvtest::ReadFile(job.dir / "ops.jsonl").find("\"op\":\"EndDocument\""), std::string::npos);
        EXPECT_TRUE(job.Named("SMITH.PDF").empty());
        // A recording that could not be written fails the run.
        EXPECT_EQ(job.Run(program, {"--batch", "job=SMITH.WRK", "--record", "no-such-folder/ops.jsonl"}, err), 1);
        EXPECT_EQ(Count(err, "could not be written"), 1u) << err;
    }
}

}  // namespace

namespace {

// A long job: question and answer lines over a vocabulary of a few thousand made-up
// words, so the word index has many references on many pages.
std::string LongTranscript(int pages) {
    std::vector<std::string> vocabulary;
    for (int i = 0; i < 3000; ++i) {
        std::string w;
        for (int n = i + 1; n > 0; n /= 20) w += static_cast<char>('b' + n % 20);
        vocabulary.push_back(w + "en");
    }
    std::string out = ". RC=RJONES\r\n";  // the sample job's reporter
    unsigned seed = 7;
    for (int line = 0; line < pages * 25; ++line) {
        out += line % 2 == 0 ? "    Q.   " : "    A.   ";
        for (int k = 0; k < 8; ++k) {
            seed = seed * 1103515245u + 12345u;
            out += (k ? " " : "") + vocabulary[(seed >> 8) % vocabulary.size()];
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace

// "Split at N MB" from the command line of both programs: the choice is kept in the
// suite's settings file; a job over the limit comes out as NAME-1.PDF, NAME-2.PDF, ...
// each within it, and every reference of the word index in the last part leads to a
// named destination of the part it names.
TEST(PrintPrograms, AJobOverTheSplitSizeComesOutInPartsWithinIt) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {kPrograms[0],
         {"job=LONG.WRK", "/PDF", "--batch", "--pdf-name", "long", "--word-index-pdf", "--split-mb", "1"}},
        {kPrograms[1], {"--batch", "--pdf", "--pdf-name", "long", "--index", "with", "--split-mb=1", "job=LONG.WRK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        SampleJob job;
        job.dir.Write("LONG.WRK", LongTranscript(320));
        std::string err;
        ASSERT_EQ(job.Run(c.program, c.args, err), 0) << err;
        const std::string settings = qvtest::ReadFile(qv::JoinPath(qv::DataDirectory(), "quorvanta.cfg"));
        EXPECT_NE(settings.find("pdf.splitMegabytes = 1"), std::string::npos) << settings;
        std::vector<std::string> parts;
        for (int k = 1; k <= 20; ++k) {
            const std::string part = qv::ResolveFileName(job.dir / ("long-" + std::to_string(k) + ".pdf"));
            if (!qv::FileExists(part)) break;
            parts.push_back(part);
        }
        ASSERT_GE(parts.size(), 2u) << err;
        EXPECT_FALSE(qv::FileExists(qv::ResolveFileName(job.dir / "long.pdf")));
        std::map<std::string, std::set<std::string>> destinations;  // file name -> names
        for (const std::string& part : parts) {
            std::string out;
            EXPECT_EQ(qvtest::RunProgram("qpdf", {"--check", part}, out, err), 0) << part << out << err;
            EXPECT_LE(qv::FileSize(part), 1000000) << part;
            // The named destinations, as poppler lists them.
            ASSERT_EQ(qvtest::RunProgram("pdfinfo", {"-dests", part}, out, err), 0) << err;
            std::set<std::string>& names = destinations[qv::FileNameOf(part)];
            const std::regex line(R"re(^\s*(\d+)\s+\[.*\]\s+"(.*)"\s*$)re");
            for (const std::string& l : qvtest::Lines(out)) {
                std::smatch m;
                if (std::regex_match(l, m, line)) names.insert(m[2]);
            }
            EXPECT_FALSE(names.empty()) << part;
        }
        // The references of the last part: in the part, or to a named file and name.
        std::string json;
        ASSERT_EQ(qvtest::RunProgram("qpdf", {"--json=2", "--json-key=qpdf", parts.back()}, json, err), 0);
        int local = 0, remote = 0;
        const std::regex gotoR(R"re("/D": "u:([^"]*)",\s*"/F": "u:([^"]*)",\s*"/S": "/GoToR")re");
        for (std::sregex_iterator m(json.begin(), json.end(), gotoR), end; m != end; ++m) {
            ++remote;
            const std::string dest = (*m)[1], file = (*m)[2];
            ASSERT_TRUE(destinations.count(file)) << file;
            EXPECT_NE(file, qv::FileNameOf(parts.back()));
            EXPECT_TRUE(destinations[file].count(dest)) << dest << " in " << file;
        }
        const std::regex dest(R"re("/Dest": "u:([^"]*)")re");
        for (std::sregex_iterator m(json.begin(), json.end(), dest), end; m != end; ++m) {
            ++local;
            EXPECT_TRUE(destinations[qv::FileNameOf(parts.back())].count((*m)[1])) << (*m)[1];
        }
        EXPECT_GT(remote, 100);
        EXPECT_GT(local, 0);
    }
}
