// The page log pages.prt, killed anywhere while a line is added and made to fail with a
// full disk and input/output errors: it keeps its earlier lines whole, and a line that
// cannot be added is told, while the print itself still counts. The ASCII and RTF
// exports over older exports of the same names: the old file or the whole new one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/ui.h"
#include "fptest.h"
#include "fullpage/batch.h"
#include "fullpage/pagelog.h"
#include "fullpage/printjob.h"
#include "tests/support/killharness.h"
#include "tests/support/testsupport.h"

namespace {

qvtest::RewriteCase PageLogCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/pages.prt", "01/02/27  SMITH     JOB.WRK            12\r\n");
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        ::setenv("QVHOME", dir.c_str(), 1);
        qv::AppendPageLog("SMITH", "JOB.WRK", 3, ui);
        return true;  // the job was printed, whatever became of its log line
    };
    c.targets = {"pages.prt"};
    // One line appended with O_APPEND: a line is there whole or not at all. Its date is
    // today's, so two runs agree on everything else.
    c.same = [](const std::string&, const std::string& a, const std::string& b) {
        return a.size() == b.size() && a.compare(0, 43, b, 0, 43) == 0 && a.compare(51, std::string::npos, b, 51) == 0;
    };
    c.succeedsDespiteWriteError = true;
    return c;
}

TEST(KillSafety, PageLog) { qvtest::CheckKillAnywhere(PageLogCase()); }
TEST(FullDisk, PageLog) { qvtest::CheckFullDisk(PageLogCase()); }
TEST(WriteErrors, PageLog) { qvtest::CheckWriteErrors(PageLogCase()); }

// qvtool's way of making the exports (ExportTranscriptText) over older exports.
qvtest::RewriteCase TextExportCase(bool rtf) {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        const qv::InfoRecord info = fptest::TestInfo();
        qvtest::WriteFile(dir + "/TEST.INF",
                          std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));
        std::vector<std::string> lines;
        for (int page = 1; page <= 40; ++page) {
            if (page > 1) lines.push_back(".PA");
            for (int line = 1; line <= 20; ++line)
                lines.push_back("    Q.   page " + std::to_string(page) + " line " + std::to_string(line));
        }
        qvtest::WriteFile(dir + "/job.trn", fptest::TranscriptBytes(lines));
        qvtest::WriteFile(dir + "/job.TXT", "an older export\r\n");
        qvtest::WriteFile(dir + "/job.RTF", "{\\rtf1 an older export}");
    };
    c.run = [rtf](const std::string& dir, qv::ScriptedUserInterface& ui) {
        ::setenv("QVHOME", dir.c_str(), 1);
        qv::VelmarCommandLine cl;
        cl.batch = true;
        qv::BatchHost host(ui, cl);
        qv::VelmarProgram program(ui, host, cl);
        qv::TextExportRequest request;
        request.transcriptPath = dir + "/job.trn";
        request.exportAscii = !rtf;
        request.ascii.style = qv::AsciiStyle::LitigationSupport;
        request.exportRtf = rtf;
        return qv::ExportTranscriptText(program, request);
    };
    c.targets = {rtf ? "job.RTF" : "job.TXT"};
    return c;
}

TEST(KillSafety, AsciiExport) { qvtest::CheckKillAnywhere(TextExportCase(false)); }
TEST(FullDisk, AsciiExport) { qvtest::CheckFullDisk(TextExportCase(false)); }
TEST(WriteErrors, AsciiExport) { qvtest::CheckWriteErrors(TextExportCase(false)); }
TEST(KillSafety, RtfExport) { qvtest::CheckKillAnywhere(TextExportCase(true)); }
TEST(FullDisk, RtfExport) { qvtest::CheckFullDisk(TextExportCase(true)); }
TEST(WriteErrors, RtfExport) { qvtest::CheckWriteErrors(TextExportCase(true)); }

}  // namespace
