/*
 * Holds the logic behind the viewer's fold-number, preferences and go-to dialogs, apart from any
 * window code. Preferences go through Init, which copies both settings objects into the model, and
 * Store, which writes the edited values back. GoToModel::Ok turns the selected choice into a
 * command number, passing a typed fold through CheckFoldNumber first.
 */
#include "viewer/dialogs.h"

#include <cctype>
#include <cstdlib>

#include "common/integers.h"
#include "common/ui.h"
#include "viewer/commands.h"

namespace qv::viewer {

// Accepts blanks around one run of digits, so " 12 " gives 12, while "1 2", "-3" and an empty text
// fail. On failure fold keeps its old value.
bool CheckFoldNumber(const std::string& text, int foldCount, int& fold, UserInterface& ui) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        digits = true;
        if (value < 1000000000L) value = value * 10 + (text[i] - '0');
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (!digits || i != text.size() || value < 1 || value > foldCount) {
        ui.Tell(kErrorCaption, kFoldRangeText, Icon::Error);
        return false;
    }
    fold = static_cast<int>(value);
    return true;
}

void PreferencesModel::Init(const StenoSettings& steno, const EditSettings& edit) {
    returnToPreviousFold = steno.returnToPreviousFold() != 0;
    showTranslation = steno.showTranslation() != 0;
    addToPersonal = steno.addToPersonalByDefault() != 0;
    updatePersonal = steno.updatePersonalDictionary() != 0;
    fastEdit = steno.fastEdit() != 0;
    setBreak = edit.setBreak() != 0;
    breakMinutes = std::to_string(edit.breakInterval());
    stopAtFlags = steno.homeStopsAtFlags() != 0;
    stopAtUntranslates = steno.homeStopsAtUntranslates() != 0;
    stopAtJobBreaks = steno.homeStopsAtJobBreaks() != 0;
}

// The result covers only the two values kept in edit; changes to steno are written but not
// reported.
bool PreferencesModel::Store(StenoSettings& steno, EditSettings& edit) const {
    steno.setReturnToPreviousFold(returnToPreviousFold ? 1 : 0);
    steno.setShowTranslation(showTranslation ? 1 : 0);
    steno.setAddToPersonalByDefault(addToPersonal ? 1 : 0);
    steno.setUpdatePersonalDictionary(updatePersonal ? 1 : 0);
    steno.setFastEdit(fastEdit ? 1 : 0);
    steno.setHomeStopsAtFlags(stopAtFlags ? 1 : 0);
    steno.setHomeStopsAtUntranslates(stopAtUntranslates ? 1 : 0);
    steno.setHomeStopsAtJobBreaks(stopAtJobBreaks ? 1 : 0);
    int32_t minutes = static_cast<int32_t>(LeadingInteger<long>(breakMinutes));
    // Compared before the setters below overwrite the old values. Both flags are reduced to bool,
    // so a stored 2 with the box ticked counts as unchanged.
    bool changed = (edit.setBreak() != 0) != setBreak || edit.breakInterval() != minutes;
    edit.setSetBreak(setBreak ? 1 : 0);
    edit.setBreakInterval(minutes);
    return changed;
}

std::optional<int> GoToModel::Ok(int foldCount, int& foldOut, UserInterface& ui) const {
    switch (choice) {
        case Choice::BeginningOfFile: return kCmdBeginningOfFile;
        case Choice::EndOfFile: return kCmdEndOfFile;
        case Choice::JobBreak: return kCmdNextJobBreak;
        case Choice::Breaks: return kCmdNextBreak;
        case Choice::FoldNumber: {
            int f = 0;
            if (!CheckFoldNumber(fold, foldCount, f, ui)) return std::nullopt;
            foldOut = f;
            return kCmdMoveToFold;
        }
    }
    // Reached only when choice holds none of the listed values.
    return std::nullopt;
}

}  // namespace qv::viewer
