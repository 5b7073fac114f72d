#include "printcore/runrender.h"

#include "transcript/attributes.h"

namespace qv {

namespace {

// The bits that split runs: the link mark of hyperlink lines does not.
constexpr uint16_t kRunIgnore = ATTR_LINK | 0x0002;

// Draws one run's characters from `startX` at the given offsets: segments between long
// dashes in one call with their advances; a long dash (with `dashes`) is a line over its
// two blanks. Returns the x after the run.
int DrawRunCharacters(PrintDevice& dev, const std::string& text, const std::vector<uint16_t>& bits,
                      const std::vector<int>& advances, const AttributeRun& run, int startX, int y, bool dashes,
                      const RunStyle& style) {
    int px = startX;
    size_t k = run.begin;
    while (k < run.end) {
        size_t seg = k;
        std::vector<int> segAdvances;
        const int segX = px;
        while (seg < run.end && !(bits[seg] & ATTR_LONG_DASH)) {
            segAdvances.push_back(advances[seg]);
            px += advances[seg];
            ++seg;
        }
        if (seg > k) dev.DrawTextAdvances(segX, y, text.substr(k, seg - k), segAdvances);
        if (seg < run.end) {
            if (dashes) {
                const TextMetrics& tm = style.metrics;
                const int ly = y + tm.height / 2;
                const int prevPen = dev.SelectPen(style.dashPen);
                dev.MoveTo(px + tm.maxCharWidth / 5, ly);
                dev.LineTo(px + 2 * tm.maxCharWidth - tm.maxCharWidth / 4, ly);
                dev.SelectPen(prevPen);
            }
            px += advances[seg];
            ++seg;
        }
        k = seg;
    }
    return px;
}

}  // namespace

int RenderRuns(PrintDevice& dev, const std::string& textIn, const std::vector<uint16_t>& bitsIn,
               const std::vector<int>& advancesIn, int x, int y, const RunStyle& style) {
    if (textIn.empty()) return x;
    std::string text = textIn;
    std::vector<uint16_t> bits = bitsIn;
    bits.resize(text.size(), 0);
    std::vector<int> advances = advancesIn;
    advances.resize(text.size(), 0);
    MaskRedacted(text, bits);

    const TextMetrics& tm = style.metrics;
    int cx = x;
    for (const AttributeRun& run : SplitAttributeRuns(bits, kRunIgnore)) {
        const uint16_t b = run.bits;
        const bool sized = (b & (ATTR_SUBSCRIPT | ATTR_SUPERSCRIPT)) && style.smallFont;
        // The run's font: the text font for a run without bits, the small font for a
        // sub- or superscript, else one made for the run.
        int runFont = 0;
        if (sized) {
            dev.SelectFont(style.smallFont);
        } else if (b) {
            FontRequest fr = style.runFont;
            if (fr.weight <= 0) fr.weight = kFontWeightNormal;
            fr.italic = fr.italic || (b & ATTR_ITALIC);
            fr.underline = (b & ATTR_UNDERLINE) && style.underlineByFont;
            if ((b & ATTR_BOLD) && style.boldByFont) fr.weight = style.boldWeight;
            runFont = dev.CreateFont(fr);
            dev.SelectFont(runFont);
        } else {
            dev.SelectFont(style.textFont);
        }
        // Subscripts are lowered by half the text height, superscripts raised by the
        // rest of that half.
        const int h = tm.height / 2;
        int shift = 0;
        if (b & ATTR_SUBSCRIPT)
            shift = h;
        else if (b & ATTR_SUPERSCRIPT)
            shift = -(h - h / 2);

        bool coloured = false;
        Colour previous = 0;
        if (b & ATTR_QUESTION_COLOUR) {
            previous = dev.SetTextColour(style.questionColour);
            coloured = true;
        } else if (b & ATTR_ANSWER_COLOUR) {
            previous = dev.SetTextColour(style.answerColour);
            coloured = true;
        }

        const int startX = cx;
        cx = DrawRunCharacters(dev, text, bits, advances, run, startX, y + shift, true, style);
        if ((b & ATTR_BOLD) && !style.boldByFont && style.overstrikeBold) {
            for (int k = 1; k <= style.overstrikeSteps; ++k)
                for (int dy = -1; dy <= 1; ++dy)
                    DrawRunCharacters(dev, text, bits, advances, run, startX + k, y + shift + dy, false, style);
        }
        if ((b & ATTR_UNDERLINE) && !style.underlineByFont) {
            const int ly = y + tm.height - tm.descent / 2 - 2;
            const int prevPen = dev.SelectPen(style.dashPen);
            dev.MoveTo(startX, ly);
            dev.LineTo(cx, ly);
            dev.SelectPen(prevPen);
        }
        if (coloured) dev.SetTextColour(previous);
        if (runFont) {
            dev.SelectFont(style.textFont);
            dev.DeleteFont(runFont);
        }
    }
    dev.SelectFont(style.textFont);
    return cx;
}

}  // namespace qv
