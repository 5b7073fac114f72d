// The preferences dialog "PREFERENCES" (caption "Print Preferences") as a model.
#pragma once

#include <functional>

#include "fullpage/dialogmodel.h"
#include "fullpage/printsettings.h"

namespace qv {

class VelmarPreferencesDialog : public DialogModel {
public:
    enum : int {
        kOk = 1,
        kCancel = 2,
        kDefaultToPdf = 1044,     // "Default to 'Export to PDF'"
        kDontAskViewPdf = 1045,   // "Don't Ask to View PDF"
        kAskPrintAnother = 1046,  // "Ask to Print Another File"
        kHelp = 1047,
        kAddSuffix = 1048,     // "Add Suffix to Job Name:"
        kSuffix = 1049,        // the suffix, at most 12 characters
        kAskAppendPdf = 1051,  // "Ask to Append to Existing PDF File" (hidden)
    };
    static constexpr int kMaxSuffix = 12;
    static constexpr uint32_t kHelpContext = 0xFFFF0417;

    // `help` shows a help context of velmar.chm (nothing when empty).
    VelmarPreferencesDialog(PrintSettings& settings, std::function<void(uint32_t)> help = {});

    // Reads print.atf into the settings and sets the controls.
    void Initialise();
    bool Command(int id, int notification = 0) override;

private:
    PrintSettings& settings_;
    std::function<void(uint32_t)> help_;
};

}  // namespace qv
