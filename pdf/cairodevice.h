// Pages drawn with cairo into a PDF document held in memory: the drawing code of the
// PDF device and of the printer device. A subclass decides what becomes of the
// finished document (Deliver) and whether bookmarks and links are written.
//
// Device units map onto the sheet through the page measures: the origin is the
// top-left corner of the printable area, a unit is 1/dpi of an inch. Text is placed
// glyph by glyph (cairo_show_glyphs) at the advances the font measures report, so
// what a layout measured is exactly what is printed; fonts are embedded as subsets.
//
// Text drawn with an opaque background fills its cell white before its glyphs. On
// white paper that fill only shows where it covers ink drawn before it on the page, so
// the device keeps the boxes of the page's ink and fills only the cells that cover
// some; the glyphs of consecutive texts in one font and colour then go to cairo as one
// run (one text object in the PDF) instead of one fill and one run per text.
//
// cairo draws on a thread of its own: each finished page goes to it as a list of
// drawing operations, so that the next page is composed while cairo writes this one.
// Only that thread calls cairo's drawing functions.
#pragma once

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/ui.h"
#include "pdf/pdfnavigation.h"
#include "render/fonts.h"
#include "render/printdevice.h"


typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_font_options cairo_font_options_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace qv {

// A bookmark text as a PDF destination name: letters, digits, ':', '.' and '_' stay;
// every other byte (the '-' too) becomes '-' and two upper-case hex digits. The same
// text always gives the same name, and different texts different names.
std::string DestinationName(const std::string& cp1252Text);

// The time reproducible output is dated at: SOURCE_DATE_EPOCH (seconds since 1970,
// UTC) when the environment sets it to a whole number. A document started while it is
// set has bytes that depend on its content only: its pages go to the painters by a
// fixed rule (every other page each, whatever the machine), it is dated at that time,
// and its file identifier is made from its content.
std::optional<long long> SourceDateEpoch();

class CairoDevice : public PrintDevice {
public:
    CairoDevice(const PageMeasures& measures, UserInterface& ui, std::shared_ptr<FontLibrary> fonts = nullptr);
    ~CairoDevice() override;
    CairoDevice(const CairoDevice&) = delete;
    CairoDevice& operator=(const CairoDevice&) = delete;

    PageMeasures PageSize() const override { return measures_; }
    [[nodiscard]] bool StartDocument(const std::string& name, const std::string& outputFile) override;
    [[nodiscard]] bool StartPage() override;
    [[nodiscard]] bool EndPage() override;
    [[nodiscard]] bool EndDocument() override;
    int CreateFont(const FontRequest& request) override;
    int SelectFont(int font) override;
    void DeleteFont(int font) override;
    TextMetrics GetTextMetrics() const override;
    TextSize TextExtent(const std::string& text) const override;
    void DrawText(int x, int y, const std::string& text) override;
    void DrawTextAdvances(int x, int y, const std::string& text, const std::vector<int>& advances) override;
    Colour SetTextColour(Colour colour) override;
    void SetTransparentBackground() override;
    int SetTextCharacterExtra(int extra) override;
    int CreatePen(int width, Colour colour) override;
    int SelectPen(int pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    [[nodiscard]] bool DrawBitmap(int x, int y, int width, int height, const std::string& picture) override;
    int SetBookmark(int parent, const std::string& text) override;
    [[nodiscard]] bool SetHyperlink(const std::string& target) override;
    void SetDocumentTitle(const std::string& title) override;
    void SetPageLabel(const std::string& label) override;

    int PagesEnded() const { return pagesEnded_; }
    // The processors the device counts on when it chooses how many painters draw a
    // document (0, the default: the machine's); a test stands in for another machine.
    void SetProcessorCount(unsigned count) { processors_ = count; }
    // Between StartDocument and EndDocument.
    [[nodiscard]] bool DocumentOpen() const { return !painters_.empty(); }
    int DocumentsStarted() const { return documentsStarted_; }

protected:
    // Bookmarks, named destinations and links are kept only when enabled; they are
    // collected as records (Navigation) for the subclass to write with the pages.
    void EnableNavigation() { navigation_ = true; }
    const PdfNavigation& Navigation() const { return nav_; }
    // The author the finished file names (code page 1252).
    void SetDocumentAuthor(const std::string& author) { nav_.author = author; }
    // Receives the finished PDF document at EndDocument; its result is EndDocument's.
    [[nodiscard]] virtual bool Deliver(std::string&& pdf) = 0;
    const std::string& DocumentName() const { return documentName_; }
    const std::string& OutputFile() const { return outputFile_; }
    UserInterface& ui() { return ui_; }

private:
    struct Pen {
        int width = 0;
        Colour colour = 0;
    };
    // Text collected into one glyph run (see DrawTextAdvances).
    struct TextRun {
        struct Glyph {
            unsigned long index;
            double x, y;
        };
        std::vector<Glyph> glyphs;
        std::vector<std::pair<int, int>> backgrounds;  // opaque cells: left, width
        cairo_font_face_t* face = nullptr;
        double emWidth = 0, emHeight = 0, baseline = 0;
        Colour colour = 0;
        bool transparent = false;
        int top = 0, height = 0;
        int right = INT_MIN;  // where the run's last text ends
    };
    // Glyphs whose ink is on the page's record but not yet handed to cairo: texts of
    // one font and colour, drawn by one cairo_show_glyphs.
    struct GlyphBatch {
        std::vector<TextRun::Glyph> glyphs;
        cairo_font_face_t* face = nullptr;
        double emWidth = 0, emHeight = 0;
        Colour colour = 0;
    };
    // Boxes of what has been drawn on the page (device units), in horizontal bands so
    // that a question looks at the boxes near it only.
    class PageInk {
    public:
        struct Box {
            double left, top, right, bottom;
        };
        void Reset(double pageTop, double pageHeight);
        void Add(const Box& box);
        // Whether any box drawn so far overlaps `box` (touching is no overlap).
        [[nodiscard]] bool Covers(const Box& box) const;

    private:
        static constexpr int kBands = 64;
        int Band(double y) const;
        double top_ = 0, bandHeight_ = 1;
        std::vector<Box> boxes_;
        std::vector<std::vector<unsigned>> bands_;
    };

    // One drawing operation of a page, in device units, for the cairo thread.
    struct DrawOp {
        enum class Kind : unsigned char { Glyphs, Fill, Line, Frame, Image };
        Kind kind = Kind::Fill;
        Colour colour = 0;
        cairo_font_face_t* face = nullptr;  // Glyphs
        double emWidth = 0, emHeight = 0;
        std::vector<TextRun::Glyph> glyphs;
        std::vector<PageInk::Box>
            boxes;         // Fill: rectangles; Line: from (left, top) to (right, bottom); Frame, Image: one
        int penWidth = 1;  // Line, Frame
        std::shared_ptr<cairo_surface_t> image;  // Image: drawn scaled into boxes[0]
    };
    class PageQueue;  // pages waiting for the cairo threads (cairodevice.cpp)
    class Painter;    // a cairo thread

    // The run to the batch: its cells filled where they cover ink, its glyphs' ink
    // recorded. FlushText also hands the batch to cairo (before anything else is drawn).
    void FlushTextRun();
    void FlushGlyphBatch();
    void FlushText() {
        FlushTextRun();
        FlushGlyphBatch();
    }
    // The ink box of glyphs in a face at a size (device units); false when they have no ink.
    [[nodiscard]] bool GlyphInk(cairo_font_face_t* face, double emWidth, double emHeight,
                                const std::vector<TextRun::Glyph>& glyphs, PageInk::Box& box);

    void Discard();
    void BeginDrawing() { pageHasContent_ = true; }
    cairo_font_face_t* FaceFor(const Font& font);
    double PointsX(double deviceX) const;
    double PointsY(double deviceY) const;
    [[nodiscard]] bool Drawing() const { return !painters_.empty() && pageOpen_ && !Cancelled(); }

    // Releases the device's cairo objects (defined beside cairo's header, which this one
    // does not include).
    struct CairoRelease {
        void operator()(cairo_font_face_t* face) const noexcept;
        void operator()(cairo_scaled_font_t* font) const noexcept;
        void operator()(cairo_font_options_t* options) const noexcept;
    };

    PageMeasures measures_;
    UserInterface& ui_;
    FontTable fonts_;
    std::map<std::string, std::unique_ptr<cairo_font_face_t, CairoRelease>> faces_;
    std::unique_ptr<cairo_font_options_t, CairoRelease> fontOptions_;

    std::string documentName_;
    std::string outputFile_;
    bool pageOpen_ = false;
    bool pageHasContent_ = false;
    int pagesEnded_ = 0;
    int documentsStarted_ = 0;
    unsigned processors_ = 0;

    Colour textColour_ = 0;
    bool transparent_ = false;
    int extra_ = 0;
    std::map<int, Pen> pens_;
    int nextPen_ = 1;
    int selectedPen_ = 0;
    int penX_ = 0, penY_ = 0;

    // Glyphs drawn on the page whose ink is measured only when a cell asks (a page
    // of transparent text never needs it).
    struct UnmeasuredInk {
        cairo_font_face_t* face = nullptr;
        double emWidth = 0, emHeight = 0;
        std::vector<TextRun::Glyph> glyphs;
    };
    void MeasureInk();

    std::vector<UnmeasuredInk> unmeasured_;
    std::unique_ptr<PageQueue> pages_;  // while a document is open
    std::vector<std::unique_ptr<Painter>> painters_;
    std::vector<DrawOp> pageOps_;  // the open page's drawing so far
    TextRun run_;
    GlyphBatch batch_;
    PageInk ink_;
    std::map<std::tuple<cairo_font_face_t*, double, double>, std::unique_ptr<cairo_scaled_font_t, CairoRelease>>
        scaledFonts_;
    bool navigation_ = false;
    PdfNavigation nav_;                   // destinations, links and outline so far
    std::string title_;                   // the document title set (kept across documents)
    std::set<std::string> destinations_;  // destination names defined
    std::vector<size_t> pending_;         // destinations set between pages
    bool haveLastText_ = false;           // the text drawn last on this page
    int lastTextX_ = 0, lastTextY_ = 0, lastTextWidth_ = 0, lastTextHeight_ = 0;
    double lastTextTop_ = 0;  // in points, for bookmarks
};

}  // namespace qv
