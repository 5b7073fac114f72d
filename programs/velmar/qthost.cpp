/*
 * Puts windows behind the questions and steps of a batch print run. The base class drives the run
 * through the overrides here, which open modal dialogs, ask the utility library or update the
 * progress window. State is carried between calls in two places: the page settings chosen per
 * printer name are kept until the output device is made, and a flag remembers whether the progress
 * window is open.
 */
#include "programs/velmar/qthost.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include "common/settings.h"
#include "desktop/fontchooser.h"
#include "desktop/help.h"
#include "desktop/launch.h"
#include "fullpage/preferences.h"
#include "fullpage/printoptions.h"
#include "printcore/printers.h"
#include "printcore/utillib.h"
#include "programs/velmar/preferencesdlg.h"
#include "programs/velmar/printoptionsdlg.h"

namespace qv {

QtVelmarHost::QtVelmarHost(QtUserInterface& ui, const VelmarCommandLine& commandLine, QWidget* mainWindow)
    : BatchHost(ui, commandLine), ui_(ui), mainWindow_(mainWindow), utility_(mainWindow) {}

QWidget* QtVelmarHost::Owner() const { return ui_.Parent(); }

int QtVelmarHost::RunPrintOptions(VelmarPrintOptionsDialog& dialog) {
    PrintOptionsDlg window(Owner(), dialog);
    if (onDialogShown) {
        // The hook is copied, so the call does not depend on the member later. The zero timer
        // fires only once exec runs its event loop, and it is dropped if the window is destroyed
        // first.
        auto hook = onDialogShown;
        QPointer<PrintOptionsDlg> shown(&window);
        QTimer::singleShot(0, &window, [hook, shown] {
            if (shown) hook(*shown);
        });
    }
    int result = window.exec();
    return result == 1 ? 1 : 0;
}

int QtVelmarHost::RunPreferences(VelmarPreferencesDialog& dialog) {
    PreferencesDlg window(Owner(), dialog);
    return window.exec() == 1 ? 1 : 0;
}

bool QtVelmarHost::PrinterProperties(const std::string& name, unsigned& requests) {
    if (name.empty()) return false;
    std::optional<PageSettings> base = GetPageSettings(name, ui_);
    if (!base) return false;
    PageSettings settings = *base;
    // This adds an empty entry for a new printer even if the dialog is then cancelled;
    // CreateOutput treats an empty entry like none.
    OptionChoices& choices = choices_[name];
    if (!RunPrinterProperties(Owner(), name, ui_, settings, choices)) return false;
    // The choices that have a request bit also go through the requests (the PDF device
    // knows only those); the others are applied when the device is made.
    requests &= ~(kRequestLandscape | kRequestLegal | kRequestDuplex);
    // The three bits were cleared above, so they mirror the dialog while other bits survive:
    // orientation 2, paper size 5 and duplex 1 give landscape and legal without duplex. On the
    // earlier false returns requests is untouched.
    if (settings.orientation == 2) requests |= kRequestLandscape;
    if (settings.paperSize == 5) requests |= kRequestLegal;
    if (settings.duplex == 2) requests |= kRequestDuplex;
    return true;
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument.
void QtVelmarHost::OpenPrintersFolder() { qv::OpenPrintersFolder(ui_); }

void QtVelmarHost::PdfOptions() { utility_.EditSignatureSettings(ui_); }

bool QtVelmarHost::ConfirmFontChange(PrintSettings& settings, const std::string& caption, const std::string& text) {
    QuestionRecord record = QuestionRecord::For(settings, 696, PrintSettings::kFileName, text, caption);
    return utility_.AskQuestion(record, ui_);
}

bool QtVelmarHost::ChooseFont(InfoFont& font, bool fixedPitchOnly) {
    return ChooseInfoFont(Owner(), font, fixedPitchOnly);
}

void QtVelmarHost::Help(uint32_t context) { OpenHelp(ui_, kHelpFile, context); }

std::unique_ptr<PrintDevice> QtVelmarHost::CreateOutput(const OutputRequest& request) {
    auto chosen = choices_.find(request.printerName);
    if (request.pdf || chosen == choices_.end() || chosen->second.empty()) return BatchHost::CreateOutput(request);
    // A printer whose properties the user set: those settings, then the requests.
    std::unique_ptr<PrintDevice> device;
    // The settings are read again and the stored choices laid over them; the requests come last
    // and so have the final word.
    std::optional<PageSettings> settings = GetPageSettings(request.printerName, ui_);
    if (settings)
        device =
            CreateDeviceForPrinter(request.printerName,
                                   ApplyPageSettings(SettingsWithChoices(*settings, chosen->second), request.requests),
                                   ui_);
    else
        ui_.Tell("Quorvanta - Unexpected Error", "Error returned from CreateDC", Icon::Error);
    if (!device) ShowLastError(ui_, "CreateDC Error");
    return device;
}

void QtVelmarHost::ShowProgress(const VelmarPrintProgress& progress) {
    // Only the first call opens the window and uses the transcript name. Later calls just refresh
    // copy and page, until CloseProgress resets the flag.
    if (!progressShown_) {
        progressShown_ = true;
        progress_.Begin(mainWindow_, QString::fromLatin1(kProgressCaption), FromPath(progress.transcript));
    }
    progress_.SetCopy(FromCp1252(progress.copy));
    progress_.SetPage(FromCp1252(progress.page));
}

void QtVelmarHost::CloseProgress() {
    progress_.End();
    progressShown_ = false;
}

bool QtVelmarHost::AbortRequested() { return !progress_.Continue(); }

std::optional<std::string> QtVelmarHost::AskCertificatePassword() { return qv::AskCertificatePassword(Owner()); }

}  // namespace qv
