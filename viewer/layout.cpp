#include "viewer/layout.h"

#include <algorithm>

namespace qv::viewer {

Layout ComputeLayout(const LayoutInput& in) {
    Layout l;
    l.W = std::max(1, in.charWidth);
    l.H = std::max(1, in.lineHeight);
    const int W = l.W, H = l.H;
    l.width = in.width;
    l.top = in.toolBarHeight;
    l.header2 = l.top + H;
    l.y0 = l.top + (5 * H) / 2;

    l.functionKeys = in.functionKeys;
    l.fkeyHeight = 2 * H;
    l.fkeyTop = in.height - 5 - l.fkeyHeight;
    l.fkeyLeft = W;
    l.fkeyWidth = std::max(0, in.width - W);
    // The rows end clear of the function-key bar, leaving room for the rule under them.
    l.bottomLimit = in.functionKeys ? l.fkeyTop - 4 : in.height;

    int space = l.bottomLimit - l.y0;
    int n = space / H - 1;
    if (n * H > space) --n;
    l.rows = std::max(0, n);

    l.xTime = W;
    l.xNumber = 10 * W;
    l.xStrokeNumber = 9 * W;
    // The counting column sits half a character right of where the number columns
    // end (the fold or stroke number ends at 15 W): with the count's own leading blank
    // a number and the count beside it never read as one figure ("1" and "6" as "16").
    l.xCount = 15 * W + W / 2;
    l.xStroke = 18 * W;
    l.xTranslation = 44 * W;
    l.xAvsync = in.width - 12 * W;

    l.ruleLeft = 18 * W - W / 2;
    l.ruleRight = 18 * W + 24 * W + W / 2;
    l.ruleTopY = l.y0 - H / 2;
    int lastRowBottom = l.y0 + (l.rows + 1) * H;
    l.ruleBottomY = lastRowBottom + 2;
    if (in.functionKeys) l.ruleBottomY = std::min(l.ruleBottomY, l.fkeyTop - 2);
    return l;
}

int Layout::RowAt(int y) const {
    // Tested before dividing, because -1 / H would truncate to row 0.
    if (y < y0) return -1;
    int r = (y - y0) / H;
    return r <= rows ? r : -1;
}

int Layout::FunctionKeyAt(int x, int y) const {
    if (!functionKeys || fkeyWidth <= 0) return -1;
    if (x < fkeyLeft || x >= fkeyLeft + fkeyWidth || y < fkeyTop || y >= fkeyTop + fkeyHeight) return -1;
    int buttonWidth = fkeyWidth / 10;
    if (buttonWidth <= 0) return -1;
    // Rounding leaves up to nine pixels at the right that belong to no key: a width of 805 gives
    // buttons of 80, and offset 802 gives 10, hence -1.
    int k = (x - fkeyLeft) / buttonWidth;
    return k < 10 ? k : -1;
}

bool Layout::InStrokeColumn(int x, int y) const {
    return x >= 18 * W && x < 42 * W && y >= y0 && y < y0 + (rows + 1) * H;
}

}  // namespace qv::viewer
