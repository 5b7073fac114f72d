/*
 * Keeps a window of rows over the session's open note file, moves a caret in it, and composes what
 * each row shows. Row 0 is record top_, and the pane shows layout_.rows + 1 rows, so the bottom
 * row is top_ + layout_.rows. The movement methods change top_ and caret_, hold them in range with
 * Clamp and AfterMove, and draw nothing themselves. Drawing starts with TakeUpdate: it translates
 * the visible records, composes the rows and compares them with those of the update before, so
 * that just the differences are redrawn.
 */
#include "viewer/rowwindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "audio/timetexts.h"
#include "common/format.h"
#include "common/settings.h"
#include "viewer/session.h"

namespace qv::viewer {

RowWindow::RowWindow(NoteSession& session, const StenoSettings& settings) : session_(session), settings_(settings) {
    // Computed in the body because layout_ is declared before layoutInput_: an initializer for it
    // would read the input before it is constructed.
    layout_ = ComputeLayout(layoutInput_);
}

void RowWindow::Opened(bool translation) {
    translation_ = translation;
    top_ = 0;
    caret_ = 0;
    rowTexts_.Clear();
    fullRepaint_ = true;
    statusChanged_ = true;
}

// top_ and caret_ keep their old values here; Opened sets them back to 0 for the next file.
void RowWindow::Closed() {
    rowTexts_.Clear();
    painted_.clear();
    fullRepaint_ = true;
    statusChanged_ = true;
}

void RowWindow::SetTranslation(bool on) {
    translation_ = on;
    if (!translation_) rowTexts_.Clear();
    fullRepaint_ = true;
}

// True when the records do not all fit. With layout_.rows at 20 the pane holds 21 records, so 21
// strokes are not long and 22 are.
bool RowWindow::IsWindowLong() const { return session_.notes().StrokeCount() > layout_.rows + 1; }

void RowWindow::Click(int x, int y) {
    if (!session_.open() || !layout_.InStrokeColumn(x, y)) return;
    int row = layout_.RowAt(y);
    if (row >= 0 && top_ + row <= session_.notes().LastStroke()) {
        caret_ = top_ + row;
        AfterMove();
    }
}

std::string RowView::AccessibleText() const {
    if (record < 0) return std::string();
    std::vector<std::string> parts;
    std::string n = number;
    // In the fold column a row that does not start a fold has a blank number. The search then
    // gives npos, erase empties n, and the number is left out of the text.
    n.erase(0, n.find_first_not_of(' '));
    // A 6-character number is a stroke number, a shorter one a fold number.
    if (!n.empty()) parts.push_back((number.size() == 6 ? "Stroke " : "Fold ") + n);
    // The stroke in the steno letters a reporter reads ("STKPW", "KWR-", "-T"): the
    // untranslate form without its brackets (which passes over column 0, where the
    // translation mark stands).
    std::string steno = BracketedForm(ParseColumns(stroke), false);
    if (steno.size() >= 2 && steno.front() == '[' && steno.back() == ']') steno = steno.substr(1, steno.size() - 2);
    if (!steno.empty()) parts.push_back(steno);
    if (!stroke.empty() && stroke[0] == 'D') parts.push_back("deleted");
    if (!stroke.empty() && stroke[0] == 'J') parts.push_back("job dictionary");
    if (!translation.empty()) parts.push_back(translation);
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

std::string RowView::AccessiblePosition() const {
    if (record < 0) return std::string();
    return StringPrintf("Fold %d, stroke %d", NoteFile::FoldOf(record), record + 1);
}

std::string RowWindow::StatusPosition() const {
    const NoteFile& notes = session_.notes();
    char buf[128];
    std::snprintf(buf, sizeof buf, "  Fold: %d of %d       Stroke: %d of %d", NoteFile::FoldOf(caret_),
                  notes.FoldCount(), caret_ + 1, notes.StrokeCount());
    return buf;
}

std::string RowWindow::StatusMarks() const {
    const NoteFile& notes = session_.notes();
    // An unset mark keeps its place in the status text as blanks.
    auto part = [](const char* label, int mark) {
        // An unset mark is negative. It is formatted as record 0 to get a text of the usual form,
        // whose characters are then all replaced by blanks.
        std::string s = StringPrintf("%s%d-%.2d", label, NoteFile::FoldOf(std::max(mark, 0)),
                                     NoteFile::PositionInFold(std::max(mark, 0)));
        if (mark < 0) s.assign(s.size(), ' ');
        return s;
    };
    return part(" Beg Fold: ", notes.markBegin) + part("       End Fold: ", notes.markEnd);
}

HeaderView RowWindow::Header() const {
    HeaderView h;
    h.legendNumbers = std::string(kLegendNumbers);
    h.legendKeys = std::string(kLegendKeys);
    // The same setting picks the number and its colour in ComposeRow; change both places together
    // or the heading no longer fits the column.
    bool strokeNumbers = settings_.showStrokeNumbers() != 0;
    h.number = strokeNumbers ? "Stroke" : " Fold";
    h.numberColour = strokeNumbers ? kGreen : kRed;
    h.numberUnder = "  Nbr";
    if (settings_.showTimeStampColumn()) {
        h.time1 = "  Time  ";
        h.time2 = " Stamps ";
    }
    if (translation_) h.translation = "Translation";
    if (settings_.showAvsyncColumn()) {
        h.avsync1 = "  AVSync";
        h.avsync2 = "   Time ";
    }
    return h;
}

void RowWindow::SetLayout(const LayoutInput& in) {
    LayoutInput adjusted = in;
    adjusted.functionKeys = in.functionKeys;
    // Compared before layoutInput_ is overwritten. A call with equal values leaves the window's
    // state alone, so the next update can still be a partial one.
    bool changed = !(adjusted.width == layoutInput_.width && adjusted.height == layoutInput_.height &&
                     adjusted.charWidth == layoutInput_.charWidth && adjusted.lineHeight == layoutInput_.lineHeight &&
                     adjusted.toolBarHeight == layoutInput_.toolBarHeight &&
                     adjusted.functionKeys == layoutInput_.functionKeys);
    layoutInput_ = adjusted;
    layout_ = ComputeLayout(adjusted);
    if (changed) {
        fullRepaint_ = true;
        statusChanged_ = true;
        if (session_.open()) {
            // The caret stays on its stroke: a window that became shorter scrolls so
            // that the caret is its bottom row, one that grew is clamped at the end.
            Clamp();
            // With top 100 and caret 125, shrinking to layout_.rows 20 puts the bottom at 120; top
            // becomes 105 and the caret is on the bottom row.
            if (caret_ > top_ + layout_.rows) {
                top_ = caret_ - layout_.rows;
                Clamp();
            }
            caret_ = std::clamp(caret_, top_, bottom());
        }
    }
}

int RowWindow::bottom() const {
    const NoteFile& notes = session_.notes();
    if (!session_.open() || notes.records.empty()) return 0;
    return std::min(top_ + layout_.rows, notes.LastStroke());
}

// Keeps the last page full: with last record 99 and layout_.rows 20, top_ goes no further than 79,
// which shows 79 to 99. The caret is held within the file here, not within the window; AfterMove
// does that.
void RowWindow::Clamp() {
    const NoteFile& notes = session_.notes();
    int last = notes.LastStroke();
    if (last < 0) {
        top_ = caret_ = 0;
        return;
    }
    if (last <= layout_.rows) {
        top_ = 0;
    } else {
        top_ = std::clamp(top_, 0, last - layout_.rows);
    }
    caret_ = std::clamp(caret_, 0, last);
}

// Ends the movements by holding the caret inside the window. top_ must be in range by now, since
// std::clamp needs top_ to be no greater than bottom().
void RowWindow::AfterMove() {
    caret_ = std::clamp(caret_, top_, bottom());
    statusChanged_ = true;
}

// Scrolls no more than needed: a record below the window becomes the bottom row, one above it the
// top row, and one inside moves just the caret. An r outside the file ends at the first or last
// record.
void RowWindow::ShowRecord(int r) {
    if (r > top_ + layout_.rows) {
        top_ = r - layout_.rows;
        Clamp();
        caret_ = bottom();
    } else {
        if (r < top_) {
            top_ = r;
            Clamp();
        }
        caret_ = r;
    }
    AfterMove();
}

void RowWindow::RowDown() {
    const NoteFile& notes = session_.notes();
    int last = notes.LastStroke();
    // The caret moves down inside the window first; once it is on the bottom row, the window
    // scrolls under it instead.
    if (caret_ < top_ + layout_.rows && caret_ < last) {
        ++caret_;
    } else if (bottom() < last) {
        ++top_;
        ++caret_;
    }
    AfterMove();
}

void RowWindow::RowUp() {
    if (caret_ > top_) {
        --caret_;
    } else if (top_ > 0) {
        --top_;
        --caret_;
    }
    AfterMove();
}

void RowWindow::PageDown() {
    const NoteFile& notes = session_.notes();
    if (notes.StrokeCount() <= layout_.rows) return;
    int row = caret_ - top_;
    // A page is one less than the rows shown, so the old bottom record becomes the new top: 0 to
    // 20 is followed by 20 to 40. The caret keeps its row on the screen.
    top_ += layout_.rows;
    Clamp();
    caret_ = std::min(top_ + row, notes.LastStroke());
    AfterMove();
}

void RowWindow::PageUp() {
    const NoteFile& notes = session_.notes();
    if (notes.StrokeCount() <= layout_.rows) return;
    int row = caret_ - top_;
    top_ -= layout_.rows;
    Clamp();
    caret_ = std::min(top_ + row, notes.LastStroke());
    AfterMove();
}

void RowWindow::ScrollForward() {
    const NoteFile& notes = session_.notes();
    if (bottom() < notes.LastStroke()) {
        // Both move together, so the caret keeps its screen row while the record under it changes.
        ++top_;
        ++caret_;
    }
    AfterMove();
}

void RowWindow::ScrollBack() {
    if (top_ > 0) {
        --top_;
        --caret_;
    }
    AfterMove();
}

void RowWindow::BeginningOfFile() {
    if (!IsWindowLong()) return;
    top_ = caret_ = 0;
    AfterMove();
}

void RowWindow::EndOfFile() {
    const NoteFile& notes = session_.notes();
    if (!IsWindowLong()) return;
    top_ = notes.LastStroke() - layout_.rows;
    Clamp();
    caret_ = notes.LastStroke();
    AfterMove();
}

void RowWindow::MoveToFold(int fold) {
    const NoteFile& notes = session_.notes();
    if (fold < 1 || fold > notes.FoldCount() || !IsWindowLong()) return;
    int first = (fold - 1) * kFoldSize;
    top_ = first;
    Clamp();
    // Set after Clamp, because near the end of the file top_ may have been pulled back; the caret
    // then stands on the fold's first record further down the window.
    caret_ = first;
    AfterMove();
}

void RowWindow::CaretToTop() {
    caret_ = top_;
    AfterMove();
}

void RowWindow::CaretToBottom() {
    caret_ = bottom();
    AfterMove();
}

void RowWindow::Wheel(int steps) {
    if (!session_.open()) return;
    for (; steps > 0; --steps) RowUp();
    for (; steps < 0; ++steps) RowDown();
}

void RowWindow::Translate() {
    const NoteFile& notes = session_.notes();
    if (!session_.open()) return;
    if (!translation_) {
        rowTexts_.Clear();
        return;
    }
    // The bottom rows' outlines may reach past the window: look up to seven strokes
    // further so that the last row shows what the whole outline means.
    int last = bottom();
    // Deleted records and steno marks are passed over without being counted. With the bottom at 20
    // and record 22 deleted, seven strokes reach to record 28.
    for (int strokes = 0; last < notes.LastStroke() && strokes < StenoOutline::kMaxStrokes - 1;) {
        ++last;
        const NoteRecord& rec = notes.records[static_cast<size_t>(last)];
        if (!rec.IsDeleted() && !rec.IsStenoMark()) ++strokes;
    }
    session_.translator().TranslateRange(session_.notes(), top_, last, top_, rowTexts_);
}

RowView RowWindow::ComposeRow(int row) const {
    const NoteFile& notes = session_.notes();
    RowView v;
    int r = top_ + row;
    bool inNotes = session_.open() && r <= notes.LastStroke() && r >= 0;
    bool strokeNumbers = settings_.showStrokeNumbers() != 0;
    if (!inNotes) {
        v.stroke = std::string(kStrokeColumns, ' ');
        return v;
    }
    v.record = r;
    const NoteRecord& rec = notes.records[static_cast<size_t>(r)];
    if (strokeNumbers) {
        v.number = StringPrintf("%6d", r + 1);
        v.numberColour = kGreen;
    } else {
        v.number = r % kFoldSize == 0 ? StringPrintf("%5d", NoteFile::FoldOf(r)) : std::string(5, ' ');
        v.numberColour = kRed;
    }
    v.stroke = RenderStroke(rec.stroke);
    if (translation_) {
        // The order decides which mark shows: deleted wins over job dictionary, which wins over
        // translated.
        if (rec.IsDeleted())
            v.stroke[0] = 'D';
        else if (rec.flags & kNoteFromJob)
            v.stroke[0] = 'J';
        else if (rec.flags & kNoteTranslated)
            v.stroke[0] = '>';
    }
    v.strokeColour = rec.IsDeleted() ? kRed : kBlack;
    bool marked = notes.markBegin >= 0 && notes.markEnd >= 0 && notes.markBegin <= r && r <= notes.markEnd;
    if (marked) v.strokeBackground = kYellow;
    if (r == caret_) {
        v.caret = true;
        v.strokeBackground = kBlue;
        // The caret's blue hides the yellow mark background, so a mark covering just this record
        // shows as yellow text instead.
        v.strokeColour = (notes.markBegin == r && notes.markEnd == r) ? kYellow : kWhite;
    }
    int above = caret_ - r;  // rows above the caret
    // Counts strokes back from the caret: with the caret on 30, record 30 shows 1 and record 23
    // shows 8; rows further up or below the caret stay empty.
    if (above >= 0 && above < 8) v.count = StringPrintf("%2d", above + 1);
    if (settings_.showTimeStampColumn() && session_.audio().hasTimeStamps())
        v.time = TimeStampText(session_.audio().times().time, r);
    // The bound guards the index into rowTexts_; rows beyond it show no translation.
    if (row < TranslationRows::kRows && translation_) {
        v.translation = rowTexts_.text[static_cast<size_t>(row)];
        if (rec.flags & kNoteFromJob)
            v.translationColour = kBlue;
        else if ((rec.flags & kNoteMarked) || (!v.translation.empty() && v.translation[0] == '['))
            v.translationColour = kRed;
        else
            v.translationColour = kBlack;
    }
    if (settings_.showAvsyncColumn() && session_.audio().hasAvsync())
        v.avsync = AvsyncText(session_.audio().times().avsync, r, session_.audio().soundRate());
    return v;
}

std::vector<RowView> RowWindow::Rows() {
    std::vector<RowView> out;
    if (!session_.open()) return out;
    // Must come before ComposeRow, which reads the row texts by their distance from top_.
    Translate();
    for (int row = 0; row <= layout_.rows; ++row) out.push_back(ComposeRow(row));
    return out;
}

PaneUpdate RowWindow::TakeUpdate() {
    PaneUpdate u;
    std::vector<RowView> now = Rows();
    u.status = statusChanged_;
    statusChanged_ = false;
    int shift = top_ - paintedTop_;
    // Scrolling pixels helps only if some old rows stay visible, so a jump of a whole window or
    // more repaints everything.
    if (fullRepaint_ || painted_.size() != now.size() || std::abs(shift) >= static_cast<int>(now.size())) {
        u.full = true;
    } else {
        u.scroll = shift;
        for (size_t row = 0; row < now.size(); ++row) {
            // After the scroll this row holds the pixels of old row + shift. When top_ goes from
            // 10 to 11, row 0 is compared with old row 1, and the last row has no predecessor and
            // is redrawn.
            int old = static_cast<int>(row) + shift;
            const RowView* before =
                old >= 0 && old < static_cast<int>(painted_.size()) ? &painted_[static_cast<size_t>(old)] : nullptr;
            if (before && *before == now[row]) continue;
            bool countOnly = false;
            if (before) {
                // With the counts made equal, any other difference makes the copies unequal. A
                // caret step thus redraws the two caret rows in full and just the count in the
                // rows above.
                RowView a = *before, b = now[row];
                a.count = b.count;
                countOnly = a == b;
            }
            u.rows.push_back({static_cast<int>(row), countOnly});
        }
    }
    fullRepaint_ = false;
    // Replaced after the loop, since before points into the old rows.
    painted_ = std::move(now);
    paintedTop_ = top_;
    return u;
}

}  // namespace qv::viewer
