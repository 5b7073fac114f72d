// The print options dialog "PrintOptionsDlg" (caption "Print Options") as a model:
// its initial values (print.atf, the information file, esign.atf, the job, the
// command line), the effect of each control, and the OK handler with its checks,
// messages and what it stores.
#pragma once

#include <string>

#include "common/settings.h"
#include "fullpage/dialogmodel.h"
#include "fullpage/job.h"
#include "fullpage/printsettings.h"

namespace qv {

class UserInterface;

class VelmarPrintOptionsDialog : public DialogModel {
public:
    enum : int {
        kOk = 1,
        kCancel = 2,
        kProperties = 1000,
        kPrinter = 1001,  // printer name combo box
        kAll = 1002,      // "&All"
        kPages = 1003,    // "&Pages"
        kPageText = 1004,
        kPrintToFile = 1005,  // disabled
        kCopies = 1006,       // "&Number of Copies:"
        kWhere = 1007,        // the printer's port; also the "printer changed" command
        kHelp = 1008,
        kRoughDraft = 1013,
        kDuplex = 1014,
        kStampsNone = 1015,
        kStampsLeft = 1016,
        kStampsRight = 1017,
        kStampsGroup = 1018,  // "Time Stamps:"
        kVolume = 1024,       // "&Volume(s):"
        kDontPrintReverse = 1025,
        kExportPdf = 1026,  // "&Export to PDF" (Alt+F belongs to "&Fonts")
        kPdfName = 1027,
        kPrintRedacted = 1028,
        kExportRtf = 1029,
        kRtfName = 1030,  // hidden
        kWordIndexPdf = 1034,
        kSign = 1035,  // "Digitally Sign"
        kPdfOptions = 1036,
        kFonts = 1037,  // "&Fonts"
        kWordIndexPrint = 1038,
        kQuoteFormat = 1039,
        kConfidential = 1040,
        kAdjustValue = 1041,
        kAdjustLabel = 1042,  // "Adj:"
        kUpperCase = 1043,
        kFontAutoSize = 1050,  // hidden; stored only
        kPrintersFolder = 1053,
        kPreferences = 1054,
        kLegal = 1056,
        kShowAllFonts = 1057,
        kExportAscii = 1070,  // "Export to A&SCII", enabled with PDF
        kAsciiStyle = 1071,   // the ASCII transcript's form (kAsciiStyleRows)
    };
    static constexpr uint32_t kHelpContext = 0xFFFF03F0;
    static constexpr int kSelectionChange = 1;  // notification code of a combo box

    // The rows of the ASCII form box, in the order of `AsciiStyle`.
    static constexpr const char* kAsciiPageImage = "Page image";
    static constexpr const char* kAsciiLitigation = "Litigation support";
    // The suite's own settings of the ASCII transcript (quorvanta.cfg).
    static constexpr const char* kAsciiKey = "velmar.export-ascii";
    static constexpr const char* kAsciiStyleKey = "velmar.ascii-style";
    static constexpr const char* kAsciiFormFeedKey = "velmar.ascii-form-feeds";
    static constexpr const char* kConfidentialSeparately = "Print Confidential Separately";
    static constexpr const char* kConfidentialExclude = "Exclude Confidential Text";
    static constexpr const char* kFontQuestionCaption = "Quorvanta - Change Font";
    static constexpr const char* kFontQuestion =
        "\n\nThis option will allow you to temporarily change the font for Print.\n\nDo you wish to change the font?";

    VelmarPrintOptionsDialog(PrintSettings& settings, JobState& job, PrintRun& run, VelmarHost& host, UserInterface& ui,
                             bool pdfAtStart);

    void Initialise();
    bool Command(int id, int notification = 0) override;

    // The signature settings as last read.
    EsignSettings esign;
    // Page-setting requests from the printer's properties, applied at OK.
    unsigned pendingRequests = 0;
    // Litigation support: a form feed before each page-number line (no control shows
    // it; the suite's settings and --batch set it).
    bool asciiFormFeeds = false;
    // Where the suite's own settings are read and stored (the data directory's file).
    std::string suiteSettingsPath;

private:
    void PdfChecked(bool on);
    void PrinterChanged();
    void ChangeFont();
    [[nodiscard]] bool Ok();
    void ReadEsign();

    PrintSettings& settings_;
    JobState& job_;
    PrintRun& run_;
    VelmarHost& host_;
    UserInterface& ui_;
    bool pdfAtStart_;
    bool pdfOn_ = false;
};

// --batch: sets the controls the command-line options name, the way a user would
// (each change goes through the dialog's command handler). Options that name a
// control the dialog has disabled are reported and left alone. False when an option
// cannot be honoured at all (an unknown printer or volume).
[[nodiscard]] bool ApplyBatchOptions(VelmarPrintOptionsDialog& dialog, const BatchOptions& options, UserInterface& ui);

}  // namespace qv
