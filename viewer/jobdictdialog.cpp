/*
 * Drives one editing session for the translation of an outline, then saves the result. Open copies
 * the strokes, consults both dictionaries and picks the starting text, preferring the job
 * dictionary over the personal one. The editing methods then change translation and keep the
 * selection in step with it. Ok reads that text together with the strokes Open left in record, so
 * Open must run first; with no strokes Ok cancels. The menu items come from one shared table.
 */
#include "viewer/jobdictdialog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "common/files.h"
#include "common/ui.h"

namespace qv {

namespace {

constexpr const char* kErrorCaption = "Quorvanta - Error";
constexpr size_t kDefinitionLimit = 255;

std::vector<PrtAttrsItem> MakeItems() {
    struct Tag {
        int command;
        const char* tag;
    };
    static constexpr Tag kTags[] = {
        {40035, "<bo>"}, {40036, "<ul>"}, {40037, "<it>"}, {40052, "<sb>"}, {40053, "<sp>"},
        {40038, "<at>"}, {40039, "<cr>"}, {40040, "<dr>"}, {40041, "<rc>"}, {40042, "<rd>"},
        {40046, "<vd>"}, {40043, "<en>"}, {40044, "<ed>"}, {40048, "<pl>"}, {40049, "<df>"},
        {40045, "<eo>"}, {40047, "<ea>"}, {40050, "<wi>"}, {40051, "<in>"}, {40054, "<re>"},
    };
    std::vector<PrtAttrsItem> items;
    for (const Tag& t : kTags) items.push_back({t.command, t.tag, t.tag});
    // Special characters: the label is the character (code page 1252).
    items.push_back({40117, "\xE1", SpecialCharacterText(0xE1)});
    items.push_back({40140, "\x80", SpecialCharacterText(0x80)});
    items.push_back({40171, "\x95", SpecialCharacterText(0x95)});
    // The one item whose label differs from the text it inserts.
    items.push_back({40169, "_", SpecialCharacterText('_')});
    return items;
}

}  // namespace

// With translation off, a column ending at 300, a window ending at 800 and a dialog 400 wide give
// min(310, 400) = 310; a column ending at 500 gives 400.
DialogPlace JobDictDialogPlace(bool translationOn, int windowRight, int strokeColumnRight, int dialogWidth,
                               int firstRowY, int lineHeight) {
    DialogPlace p;
    if (translationOn)
        p.x = windowRight - 10 - dialogWidth;
    else
        p.x = std::min(strokeColumnRight + 10, windowRight - dialogWidth);
    p.y = firstRowY + lineHeight;
    return p;
}

const std::vector<PrtAttrsItem>& PrtAttrsItems() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<PrtAttrsItem> kItems = MakeItems();
    return kItems;
}

std::optional<std::string> PrtAttrsText(int command) {
    for (const auto& item : PrtAttrsItems())
        if (item.command == command) return item.text;
    return std::nullopt;
}

std::string SpecialCharacterText(unsigned char cp1252) {
    if (cp1252 == '_') return "<ul> <ul>";
    return std::string(1, static_cast<char>(cp1252));
}

void JobDictDialog::Open(const JobRecord& outline, BlockDictionary* personal, JobDatabase& job, bool ignoreNumberBar,
                         bool addToPersonalByDefault) {
    record = JobRecord();
    record.setOutline(outline.outline());
    const int n = record.count();
    info1.clear();
    info2.clear();
    strokes.clear();
    for (int i = 0; i < n; ++i) strokes.push_back(RenderStroke(record.stroke(i)));

    inPersonal = false;
    personalText.clear();
    if (personal && n > 0) {
        LookupQuery q;
        q.Clear();
        if (ignoreNumberBar) q.flags |= LookupQuery::kIgnoreNumberBar;
        q.count = n;
        for (int i = 0; i < n; ++i) q.strokes[i] = record.stroke(i);
        Lookup(*personal, q);
        // Slot n - 1 belongs to the match of all n strokes: for three strokes entry[2] is checked,
        // and matches of shorter beginnings are ignored.
        if (q.entry[n - 1] != LookupQuery::kNoEntry) {
            inPersonal = true;
            personalText = std::string(q.Text(n - 1));
        }
    }
    JobRecord found;
    inJob = job.IsOpen() && job.Find(record.outline(), found);
    jobText = inJob ? found.text() : std::string();

    translation.clear();
    if (inJob) {
        translation = jobText;
        info1 = kFromJobText;
        if (inPersonal) {
            char line[160];
            // Cuts the line to 159 characters plus the terminator; personalText keeps the full
            // text.
            std::snprintf(line, sizeof line, kPersonalTextFormat, personalText.c_str());
            info2 = line;
        }
    } else if (inPersonal) {
        translation = personalText;
        info1 = kFromPersonalText;
    }
    selectionStart = 0;
    selectionEnd = translation.size();
    addToPersonal = addToPersonalByDefault;
}

