// The run renderer both print engines draw attributed text lines with: a line whose
// characters carry attribute bits (bold, italic, underline, redaction, sub- and
// superscript, question and answer colour, long dash) is drawn run by run, each run
// of equal bits in its own font and colour, every character at the advance the
// caller measured (or fitted) for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/printdevice.h"

namespace qv {

// How the runs of a line are drawn: the fonts and pen the engine made for the job,
// and the reporter's choices for bold and underline.
struct RunStyle {
    int textFont = 0;   // runs without attributes, and selected again at the end
    int smallFont = 0;  // sub- and superscript runs; 0 keeps the run's own font
    // Runs with attributes get a font made from this request: italic and underline
    // added by their bits, the weight raised to `boldWeight` for bold by a bold font.
    FontRequest runFont;
    int boldWeight = kFontWeightHeavy;
    bool boldByFont = true;       // false: bold is overstruck (printer output only)
    bool underlineByFont = true;  // false: underline is a drawn line
    bool overstrikeBold = false;  // printer output: overstrike bold runs without a bold font
    int overstrikeSteps = 0;      // X-dpi / 150: the overstrikes to the right of each character
    int dashPen = 0;              // the width-7 pen of long dashes and drawn underlines
    TextMetrics metrics;          // of the text font: height, descent, widest character
    Colour questionColour = 0;
    Colour answerColour = 0;
};

// Draws `text` from (x, y), run by run. `bits` holds one attribute word per character
// (ATTR_LINK is ignored) and `advances` the distance from each character to the next.
// Redacted characters are drawn as '*', never as themselves. Leaves the text font
// selected; returns the x after the last character.
int RenderRuns(PrintDevice& device, const std::string& text, const std::vector<uint16_t>& bits,
               const std::vector<int>& advances, int x, int y, const RunStyle& style);

}  // namespace qv
