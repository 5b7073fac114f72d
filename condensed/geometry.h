// Cell geometry of a condensed side: where the cells, rows and columns go, computed
// from the device's measures, the text, header and footer font metrics and the
// reporter's page format. Integer arithmetic, divisions truncate toward zero.
#pragma once

#include <cstdint>

namespace qv {

enum class PageOrder : char { LeftToRight = 'L', TopToBottom = 'T' };
enum class BindAt : char { None = 'N', Left = 'L', Top = 'T' };

struct GeometryInput {
    // Device: printable width and height, physical offsets of the printable area,
    // dots per inch.
    int32_t W = 0, H = 0, offX = 0, offY = 0, dpiX = 0, dpiY = 0;
    // Text font: average character width and character height.
    int32_t cw = 0, lh0 = 0;
    // Header font height; footer font height and descent.
    int32_t headerHeight = 0, footerHeight = 0, footerDescent = 0;
    int pagesPerSide = 4;
    PageOrder order = PageOrder::LeftToRight;
    BindAt bind = BindAt::None;
    bool withNotes = false;
    // The information file's page format.
    int linesPerPage = 25;
    char numberFromLine2 = 'N';
    char bodyFlag3 = 'Y';  // 'Y': the body is not single-spaced
};

struct CondensedGeometry {
    int columns = 2, rows = 2, cells = 4;
    int L = 0;              // cell height in line units
    int32_t topMargin = 0;  // room for binding at the top
    int32_t bottomY = 0;    // where the side footer starts
    int32_t lineH = 0;      // one line unit
    int32_t cellH = 0;      // L line units (unchanged by notes)
    int32_t rowGap = 0;
    int32_t firstRowY = 0;
    int32_t leftX = 0;        // left edge of the first column
    int32_t narrowLeftX = 0;  // left edge without the binding margin
    int32_t colGap = 0;
    int32_t rightMargin = 0;
    int32_t cellW = 0;
    int32_t totalW = 0;
};

// Columns for a layout: 2, except 1 for 2 pages per side filled top to bottom.
int ColumnsFor(int pagesPerSide, PageOrder order);

CondensedGeometry ComputeGeometry(const GeometryInput& in);

// Width of one word-index column: (W - leftX) / columns (columns below 1 count as 6).
int32_t IndexColumnWidth(int32_t W, int32_t leftX, int indexColumns);

}  // namespace qv
