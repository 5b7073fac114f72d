// Both print programs run as the editing program starts them, on the sample job: the
// same "job=" words, the same PDF name, and the same answer (exit code, messages, page
// log) when the document could not be written or when it is only recorded.
#include <gtest/gtest.h>
#include <strings.h>
#include <sys/stat.h>

#include <filesystem>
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
        struct stat st{};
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
