// The condensed print run: from the confirmed print options to the finished output.
// Measures the transcript (tessalin.log), lays out the cells, prints every copy over
// the page selection, the word index pages, and finishes a PDF file (encryption,
// signature, the view question). Print files (.prn) are read in place of transcripts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/infofile.h"
#include "condensed/composer.h"
#include "transcript/pages.h"

namespace qv {

class PrintDevice;
class UserInterface;
struct PdfConverter;

// The status dialog "PrintAbortDlg" as the run sees it. The window layer shows the
// texts; its Cancel button sets the cancel flag.
class CondensedProgress {
public:
    virtual ~CondensedProgress() = default;
    virtual void Open(const std::string& /*transcript*/) {}
    virtual void SetCopy(const std::string& /*text*/) {}  // "%3d of %3d"
    virtual void SetPage(const std::string& /*text*/) {}  // "%5ld"
    [[nodiscard]] virtual bool Cancelled() const { return false; }
    virtual void Close() {}
};

// The job as the print flow hands it to the run.
struct CondensedJob {
    std::string transcriptPath;
    std::string jobName;     // file name up to its first "."
    bool printFile = false;  // a .prn file
    InfoRecord info;         // the reporter's record (defaults for a print file); passes copy it
    VolumeTable volumes;
};

// What a run measured and printed (for the program's report and for tests).
struct CondensedRunReport {
    CondensedGeometry geometry;
    int cw = 0, lh0 = 0, maxCharWidth = 0;  // text font
    int maxChars = 0, maxWidth = 0;         // after the line-number reservation
    int indexLineHeight = 0, headingHeight = 0;
    int32_t indexColumnWidth = 0;
    int sides = 0;
    int32_t lowestPage = 0, highestPage = 0;
    bool tooLong = false;
    CondensedSignature signature;  // recorded at the .ES line
    int signatureSide = 0;         // the side it goes on (1-based), 0 without .ES
};

// What the run needs from its surroundings.
struct CondensedRunContext {
    PrintDevice* device = nullptr;
    UserInterface* ui = nullptr;
    CondensedProgress* progress = nullptr;  // null: no status dialog
    PdfConverter* converter = nullptr;      // PDF output: the converter connection
    // Where tessalin.log, the .ait file, esign.atf, esign.cfg and esign.bmp are ("" =
    // the current directory).
    std::string workDirectory;
    // Asks for the signing certificate's password.
    std::function<std::optional<std::string>()> askCertificatePassword;
    // Where the PDF file went (set by the run).
    std::string pdfPath;
    CondensedRunReport report;
};

inline constexpr const char* kTessalinLogFile = "tessalin.log";

// The line tessalin.log gets for a line that is too long.
std::string TooLongLogLine(int32_t page, int line, int length);

// Runs the print job. True when it reached its end; false when it ended early (the
// transcript could not be opened, the user cancelled a question or the status
// dialog) or the document could not be started, ended or finished; the user was told.
[[nodiscard]] bool RunCondensedJob(CondensedJob& job, const CondensedOptions& options, CondensedRunContext& context);

// The PDF file a run writes: PDF name + ".PDF", or an existing file of that name in
// any case of its extension, which is then replaced.
std::string CondensedPdfPath(const std::string& pdfName);

}  // namespace qv
