// The drawing device every page composer prints through. Back ends: the PDF device
// (pdf/pdfdevice.h), the printer device (printcore/printers.h) and the recording
// device (render/recording.h) that layout tests compare against.
//
// Conventions, as the composers expect them from a printer:
// - Coordinates are device units (printer pixels); the origin is the top-left corner
//   of the printable area; y grows downwards.
// - Text is placed by the top-left corner of its character cell (the cell is the
//   font's height: ascent above the baseline, descent below it).
// - Texts are code page 1252 bytes, one byte per character.
// - Colours are 0x00BBGGRR numbers.
// - Fonts and pens are small positive ids handed out by the device; 0 means "none"
//   or "failed". Everything a device made is freed with the device.
// - Until a font is selected the device's default font (Courier New, 12 point) is
//   in use; until a pen is selected, a solid black pen one device unit wide.
// - The background is opaque (text cells are filled white before the text is
//   drawn) until SetTransparentBackground is called; it then stays transparent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

using Colour = uint32_t;  // 0x00BBGGRR
constexpr Colour RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

// What the `PageSize` operation reports, in device units.
struct PageMeasures {
    int physicalWidth = 0;  // whole sheet
    int physicalHeight = 0;
    int printableWidth = 0;  // the area the origin is the top-left of
    int printableHeight = 0;
    int marginLeft = 0;  // unprintable margins
    int marginTop = 0;
    int dpiX = 0;  // dots per inch
    int dpiY = 0;
};

// A font request, as the platform's logical font holds it.
// height > 0: cell height (ascent + descent); height < 0: character height
// (cell height minus internal leading) of -height; 0: a default size.
// width 0: the face's own width; otherwise the average character width wanted.
struct FontRequest {
    int height = 0;
    int width = 0;
    int weight = 0;  // 0 default (400), 400 normal, 600 semi-bold, 700 bold, 900 heavy
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int charset = 0;   // 0 the Western (1252) set, 1 default, 2 symbol, ...
    int pitch = 0;     // low two bits: 0 default, 1 fixed, 2 variable
    std::string face;  // face name as reporters' files hold it ("Courier New")
};

constexpr int kFontWeightNormal = 400;
constexpr int kFontWeightSemiBold = 600;
constexpr int kFontWeightBold = 700;
constexpr int kFontWeightHeavy = 900;
constexpr int kFixedPitch = 1;
constexpr int kVariablePitch = 2;

// Measures of the selected font, in device units.
struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;  // height - character height
    int externalLeading = 0;  // extra space the font asks for between lines
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool fixedPitch = false;  // every character has the same advance
};

struct TextSize {
    int width = 0;
    int height = 0;
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // Page and resolution.
    virtual PageMeasures PageSize() const = 0;

    // Job and page control. False when the output cannot be produced (the user was
    // told) or the job was cancelled through the abort procedure.
    [[nodiscard]] virtual bool StartDocument(const std::string& name, const std::string& outputFile) = 0;
    [[nodiscard]] virtual bool StartPage() = 0;
    [[nodiscard]] virtual bool EndPage() = 0;
    [[nodiscard]] virtual bool EndDocument() = 0;
    // True when the document goes to the output file StartDocument named (or to the
    // printer); a recording keeps the operations instead, so no file is there to be
    // finished, encrypted or signed after it.
    [[nodiscard]] virtual bool WritesOutputFile() const { return true; }

    // Fonts.
    virtual int CreateFont(const FontRequest& request) = 0;
    // Selects a font (0 = the device's default font) and returns the one selected
    // before (0 = the default). An unknown id changes nothing. Deleting the selected
    // font selects the default font.
    virtual int SelectFont(int font) = 0;
    virtual void DeleteFont(int font) = 0;
    virtual TextMetrics GetTextMetrics() const = 0;  // the `TextMetrics` operation
    virtual TextSize TextExtent(const std::string& text) const = 0;

    // Text.
    virtual void DrawText(int x, int y, const std::string& text) = 0;
    // advances[i] is the distance from character i to character i+1; missing
    // entries fall back to the font's own advance.
    virtual void DrawTextAdvances(int x, int y, const std::string& text, const std::vector<int>& advances) = 0;
    virtual Colour SetTextColour(Colour colour) = 0;  // returns the previous colour
    virtual void SetTransparentBackground() = 0;
    // Extra space added after every character drawn or measured; returns the previous.
    virtual int SetTextCharacterExtra(int extra) = 0;

    // Lines and boxes. Rectangle outlines the box with the selected pen; the interior
    // is left as it is.
    virtual int CreatePen(int width, Colour colour) = 0;
    virtual int SelectPen(int pen) = 0;  // as SelectFont: 0 = the default pen
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;

    // Draws a device-independent bitmap file (.bmp) scaled into the rectangle.
    // False when the picture cannot be read (nothing is drawn).
    [[nodiscard]] virtual bool DrawBitmap(int x, int y, int width, int height, const std::string& picture) = 0;

    // Document navigation; only the PDF device makes something of them. SetBookmark
    // adds an outline item under `parent` (0 = top level) for the current page and
    // position and returns its id (0 when not supported). SetHyperlink("#" + text)
    // makes the text drawn just before it a link to the bookmark with that text.
    virtual int SetBookmark(int parent, const std::string& text) = 0;
    [[nodiscard]] virtual bool SetHyperlink(const std::string& target) = 0;

    // What a PDF viewer shows of the document; only the PDF device keeps them. The
    // document's title (code page 1252), and the open page's label: the page number
    // the viewer's page box shows, as the page prints it (the last one set while the
    // page is open counts).
    virtual void SetDocumentTitle(const std::string& title) { (void)title; }
    virtual void SetPageLabel(const std::string& label) { (void)label; }

    // The abort procedure: called by the device while it produces output (at every
    // page); when it returns false the job is cancelled, no further output is made
    // and the page and document operations return false.
    void SetAbortProcedure(std::function<bool()> procedure) { abortProcedure_ = std::move(procedure); }
    [[nodiscard]] bool Cancelled() const { return cancelled_; }

protected:
    // Asks the abort procedure whether to go on; remembers a cancel.
    [[nodiscard]] bool ContinueOutput() {
        if (!cancelled_ && abortProcedure_ && !abortProcedure_()) cancelled_ = true;
        return !cancelled_;
    }
    void ResetCancel() { cancelled_ = false; }

private:
    std::function<bool()> abortProcedure_;
    bool cancelled_ = false;
};

}  // namespace qv
