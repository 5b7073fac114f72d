// The tessalin windows' services from the shared desktop layer: printer properties
// from the printer's own options, the system's printer settings, the utility
// library's PDF Options and confirm-once question, the font chooser, and the
// print-progress dialog "Tessaline" with its abort procedure.
#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "condensed/printjob.h"
#include "desktop/printabort.h"
#include "desktop/printerprops.h"
#include "programs/tessalin/services.h"

namespace qv {
class UserInterface;
}

namespace tessalin {

class QtDesktopServices : public DesktopServices {
public:
    explicit QtDesktopServices(qv::UserInterface& ui) : ui_(ui) {}

    std::optional<qv::PageSettings> PrinterProperties(QWidget* parent, const std::string& printer,
                                                      const std::optional<qv::PageSettings>& current) override;
    void OpenPrinters(QWidget* parent) override;
    void PdfOptions(QWidget* parent, const std::string& directory) override;
    bool ConfirmOnce(QWidget* parent, qv::TessalinSettings& settings, const std::string& settingsFile,
                     const qv::FontQuestion& question) override;
    std::optional<qv::FontChoice> ChooseFont(QWidget* parent, const qv::FontChoice& initial, bool fixedOnly,
                                             int minPoints, int maxPoints) override;

private:
    qv::UserInterface& ui_;
    std::map<std::string, qv::OptionChoices> choices_;  // per printer, for the next time
};

// The status dialog of a condensed run: the main window is disabled while it shows;
// its Cancel stops the run at the next check.
class QtCondensedProgress : public qv::CondensedProgress {
public:
    static constexpr const char* kCaption = "Tessaline";
    explicit QtCondensedProgress(QWidget* mainWindow) : mainWindow_(mainWindow) {}
    ~QtCondensedProgress() override { session_.End(); }

    void Open(const std::string& transcript) override;
    void SetCopy(const std::string& text) override;
    void SetPage(const std::string& text) override;
    bool Cancelled() const override;
    void Close() override { session_.End(); }

    qv::PrintAbortDlg* Dialog() const { return session_.Dialog(); }

private:
    QPointer<QWidget> mainWindow_;
    mutable qv::PrintAbortSession session_;
};

}  // namespace tessalin
