// The host of velmar without windows (--batch): dialogs take their initial values as
// if OK were pressed, questions take their default buttons, messages go to standard
// error; output goes to the PDF device, a printer, or the recording device.
#pragma once

#include <memory>
#include <string>

#include "fullpage/commandline.h"
#include "fullpage/job.h"
#include "render/fonts.h"

namespace qv {

class UserInterface;

class BatchHost : public VelmarHost {
public:
    BatchHost(UserInterface& ui, const VelmarCommandLine& commandLine);

    int RunPrintOptions(VelmarPrintOptionsDialog& dialog) override;
    int RunPreferences(VelmarPreferencesDialog& dialog) override;
    std::vector<std::string> Printers() override;
    std::string DefaultPrinter() override;
    std::string PrinterPort(const std::string& name) override;
    [[nodiscard]] bool PrinterProperties(const std::string&, unsigned&) override { return false; }
    void OpenPrintersFolder() override {}
    void PdfOptions() override {}
    [[nodiscard]] bool ConfirmFontChange(PrintSettings&, const std::string&, const std::string&) override {
        return false;
    }
    [[nodiscard]] bool ChooseFont(InfoFont&, bool) override { return false; }
    void Help(uint32_t) override {}
    std::unique_ptr<PrintDevice> CreateOutput(const OutputRequest& request) override;
    void ShowProgress(const VelmarPrintProgress&) override {}
    void CloseProgress() override {}
    [[nodiscard]] bool AbortRequested() override { return false; }
    std::optional<std::string> AskCertificatePassword() override;

private:
    UserInterface& ui_;
    const VelmarCommandLine& commandLine_;
    std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace qv
