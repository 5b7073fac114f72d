/*
 * Fills two dialog models from stored settings and writes them back when the user confirms. Each
 * Open loads the settings file into the model's own settings object and copies values into plain
 * display fields; edits stay in memory until Ok saves to the path Open remembered, so Open must
 * come first. The print setup model also takes its fonts and darkness values from the information
 * record.
 */
#include "condensed/preferences.h"

#include <cstdlib>

#include "common/infofile.h"
#include "common/integers.h"
#include "common/ui.h"

namespace qv {

void TessalinPreferencesDialog::Open(const std::string& settingsFile) {
    file_ = settingsFile;
    // A missing or unreadable file leaves the first-run defaults Load sets.
    (void)settings_.Load(settingsFile);
    // Any nonzero stored value counts as ticked; Ok writes it back as 1.
    defaultToPdf = settings_.defaultToPdf() != 0;
    dontAskToViewPdf = settings_.dontAskToViewPdf() != 0;
    askPrintAnother = settings_.askPrintAnother() != 0;
    addSuffix = settings_.addSuffix() != 0;
    suffix = settings_.jobSuffix().substr(0, kSuffixMaxTyped);
    suffixEnabled = addSuffix;
    focus = 0;
}

void TessalinPreferencesDialog::SetAddSuffix(bool on) {
    addSuffix = on;
    suffixEnabled = on;
    if (on) focus = kSuffix;
}

void TessalinPreferencesDialog::SetSuffix(const std::string& text) { suffix = text.substr(0, kSuffixMaxTyped); }

const TessalinSettings& TessalinPreferencesDialog::Ok() {
    settings_.setDefaultToPdf(defaultToPdf ? 1 : 0);
    settings_.setDontAskToViewPdf(dontAskToViewPdf ? 1 : 0);
    settings_.setAskPrintAnother(askPrintAnother ? 1 : 0);
    settings_.setAddSuffix(addSuffix ? 1 : 0);
    settings_.setJobSuffix(suffix);
    settings_.setAskAppendPdf(0);
    settings_.Save(file_);
    return settings_;
}

namespace {

PrintSetupDialog::ShownFont Shown(const InfoFont& f) { return {f.face, std::to_string(f.points), f.style}; }

}  // namespace

void PrintSetupDialog::Open(const InfoRecord& info, UserInterface& ui, const std::string& settingsFile) {
    ui.Tell(kMovedCaption, kMovedText, Icon::Information);
    file_ = settingsFile;
    // A missing or unreadable file leaves the first-run defaults Load sets.
    (void)settings_.Load(settingsFile);
    InfoFont h = info.font(6);
    header = Shown(h);
    text = Shown(info.font(8));
    footer = Shown(info.font(9));
    headerFont_ = {h.face, h.style, h.points, h.colour};
    // Only the first digit is kept, so 12 shows as "1". Ok stores what is shown, so the record's
    // value reaches the settings even without an edit.
    textDarkness = std::to_string(info.textWeight()).substr(0, 1);
    boxDarkness = std::to_string(info.boxLineWidth()).substr(0, 1);
    // A minus sign uses one of the two characters, so -5 fits whole.
    verticalAdjust = std::to_string(settings_.verticalAdjust()).substr(0, 2);
    showFixedFontsOnly = settings_.showFixedFontsOnly() != 0;
}

void PrintSetupDialog::ChangeHeaderFont(const FontChoice& font) {
    headerFont_ = font;
    // The font goes into the settings here because Ok doesn't copy it; without Ok it never reaches
    // the file.
    settings_.setSetupHeaderFace(font.face);
    settings_.setSetupHeaderColour(static_cast<int32_t>(font.colour));
    settings_.setSetupHeaderSize(font.points);
    settings_.setSetupHeaderStyle(font.style);
    header = {font.face, std::to_string(font.points), font.style};
}

const TessalinSettings& PrintSetupDialog::Ok() {
    int t = LeadingInteger<int>(textDarkness);
    int b = LeadingInteger<int>(boxDarkness);
    settings_.setTextDarkness(t <= 0 ? 4 : t);
    settings_.setBoxDarkness(b <= 0 ? 2 : b);
    // Unlike the darkness values, a zero here is stored as it is.
    settings_.setVerticalAdjust(LeadingInteger<int>(verticalAdjust));
    settings_.setShowFixedFontsOnly(showFixedFontsOnly ? 1 : 0);
    settings_.Save(file_);
    return settings_;
}

}  // namespace qv
