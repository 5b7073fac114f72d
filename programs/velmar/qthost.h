// The windowed host of velmar: the print options and preferences as real dialogs,
// printers with their properties, the utility library's windows, the font chooser,
// help pages, and the progress dialog with its abort procedure.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "desktop/printabort.h"
#include "desktop/printerprops.h"
#include "desktop/qtui.h"
#include "desktop/utility.h"
#include "fullpage/batch.h"

namespace qv {

class QtVelmarHost : public BatchHost {
public:
    QtVelmarHost(QtUserInterface& ui, const VelmarCommandLine& commandLine, QWidget* mainWindow);

    int RunPrintOptions(VelmarPrintOptionsDialog& dialog) override;
    int RunPreferences(VelmarPreferencesDialog& dialog) override;
    bool PrinterProperties(const std::string& name, unsigned& requests) override;
    void OpenPrintersFolder() override;
    void PdfOptions() override;
    bool ConfirmFontChange(PrintSettings& settings, const std::string& caption, const std::string& text) override;
    bool ChooseFont(InfoFont& font, bool fixedPitchOnly) override;
    void Help(uint32_t context) override;
    std::unique_ptr<PrintDevice> CreateOutput(const OutputRequest& request) override;
    void ShowProgress(const VelmarPrintProgress& progress) override;
    void CloseProgress() override;
    bool AbortRequested() override;
    std::optional<std::string> AskCertificatePassword() override;

    // The progress dialog of the running job (null when none is shown).
    PrintAbortDlg* ProgressDialog() const { return progress_.Dialog(); }
    // Called with each print options dialog once it is shown (tests drive it).
    std::function<void(QDialog&)> onDialogShown;
    // Where the page settings chosen in a printer's properties dialog are kept.
    const std::map<std::string, OptionChoices>& PropertyChoices() const { return choices_; }

    static constexpr const char* kHelpFile = "velmar.chm";
    static constexpr const char* kProgressCaption = "VELMAR";

private:
    QWidget* Owner() const;
    QtUserInterface& ui_;
    QPointer<QWidget> mainWindow_;
    QtUtilityLibrary utility_;
    PrintAbortSession progress_;
    bool progressShown_ = false;
    std::map<std::string, OptionChoices> choices_;
};

}  // namespace qv