void JobDictDialog::ReplaceSelection(std::string_view text) {
    // Clamping keeps replace within the text when the selection is stale, and a reversed selection
    // becomes a plain insertion at a. With "abcdef" and selection 2 to 4, inserting "XY" gives
    // "abXYef" and puts the caret at 4.
    size_t a = std::min(selectionStart, translation.size());
    size_t b = std::clamp(selectionEnd, a, translation.size());
    translation.replace(a, b - a, text);
    selectionStart = selectionEnd = a + text.size();
}

bool JobDictDialog::RunPrtAttrsCommand(int command) {
    auto text = PrtAttrsText(command);
    if (!text) return false;
    ReplaceSelection(*text);
    return true;
}

void JobDictDialog::TakeSpellCheckChoice(const std::string& word) {
    translation = word;
    selectionStart = selectionEnd = translation.size();
}

bool JobDictDialog::LookUpDefinition(const std::function<std::string(const std::string&)>& definition) {
    if (!definition) return false;
    std::string answer = definition(translation);
    if (answer.empty()) return false;
    // An answer of 300 characters is kept to 255 here, and Ok later stores at most the first 99.
    translation = answer.substr(0, kDefinitionLimit);
    selectionStart = 0;
    selectionEnd = translation.size();
    return true;
}

JobDictDialog::Outcome JobDictDialog::Ok(JobDatabase& job, BatchFile& batch, bool updatePersonalDictionary,
                                         JobDictionaryState& state, UserInterface& ui) {
    std::string text = translation.substr(0, kTranslationEditLimit);
    // Leaves before record, the job database, the batch file or state is touched.
    if (text.empty() || record.count() == 0) return Outcome::Cancelled;
    record.setForPersonal(addToPersonal ? 1 : 0);
    record.setText(text);

    // The database keeps count, strokes and text only.
    JobRecord stored;
    stored.setOutline(record.outline());
    stored.setText(text);
    const bool remove = text == kRemoveText;
    if (remove) {
        job.Remove(stored.outline());
    } else {
        job.Store(stored, ui, "Could not initialize CT1", "Could not initialize CT2", "Could not initialize CT3",
                  "Could not initialize CT2");
    }

    if (addToPersonal) {
        // Works on a copy so that the batch slot and flags do not stay in record.
        JobRecord queued = record;
        queued.setBatchSlot(1);
        queued.setFlags(updatePersonalDictionary ? JobRecord::kUpdatePersonal : 0);
        // Cleared so that an earlier failure's error is not reported as the reason for this one.
        errno = 0;
        if (batch.IsOpen() && batch.Append(queued)) {
            state.personalBatchAdded = true;
        } else {
            // Saved before the message is built, since the calls made for it may change errno.
            const int error = errno;
            ui.Tell(kErrorCaption,
                    std::string("Unable to add the entry to the personal dictionary batch file.") +
                        (error ? "\n" + SystemReason(error) + "." : std::string()),
                    Icon::Error);
        }
    }
    // Set on removal as well as on storing, and also when the batch entry failed.
    state.changed = true;
    return remove ? Outcome::Removed : Outcome::Stored;
}

}  // namespace qv
