// Where things go in the notes pane: header lines, rows, columns, rules and the
// function-key bar, from the display font's character cell and the pane's size.
#pragma once

namespace qv::viewer {

// Characters the stroke column takes; the display font is fitted so that this many
// characters fill three tenths of the pane's width.
inline constexpr int kFittedCharacters = 24;
inline constexpr double kFittedWidthShare = 0.3;

struct LayoutInput {
    int width = 0;             // the pane's width
    int height = 0;            // the pane's height (the status bar lies below it)
    int charWidth = 8;         // W: the display font's average character width
    int lineHeight = 16;       // H: its height plus external leading
    int toolBarHeight = 0;     // of a tool bar drawn inside the pane (0 when outside or hidden)
    bool functionKeys = true;  // the function-key bar is shown
};

struct Layout {
    int W = 8;
    int H = 16;
    int width = 0;
    int top = 0;      // first header line
    int header2 = 0;  // second header line
    int y0 = 0;       // first row
    int rows = 0;     // N: the window shows N + 1 records
    int bottomLimit = 0;

    // Columns.
    int xTime = 0;
    int xNumber = 0;
    int xStrokeNumber = 0;
    int xCount = 0;
    int xStroke = 0;
    int xTranslation = 0;
    int xAvsync = 0;

    // Blue rules: two vertical lines beside the stroke column and two horizontal ones.
    int ruleLeft = 0;
    int ruleRight = 0;
    int ruleTopY = 0;     // y0 - H/2
    int ruleBottomY = 0;  // below the last row

    // The function-key bar (when shown).
    bool functionKeys = true;
    int fkeyLeft = 0;
    int fkeyTop = 0;
    int fkeyWidth = 0;
    int fkeyHeight = 0;

    int RowY(int row) const { return y0 + row * H; }
    int RecordsShown() const { return rows + 1; }
    // The row a pane y falls in, or -1.
    int RowAt(int y) const;
    // The function key (0 to 9) under a point of the bar, or -1.
    int FunctionKeyAt(int x, int y) const;
    // True when x lies in the stroke column and y within the rows.
    [[nodiscard]] bool InStrokeColumn(int x, int y) const;
};

Layout ComputeLayout(const LayoutInput& in);

}  // namespace qv::viewer
