/*
 * Carries print preferences from the settings to the dialog's controls and back. Edits stay in the
 * controls until OK stores and writes them, so Cancel has nothing to undo. The settings are held
 * by reference and must outlive the dialog.
 */
#include "fullpage/preferences.h"

namespace qv {

VelmarPreferencesDialog::VelmarPreferencesDialog(PrintSettings& settings, std::function<void(uint32_t)> help)
    : settings_(settings), help_(std::move(help)) {}

void VelmarPreferencesDialog::Initialise() {
    settings_.Read();
    Check(kDefaultToPdf, settings_.defaultExportPdf() != 0);
    Check(kDontAskViewPdf, settings_.dontAskViewPdf() != 0);
    Check(kAskPrintAnother, settings_.askPrintAnother() != 0);
    Check(kAddSuffix, settings_.addSuffix() != 0);
    SetText(kSuffix, settings_.suffix().substr(0, kMaxSuffix));
    Enable(kSuffix, Checked(kAddSuffix));
    // OK stores 0 for this hidden choice, whatever was read.
    Check(kAskAppendPdf, false);
    Show(kAskAppendPdf, false);
}

// OK and Cancel set result to 1 or 0 and return true; other ids return false.
bool VelmarPreferencesDialog::Command(int id, int) {
    switch (id) {
        case kAddSuffix:
            Enable(kSuffix, Checked(kAddSuffix));
            if (Checked(kAddSuffix)) focus = kSuffix;
            return false;
        case kHelp:
            if (help_) help_(kHelpContext);
            return false;
        case kOk:
            settings_.setDefaultExportPdf(Checked(kDefaultToPdf) ? 1 : 0);
            settings_.setDontAskViewPdf(Checked(kDontAskViewPdf) ? 1 : 0);
            settings_.setAskPrintAnother(Checked(kAskPrintAnother) ? 1 : 0);
            settings_.setAddSuffix(Checked(kAddSuffix) ? 1 : 0);
            // The suffix is stored even with its box unticked, cut to 12 characters as on loading.
            settings_.setSuffix(Text(kSuffix).substr(0, kMaxSuffix));
            settings_.setAskAppendPdf(0);
            settings_.Write();
            result = 1;
            return true;
        case kCancel: result = 0; return true;
        default: return false;
    }
}

}  // namespace qv
