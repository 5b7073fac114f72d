/*
 * Turns device measures, font metrics and page format into the grid of a condensed side: first the
 * vertical measures, from line unit to row gap, then the horizontal ones.
 */
#include "condensed/geometry.h"

#include <algorithm>

namespace qv {

int ColumnsFor(int pagesPerSide, PageOrder order) {
    return (pagesPerSide == 2 && order == PageOrder::TopToBottom) ? 1 : 2;
}

CondensedGeometry ComputeGeometry(const GeometryInput& in) {
    CondensedGeometry g;
    g.columns = ColumnsFor(in.pagesPerSide, in.order);
    g.cells = in.pagesPerSide;
    g.rows = std::max(1, g.cells / g.columns);

    g.topMargin = in.bind == BindAt::Top ? in.dpiY / 2 - in.offY : 0;
    g.L = in.linesPerPage + (in.numberFromLine2 == 'N' ? 1 : 0);
    if (in.bodyFlag3 == 'Y') g.L *= 2;

    g.bottomY = in.H - in.footerHeight - in.footerDescent;
    // Each row claims two units beyond its cell, which later become the row gaps: 50 units in 2
    // rows make 104.
    int32_t units = (g.L + 2) * g.rows;
    g.lineH = units > 0 ? (g.bottomY - g.topMargin - in.lh0) / units : 0;
    g.cellH = g.L * g.lineH;
    // Runs after cellH is taken, so notes shrink the line step but not the cell. Dividing first
    // truncates: 30 and 33 both give 24.
    if (in.withNotes) g.lineH = (g.lineH / 5) * 4;

    g.rowGap = std::max<int32_t>(0, (g.bottomY - g.topMargin - g.rows * g.cellH) / (g.rows + 1));
    g.firstRowY = g.rowGap / 2 + g.topMargin + in.headerHeight;

    g.narrowLeftX = in.offX + in.cw;
    g.leftX = in.bind == BindAt::Left ? in.dpiX / 2 : g.narrowLeftX;
    g.colGap = 2 * in.cw;
    g.rightMargin = std::max(in.offX - in.cw, in.cw);
    g.cellW = (in.W - g.leftX - g.rightMargin - (g.columns - 1) * g.colGap) / g.columns;
    g.totalW = g.columns * g.cellW + (g.columns - 1) * g.colGap;
    return g;
}

int32_t IndexColumnWidth(int32_t W, int32_t leftX, int indexColumns) {
    if (indexColumns < 1) indexColumns = 6;
    return (W - leftX) / indexColumns;
}

}  // namespace qv
