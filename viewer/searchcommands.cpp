// The search commands of the notes viewer: dialogs, messages and window movement
// around the searches of viewer/search.h.
#include <cctype>

#include "common/text.h"
#include "common/ui.h"
#include "viewer/viewer.h"

namespace qv::viewer {

void NotesViewer::FindEnglishCommand() {
    if (!window_.translation()) return;
    FindEnglishModel model;
    model.pattern = search_.english;
    model.matchCase = search_.matchCase;
    model.wholeWords = search_.wholeWords;
    if (!dialogs_.FindEnglish(model)) return;
    std::string pattern = model.pattern.substr(0, FindEnglishModel::kMaxPattern);
    if (!model.matchCase) pattern = AsciiLower(pattern);
    search_.english = pattern;
    search_.matchCase = model.matchCase;
    search_.wholeWords = model.wholeWords;
    search_.lastWasEnglish = true;
    RunFindEnglish();
}

void NotesViewer::RunFindEnglish() {
    if (window_.caret() > session_.notes().LastStroke()) return;
    dialogs_.Busy(true);
    Translator searcher = session_.SearchTranslator();
    EnglishSearch search(session_.notes(), searcher, search_.english, search_.matchCase, search_.wholeWords);
    int found = search.Find(window_.caret());
    dialogs_.Busy(false);
    if (found < 0) {
        ui_.Tell(kEndOfNotesCaption, kNoMoreWordsText, Icon::Information);
        return;
    }
    window_.ShowRecord(found);
}

void NotesViewer::RepeatFind() {
    if (search_.lastWasEnglish) {
        if (window_.translation()) RunFindEnglish();
    } else if (search_.outline.count > 0) {
        RepeatStenoFind();
    } else {
        BeginFindSteno();
    }
}

// Entry starts from an empty outline. findStenoShown_ then stays true until FindStenoOk accepts
// the strokes or FindStenoCancel ends the entry.
void NotesViewer::BeginFindSteno() {
    search_.outline = StenoOutline();
    findStenoShown_ = true;
    dialogs_.ShowFindSteno(search_.outline);
}

// Accepts the outline only if it has a stroke and none of its strokes is empty. On false
// findStenoShown_ stays set, so the strokes can be corrected and confirmed again.
bool NotesViewer::FindStenoOk() {
    const StenoOutline& o = search_.outline;
    if (o.count <= 0) {
        ui_.Tell(kNoStenoCaption, kNoStenoText, Icon::Warning);
        return false;
    }
    for (int i = 0; i < o.count; ++i) {
        if (o.strokes[i].IsEmpty()) {
            ui_.Tell(kStenoErrorCaption, kStrokeMissingText, Icon::Warning);
            return false;
        }
    }
    findStenoShown_ = false;
    RepeatStenoFind();
    return true;
}

void NotesViewer::FindStenoCancel() {
    // A count of 0 means no outline, so the next repeat opens the entry again instead of
    // searching.
    search_.outline.count = 0;
    findStenoShown_ = false;
}

void NotesViewer::RepeatStenoFind() {
    search_.lastWasEnglish = false;
    if (search_.outline.count <= 0) {
        BeginFindSteno();
        return;
    }
    int found = FindOutline(session_.notes(), window_.caret(), search_.outline);
    if (found < 0) {
        ui_.Tell(kEndOfNotesCaption, kNoMoreStrokesText, Icon::Information);
        return;
    }
    window_.ShowRecord(found);
}

void NotesViewer::NextJobBreak() {
    if (window_.caret() >= session_.notes().LastStroke()) return;
    int found = FindJobBreak(session_.notes(), window_.caret(), session_.special());
    if (found < 0) {
        ui_.Tell(kEndOfNotesCaption, kNoMoreJobBreaksText, Icon::Information);
        return;
    }
    window_.ShowRecord(found);
}

void NotesViewer::NextBreak() {
    if (!session_.audio().hasTimeStamps() && session_.special().breaks.empty()) {
        ui_.Tell(kNoBreakInfoCaption, kNoBreakInfoText, Icon::Error);
        return;
    }
    if (window_.caret() >= session_.notes().LastStroke()) return;
    int found = FindBreak(session_.notes(), window_.caret(), session_.special(), session_.audio().times().time,
                          BreakSettingsFrom(edit_));
    if (found < 0) {
        ui_.Tell(kEndOfNotesCaption, kNoMoreBreaksText, Icon::Information);
        return;
    }
    window_.ShowRecord(found);
}

void NotesViewer::NextHomeStop() {
    HomeStopKinds kinds;
    kinds.flags = settings_.homeStopsAtFlags() != 0;
    kinds.untranslates = settings_.homeStopsAtUntranslates() != 0;
    kinds.jobBreaks = settings_.homeStopsAtJobBreaks() != 0;
    if (!kinds.Any()) {
        ui_.Tell(kHomeKeyCaption, kHomeKeyText, Icon::Information);
        return;
    }
    dialogs_.Busy(true);
    Translator searcher = session_.SearchTranslator();
    auto stop = FindHomeStop(session_.notes(), searcher, session_.special(), window_.caret(), kinds);
    dialogs_.Busy(false);
    if (!stop) {
        ui_.Tell(kEndOfNotesCaption, kNoMoreHomeStopsText, Icon::Information);
        return;
    }
    window_.ShowRecord(*stop);
}

}  // namespace qv::viewer
