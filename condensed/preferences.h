// The smaller dialogs of the condensed printer as plain models: PREFERENCES and
// PRINTSETUP. A window layer shows the fields, forwards the user's changes and calls
// Ok; the models keep what the dialogs store in tessalin.atf.
#pragma once

#include <cstdint>
#include <string>

#include "condensed/printsettings.h"

namespace qv {

struct InfoRecord;
class UserInterface;

// PREFERENCES ("Tessalin Preferences").
class TessalinPreferencesDialog {
public:
    enum : int {
        kDefaultToPdf = 1077,
        kDontAskToView = 1078,
        kAskPrintAnother = 1079,
        kAddSuffix = 1082,
        kSuffix = 1083,
        kAskAppend = 1084,  // hidden
        kHelp = 1080,
    };
    static constexpr uint32_t kHelpContext = 0xFFFF0438;
    static constexpr size_t kSuffixMaxTyped = 12;

    // Reads `settingsFile` as the dialog does when it opens and fills the fields.
    void Open(const std::string& settingsFile = TessalinSettings::kFileName);

    bool defaultToPdf = false;
    bool dontAskToViewPdf = false;
    bool askPrintAnother = false;
    bool addSuffix = false;
    std::string suffix;
    bool suffixEnabled = false;
    int focus = 0;  // control that should get the focus, 0 when unchanged

    // "Add Suffix to Job Name:" clicked: enables the suffix box and moves the focus
    // there when checked.
    void SetAddSuffix(bool on);
    // Typing into the suffix box (at most 12 characters are taken).
    void SetSuffix(const std::string& text);

    // OK: stores the fields (append question always 0) and writes the settings file.
    // Returns the settings as written.
    const TessalinSettings& Ok();
    const TessalinSettings& settings() const { return settings_; }

private:
    TessalinSettings settings_;
    std::string file_;
};

// A font as the system font dialog hands it back.
struct FontChoice {
    std::string face;
    std::string style;
    int32_t points = 0;
    uint32_t colour = 0;
};

// PRINTSETUP ("Print Setup"): the information file's condensed fonts are shown; only
// the header font, the darkness values, the vertical adjustment and "Show Fixed
// Fonts Only" can be changed. These values are stored only.
class PrintSetupDialog {
public:
    enum : int {
        kHeaderFace = 1045,
        kHeaderSize = 1046,
        kHeaderStyle = 1047,
        kChange = 1048,
        kTextFace = 1049,
        kTextSize = 1050,
        kTextStyle = 1051,
        kFooterFace = 1053,
        kFooterSize = 1054,
        kFooterStyle = 1055,
        kTextDarkness = 1034,
        kBoxDarkness = 1035,
        kLegacyPrinter = 1038,
        kHelp = 1039,
        kVerticalAdjust = 1040,
        kShowFixedFontsOnly = 1057,
    };
    static constexpr uint32_t kHelpContext = 0xFFFF040F;
    static constexpr const char* kMovedCaption = "Quorvanta - Information";
    static constexpr const char* kMovedText =
        "The Tessalin Print Setup and Fonts options\nhave been moved to the information file\nunder the Hdrs/Ftrs tab.";

    // The menu command: tells that the options moved, then opens the dialog with the
    // information record's fonts and the stored values of `settingsFile`.
    void Open(const InfoRecord& info, UserInterface& ui, const std::string& settingsFile = TessalinSettings::kFileName);

    struct ShownFont {
        std::string face, size, style;
    };
    ShownFont header, text, footer;  // kHeaderFace.., kTextFace.., kFooterFace..
    std::string textDarkness;        // kTextDarkness, at most one character
    std::string boxDarkness;         // kBoxDarkness, at most one character
    // kLegacyPrinter is shown unticked and disabled (kLegacyPrinterUnavailable says
    // why); OK keeps the stored byte as it is.
    static constexpr bool kLegacyPrinterEnabled = false;
    std::string verticalAdjust;       // kVerticalAdjust, at most two characters
    bool showFixedFontsOnly = false;  // kShowFixedFontsOnly

    // What the font dialog starts from when "Change" is pressed.
    FontChoice HeaderFontForDialog() const { return headerFont_; }
    // "Change" confirmed: face, colour, size and style go to offsets 235, 347, 343 and
    // 351 and are shown.
    void ChangeHeaderFont(const FontChoice& font);

    void SetTextDarkness(const std::string& t) { textDarkness = t.substr(0, 1); }
    void SetBoxDarkness(const std::string& t) { boxDarkness = t.substr(0, 1); }
    void SetVerticalAdjust(const std::string& t) { verticalAdjust = t.substr(0, 2); }

    // OK: darkness values (4 and 2 when 0 or less), vertical adjustment, fixed fonts
    // only; the file is written anew (the legacy printer byte as it was read).
    const TessalinSettings& Ok();
    const TessalinSettings& settings() const { return settings_; }

private:
    TessalinSettings settings_;
    std::string file_;
    FontChoice headerFont_;
};

}  // namespace qv
