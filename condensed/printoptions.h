// The print options dialog PRINTOPTIONSDLG ("Tessalin Print Options") as a plain
// model: its controls by resource id with their initial values, what each command
// does to the others, and the OK handler with its checks and what it stores in
// tessalin.atf. A window layer shows the controls and forwards the user's changes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/infofile.h"
#include "condensed/composer.h"
#include "condensed/printsettings.h"
#include "pdf/finishing.h"
#include "printcore/dialogcontrol.h"
#include "printcore/printers.h"
#include "transcript/pages.h"

namespace qv {

class UserInterface;

// Program state the dialog keeps between its runs while the program runs.
struct PrintOptionsMemory {
    bool removeHeaderText = false;
    int32_t beginPageNumber = 0;
    std::string printer;
    std::optional<PageSettings> pageSettings;
    unsigned requests = 0;  // 0x20 duplex, 0x40 legal, 0x80 landscape
    int copies = 1;
    PageSelection selection;
    bool printRedacted = true;
};

// The question record of the change-font flow (handed to the maker's utility).
struct FontQuestion {
    std::string caption;
    std::string text;
};

class TessalinPrintOptionsDialog {
public:
    enum : int {
        // clang-format off
        kOk = 1, kCancel = 2,
        kProperties = 1004, kPrinterName = 1005, kAll = 1006, kPages = 1007, kPageText = 1008, kCopies = 1009,
        kWhere = 1010, kDoubleSided = 1011, kPrintToFile = 1012, kHeader = 1013, kFooter = 1014, kUpperCase = 1015,
        kWithIndex = 1020, kWithoutIndex = 1021, kIndexOnly = 1022, kUseInfoFooter = 1023, kTimeStamps = 1024,
        kJobName = 1025, kHelp = 1026, kVolumes = 1041, kBindNone = 1042, kBindLeft = 1043, kBindTop = 1044,
        kDontPrintReverse = 1058, kExportPdf = 1059, kPdfName = 1060, kRedacted = 1061, kBeginPage = 1062,
        kPagesPerSide = 1064, kWithNotes = 1065, kLandscape = 1066, kDigitallySign = 1067, kPdfOptions = 1068,
        kLeftToRight = 1069, kTopToBottom = 1070, kFonts = 1071, kFormatQuotes = 1072, kAdjLabel = 1073,
        kAdjustment = 1074, kRemoveHeaderText = 1075, kRoughDraft = 1076, kFontAutoSize = 1081, kPrinters = 1085,
        kPreferences = 1086, kLegalPaper = 1087,
        // clang-format on
    };
    static constexpr uint32_t kHelpContext = 0xFFFF0402;
    static constexpr const char* kCaption = "Tessalin Print Options";

    // What the dialog opens with.
    struct Setup {
        std::string settingsFile = TessalinSettings::kFileName;
        std::string jobName;
        InfoRecord* info = nullptr;  // the job's record (the font change edits it)
        const VolumeTable* volumes = nullptr;
        bool pdfAtStart = false;       // "/PDF" on the command line
        int32_t timeAdjust = 0;        // edit.atf, replaced by the transcript's .TS
        std::string currentDirectory;  // where <job>.tim and esign.atf are looked for
        // The printer list (ListPrinters); empty: filled from the print server.
        std::optional<PrinterChoice> printers;
    };

    // Opens the dialog: reads the settings file and sets every control.
    void Open(const Setup& setup, TessalinSettings& settings, PrintOptionsMemory& memory, UserInterface& ui);

    DialogControl& Control(int id) { return controls_[id]; }
    [[nodiscard]] bool Checked(int id) const;
    const std::string& Text(int id) const;
    int focus = 0;  // the control that should get the focus (0 = unchanged)

    // The user typed into an edit box (cut to the box's limit).
    void Type(int id, const std::string& text);
    // A check box or radio button was clicked (check boxes toggle).
    void Click(int id);
    // A list's selection changed; the printer list re-reads its printer.
    void Select(int id, int row);
    // After the PREFERENCES dialog's OK: "Export to PDF" follows the preference.
    void AfterPreferences(const TessalinSettings& preferences);

    // "Fonts": the question to ask unless offset 1010 already holds the answer (then
    // nullopt: go straight to the font dialog).
    std::optional<FontQuestion> FontsQuestion() const;
    // The text font the font dialog starts from (entry 8) and whether it offers only
    // fixed-pitch fonts of 6 to 24 points.
    InfoFont FontForDialog() const;
    [[nodiscard]] bool FixedFontsOnly() const;
    // The font dialog's OK: face, style and point size go to entry 8 of the record in
    // memory; the information file is not changed.
    void ApplyFont(const std::string& face, const std::string& style, int tenthsOfPoint);

    // OK. Returns true when the dialog closes with OK: `out` holds the run's options,
    // tessalin.atf is written, the printer and its settings are in the memory. False
    // when a check refused (the user was told; the dialog stays open).
    [[nodiscard]] bool Ok(CondensedOptions& out, PdfConverter& converter);

    // The printer name OK settled on, and whether it is the PDF printer.
    const std::string& printerName() const { return printerName_; }
    [[nodiscard]] bool pdfOutput() const { return pdfOutput_; }
    // The volume chosen in the list (0 = all or the only one).
    int32_t chosenVolume() const { return chosenVolume_; }

private:
    void ExportPdfChanged();
    void RefreshPrinter();
    std::string InitialPdfName() const;

    std::map<int, DialogControl> controls_;
    Setup setup_;
    TessalinSettings* settings_ = nullptr;
    PrintOptionsMemory* memory_ = nullptr;
    UserInterface* ui_ = nullptr;
    std::string jobNameAtOpen_;
    std::string storedFooter_;
    std::string printerName_;
    bool pdfOutput_ = false;
    int32_t chosenVolume_ = 0;
};

}  // namespace qv
