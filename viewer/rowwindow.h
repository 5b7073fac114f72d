// The row window of the notes viewer: which records the pane shows (the top row and
// the caret, moved by the keys, the wheel and clicks), what each row shows, the header
// texts over the columns, the status texts of the caret and the marks, and what the
// pane must redraw since it last drew. It reads the open note file of the session.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictionaries/translate.h"
#include "viewer/layout.h"

namespace qv {
class StenoSettings;
}

namespace qv::viewer {

class NoteSession;

// Colours as 0xRRGGBB.
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kGreen = 0x007F00;
inline constexpr uint32_t kYellow = 0xFFFF00;
inline constexpr uint32_t kNoBackground = 0xFFFFFFFF;

// What one row of the pane shows.
struct RowView {
    int record = -1;     // -1: no record (past the last stroke)
    std::string time;    // 8 characters when the time stamp column is on
    std::string number;  // fold ("%5d" or blanks) or stroke number ("%6d")
    uint32_t numberColour = kRed;
    std::string count;   // "%2d" in the counting column, or empty
    std::string stroke;  // 24 characters
    uint32_t strokeColour = kBlack;
    uint32_t strokeBackground = kNoBackground;
    std::string translation;
    uint32_t translationColour = kBlack;
    std::string avsync;  // 9 characters when the AVSync column is on
    bool caret = false;

    friend bool operator==(const RowView&, const RowView&) = default;
    // The row as screen readers read it: the fold or stroke number the row shows, the
    // stroke in steno letters, "deleted" or "job dictionary", and the translation,
    // separated by ", " ("Fold 1, STKPWHR, Q."). Empty for a row without a record.
    std::string AccessibleText() const;
    // Where the row's record lies: "Fold 2, stroke 41".
    std::string AccessiblePosition() const;
};

// What the pane must redraw since the last update.
struct PaneUpdate {
    bool full = false;
    // Rows the pixels move up (positive) or down (negative) before redrawing.
    int scroll = 0;
    struct Damage {
        int row = 0;
        bool countOnly = false;  // only the counting column changed
    };
    std::vector<Damage> rows;
    bool status = false;
};

// The header texts over the columns.
struct HeaderView {
    std::string legendNumbers;  // first line, over the stroke column
    std::string legendKeys;     // second line
    std::string number;         // " Fold" or "Stroke"
    uint32_t numberColour = kRed;
    std::string numberUnder;   // "  Nbr"
    std::string time1, time2;  // over the time stamp column, when on
    std::string translation;   // "Translation" when translation is on
    std::string avsync1, avsync2;
};

class RowWindow {
public:
    RowWindow(NoteSession& session, const StenoSettings& settings);

    // The pane's size and the font's cell. The caret stays on its stroke.
    void SetLayout(const LayoutInput& in);
    const Layout& layout() const { return layout_; }
    const LayoutInput& layoutInput() const { return layoutInput_; }

    int top() const { return top_; }
    int caret() const { return caret_; }
    int bottom() const;
    int rows() const { return layout_.rows; }
    [[nodiscard]] bool translation() const { return translation_; }

    // A note file was opened (the window starts at its first record, showing the
    // translation or not) or closed.
    void Opened(bool translation);
    void Closed();
    // View Translation.
    void SetTranslation(bool on);
    // Asks for a full repaint, or for the status texts, at the next update.
    void Invalidate() { fullRepaint_ = true; }
    void StatusChanged() { statusChanged_ = true; }

    // Movement.
    void Clamp();
    void ShowRecord(int r);
    void RowDown();
    void RowUp();
    void PageDown();
    void PageUp();
    void ScrollForward();
    void ScrollBack();
    void BeginningOfFile();
    void EndOfFile();
    void MoveToFold(int fold);
    void CaretToTop();
    void CaretToBottom();
    // A left click at a pane point: the caret goes to the record of a row of the stroke
    // column.
    void Click(int x, int y);
    void Wheel(int steps);

    // Texts.
    HeaderView Header() const;
    std::string StatusPosition() const;
    std::string StatusMarks() const;

    // The rows of the window, top first (N + 1 of them).
    std::vector<RowView> Rows();
    // What changed since the last call; the window redraws that.
    PaneUpdate TakeUpdate();
    // The rows as the last update left them (what the window draws).
    const std::vector<RowView>& PaintedRows() const { return painted_; }

private:
    void AfterMove();
    void Translate();
    RowView ComposeRow(int row) const;
    [[nodiscard]] bool IsWindowLong() const;

    NoteSession& session_;
    const StenoSettings& settings_;
    Layout layout_;
    LayoutInput layoutInput_;
    bool translation_ = true;
    TranslationRows rowTexts_;
    int top_ = 0;
    int caret_ = 0;

    // What the window last drew.
    std::vector<RowView> painted_;
    int paintedTop_ = 0;
    bool fullRepaint_ = true;
    bool statusChanged_ = true;
};

}  // namespace qv::viewer
