// The searches of the notes viewer as functions over the notes: the steno outline, job
// breaks, breaks, English words in the translation and the Home-key stops. Each starts
// at the record after the caret, goes forward only and never reports the last stroke.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "audio/stroketimes.h"
#include "audio/timetexts.h"
#include "dictionaries/dictionary.h"
#include "dictionaries/translate.h"
#include "strokes/notefile.h"

namespace qv::viewer {

struct SearchState {
    StenoOutline outline;  // count 0 when none
    std::string english;   // lower-cased unless matchCase
    bool matchCase = false;
    bool wholeWords = false;
    bool lastWasEnglish = false;
    int fold = 0;  // the fold number last chosen

    // Open clears the English search; the outline stays.
    void ClearEnglish() {
        english.clear();
        matchCase = wholeWords = lastWasEnglish = false;
    }
};

inline constexpr const char* kEndOfNotesCaption = "Quorvanta - End of Note File";
inline constexpr const char* kNoMoreStrokesText = "No more stroke(s) were found.";
inline constexpr const char* kNoMoreJobBreaksText = "No more JOB BRK stroke(s) were found.";
inline constexpr const char* kNoMoreBreaksText = "No more breaks  were found.";
inline constexpr const char* kNoMoreWordsText = "No more words were found.";
inline constexpr const char* kNoMoreHomeStopsText =
    "No more flag strokes, untranslates\nor job break strokes were found.";
inline constexpr const char* kNoBreakInfoCaption = "Quorvanta - No Break Information";
inline constexpr const char* kNoBreakInfoText =
    "Cannot search for breaks.  There is no time stamp file and\nno RT-BREAK strokes defined in your personal "
    "dictionary.";
inline constexpr const char* kHomeKeyCaption = "Quorvanta - Home Key";
inline constexpr const char* kHomeKeyText =
    "You need to indicate where you want the View\nNotes program to stop when you press the Home\nkey.\n\nTo do "
    "this, click on the Preferences toolbar and\ncheck the appropriate boxes.";

// The first record q after the caret (and before the last stroke) where `outline`
// matches; -1 when none.
int FindOutline(const NoteFile& notes, int caret, const StenoOutline& outline);
// The next job break stroke; -1 when none.
int FindJobBreak(const NoteFile& notes, int caret, const SpecialOutlines& special);
// The record the next break shows (the record after a time gap of at least the break
// minutes, or after a break outline); -1 when none.
int FindBreak(const NoteFile& notes, int caret, const SpecialOutlines& special, const StrokeTimeFile& time,
              const BreakSettings& settings);

// The English pattern test on one row text: the first 60 characters, lower-cased
// unless `matchCase` (the pattern already is). With `wholeWords` a match must start
// the text or follow a blank, "(" or a double quote, and be followed by the end, a
// blank or control character, or punctuation.
[[nodiscard]] bool EnglishMatches(std::string_view rowText, std::string_view pattern, bool matchCase, bool wholeWords);

// Find English over the translation as the notes pane shows it: the strokes after the
// caret translated in longest matches, each translated unit's row text tested in
// order. Untranslated rows ("[...") and empty rows are passed over.
//
// It does not translate every record it passes: the dictionaries are searched for
// texts that can match, only records whose stroke can begin such a unit are looked at,
// and the translation is resumed just before each of them from a record where every
// longest-match translation must break (no outline can span it), so the result is the
// same as translating everything from the caret on.
class EnglishSearch {
public:
    EnglishSearch(const NoteFile& notes, Translator& translator, std::string pattern, bool matchCase, bool wholeWords);
    // The record of the first matching row after `caret`, or -1.
    int Find(int caret);
    // The same by translating every unit from the caret on (for checks).
    int FindByTranslatingAll(int caret);
    // Units translated by the last search.
    size_t unitsTranslated() const { return units_.size(); }

private:
    struct Unit {
        int first = 0;
        int span = 1;
        bool ok = false;
        bool untranslated = false;  // the row holds bracketed steno, not a translation
        std::string row;
    };
    const Unit& UnitAt(int p);
    [[nodiscard]] bool RowMatches(const Unit& u) const;
    void CollectCandidates();
    [[nodiscard]] bool IsCandidate(int r) const;
    [[nodiscard]] bool IsForcedBoundary(int b, int known);

    const NoteFile& notes_;
    Translator& translator_;
    std::string pattern_;
    bool matchCase_;
    bool wholeWords_;
    bool candidatesReady_ = false;
    bool stenoMarkMatches_ = false;
    std::unordered_set<uint32_t> firstStrokes_;
    std::unordered_map<int, Unit> units_;
};

// The Home-key search: the caret position of the next stop, or nothing.
struct HomeStopKinds {
    bool flags = false;
    bool untranslates = false;
    bool jobBreaks = false;
    [[nodiscard]] bool Any() const { return flags || untranslates || jobBreaks; }
};
std::optional<int> FindHomeStop(const NoteFile& notes, Translator& translator, const SpecialOutlines& special,
                                int caret, const HomeStopKinds& kinds);

}  // namespace qv::viewer
