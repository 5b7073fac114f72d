// The sample job's transcript: a paired transcript SMITH.WRK with time-stamped
// companion lines, the reporter's RJONES.INF, QUORVANT.DAT and common.wds; and the
// whole job written together (samplejob.h). Everything is generated here; nothing is
// copied from elsewhere.
#include "qvtool/samplejob.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/files.h"
#include "common/infofile.h"

namespace {

const char kBold = 0x02;
const char kUnderline = 0x13;
const char kRedact = 0x0B;
const char kSoft = static_cast<char>(0x8D);

struct Line {
    std::string text;
    bool soft = false;
};

// Companion line: 31 columns of editor data, the time stamp in 31..38, then more.
std::string Companion(int seconds, const std::string& lead) {
    std::string c = lead;
    c.resize(31, ' ');
    char t[16];
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", 9 + seconds / 3600, (seconds / 60) % 60, seconds % 60);
    c += t;
    c += " 0000";
    return c;
}

// The designators match the question and answer patterns of a default information
// record: four blanks, "Q." or "A.", three blanks. Every line, designator included,
// keeps within the information file's 60 characters per line, as an editor wraps
// them: with left time stamps a numbered line of 60 characters already reaches the
// right edge of a letter page in a PDF.
const char kQ[] = "    Q.   ";
const char kA[] = "    A.   ";

std::vector<Line> Transcript() {
    std::vector<Line> v;
    auto add = [&](std::string t, bool soft = false) { v.push_back({std::move(t), soft}); };
    // Page headers: the page number ends in column 60 (the '#'); the case caption is centred.
    add(".H1                                                         #");
    add(".H2 ~SMITH v. ACME FREIGHT LINES, INC.");
    add(".F1 ~Northgate Reporting Services  (555) 010-2200");
    // Title page: no page or line numbers, two text lines to a numbered line.
    add(".TI");
    add("");
    add("          IN THE DISTRICT COURT OF HARLAN COUNTY");
    add("                     STATE OF NEVADA");
    add("");
    add("   ROBERT SMITH,");
    add("             Plaintiff,");
    add("        vs.                          Case No. 26-CV-0412");
    add("   ACME FREIGHT LINES, INC.,");
    add("             Defendant.");
    add("");
    add("               DEPOSITION OF MARIA DELGADO");
    add("                   Taken March 3, 2026");
    add("");
    add("       Reported by:  Rita Jones, CSR No. 1187");
    add(".TI OFF");
    add(".PA");
    // Questions are numbered from 1 in the examination.
    add(".QN 1");
    add(".QN ON");
    add("                    EXAMINATION");
    add("BY MR.~HALVERSEN:");
    const char* qa[][2] = {
        {"Please state your full name for the record.", "Maria Elena Delgado."},
        {"Where are you employed, Ms. Delgado?", "At the Acme Freight terminal in Carson City."},
        {"How long have you worked there?", "About eleven years, since the spring of 2015."},
        {"What was your position on the day of the accident?", "I was the dispatcher on the early shift."},
        {"Did you see the truck leave the yard that morning?", "Yes. It left at about 6:40, maybe a little after."},
        {"Who was driving the truck?", "Tom Reyes. He drove that route most weeks."},
        {"Had the brakes on that truck been inspected?", "The log says they were checked the Friday before."},
        {"Did you make that entry in the log yourself?", "No, the mechanic did. I only signed the sheet."},
        {"Who is the mechanic?", "Dale Whitford. He has been with us since 2019."},
        {"Did Mr. Whitford say anything about the brakes?", "Only that the pads were due by month's end."},
    };
    int n = 0;
    for (auto& p : qa) {
        add(std::string(kQ) + p[0]);
        add(std::string(kA) + p[1]);
        if (++n == 3) {
            // A question that wraps: the soft return carries the bold text on.
            add(std::string(kQ) + "Let me show you what is marked as " + kBold + "Exhibit 4" + kBold + ". Do", true);
            add("you recognise it?");
            add(std::string(kA) + "Yes, that is the " + kUnderline + "maintenance log" + kUnderline + " for the yard.");
        }
        if (n == 5) {
            add(std::string(kQ) + "And the driver's home address is " + kRedact + "14 Alder Court" + kRedact + "?");
            add(std::string(kA) + "That is what the file shows.");
            add("              MR. OKAFOR:  Objection, form.");
        }
    }
    add(std::string(kQ) + "Thank you. Nothing further.");
    add(".PA");
    add("            (Whereupon, the deposition was concluded");
    add("            at 10:42 a.m.)");
    add("");
    // Code tags for bytes beyond ASCII: <0233> is e acute, <x41> is A.
    add("       Signed at the Caf<0233> <x41>lder, Carson City.");
    return v;
}

bool Write(const std::string& path, const std::string& bytes) { return qv::ReplaceFile(path, bytes); }

}  // namespace

namespace qvtool {

const std::vector<std::string>& SampleJobFiles() {
    static const std::vector<std::string> files = {"SMITH.WRK", "RJONES.INF", "QUORVANT.DAT", "common.wds",
                                                   "SMITH.NOT", "RJONES.PER", "SMITH.JOB",    "SMITH.WAV",
                                                   "SMITH.TIM", "SMITH.AVS"};
    return files;
}

SampleOutcome WriteSampleJob(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the directory " + dir + ": " + ec.message();
        return SampleOutcome::Failed;
    }
    std::string wrk;
    int seconds = 0;
    bool first = true;
    for (const Line& l : Transcript()) {
        wrk += l.text;
        wrk += l.soft ? std::string(1, kSoft) + "\n" : std::string("\r\n");
        // The reporter code runs to the line end, so it closes its companion line.
        wrk += Companion(seconds, "") + (first ? " RC=RJONES" : "");
        wrk += "\r\n";
        first = false;
        seconds += 7;
    }
    wrk += '\x1A';

    // The reporter's file as today's editing program writes it (the newer layout), with
    // the time-stamp columns a reporter sets: left stamps three characters in, clear of
    // the paper's edge (the numbered text moves right of them), right stamps two
    // characters after the text.
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    qv::UpgradeInfoLayout(info);
    info.setTimeStampLeftColumn(3);
    info.setTimeStampRightGap(2);
    info.setHeaderText(1, "");
    info.setFooterText(5, "~Certified Shorthand Reporter");

    std::string common = "the\r\nand\r\na\r\nof\r\nto\r\nin\r\nthat\r\nis\r\nit\r\nyou\r\nI\r\n";

    bool ok = Write(qv::JoinPath(dir, "SMITH.WRK"), wrk) &&
              Write(qv::JoinPath(dir, "RJONES.INF"),
                    std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size())) &&
              Write(qv::JoinPath(dir, "QUORVANT.DAT"), "smith.wrk rjones\r\n") &&
              Write(qv::JoinPath(dir, "common.wds"), common);
    if (!ok) {
        error = "cannot write the transcript into " + dir;
        return SampleOutcome::Failed;
    }
    if (!WriteSampleNotes(dir)) {
        error = "cannot write the notes into " + dir;
        return SampleOutcome::Failed;
    }
    if (!WriteSampleRecording(dir)) {
        error = "sox could not make the recording SMITH.WAV (is sox installed?)";
        return SampleOutcome::WithoutRecording;
    }
    return SampleOutcome::Complete;
}

}  // namespace qvtool
