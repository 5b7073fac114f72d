#include "pdf/cairodevice.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

#include "common/cp1252.h"
#include "common/integers.h"
#include "common/text.h"
#include "pdf/cairohandles.h"
#include "pdf/pdfdrawn.h"
#include "render/bitmap.h"
#include "render/fontconfighandles.h"

namespace qv {

namespace {

// The reproducible time as cairo takes a document's date: ISO 8601 in UTC.
std::string Iso8601(long long epoch) {
    const std::time_t t = static_cast<std::time_t>(epoch);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<long long> SourceDateEpoch() {
    const char* v = std::getenv("SOURCE_DATE_EPOCH");
    if (!v || *v < '0' || *v > '9') return std::nullopt;   // decimal digits only, no sign
    return ParseInteger<long long>(v, 0, 253402300799LL);  // up to the end of the year 9999
}

// The finished pages waiting for a painter, shared by the painters: each takes the
// next page as soon as it is free, so that a slow page on one painter holds up
// neither the other nor the composing thread, which waits only when more than a few
// pages wait. Records which painter drew each page. With a fixed assignment page i
// goes to painter i modulo the painter count instead, so that which painter draws a
// page never depends on which one is free.
class CairoDevice::PageQueue {
public:
    PageQueue(int painters, bool fixed) : painters_(std::max(1, painters)), fixed_(fixed) {}
    void Submit(std::vector<DrawOp>&& page) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return pages_.size() < kPagesWaiting; });
        pages_.emplace_back(next_++, std::move(page));
        parts_.push_back(-1);
        changed_.notify_all();
    }
    // The next page, for painter `painter`; false once the queue is stopped and empty.
    bool Take(int painter, std::vector<DrawOp>& page) {
        std::unique_lock<std::mutex> lock(mutex_);
        auto mine = [this, painter] {
            return fixed_ ? std::find_if(pages_.begin(), pages_.end(),
                                         [this, painter](const auto& p) { return p.first % painters_ == painter; })
                          : pages_.begin();
        };
        changed_.wait(lock, [this, &mine] { return stopping_ || mine() != pages_.end(); });
        auto it = mine();
        if (it == pages_.end()) return false;
        parts_[static_cast<size_t>(it->first)] = painter;
        page = std::move(it->second);
        pages_.erase(it);
        changed_.notify_all();
        return true;
    }
    // Every submitted page is drawn (true) or the waiting ones dropped (false); the
    // painters end when none is left.
    void Stop(bool drawAll) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!drawAll) pages_.clear();
        stopping_ = true;
        changed_.notify_all();
    }
    // The painter of each page, once the painters have ended.
    std::vector<int> Parts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return parts_;
    }

private:
    static constexpr size_t kPagesWaiting = 8;
    const int painters_;
    const bool fixed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<int, std::vector<DrawOp>>> pages_;
    std::vector<int> parts_;
    int next_ = 0;
    bool stopping_ = false;
};

// A thread that hands pages to cairo: it has a document of its own and draws the
// pages it takes from the queue into it, in order. With more than one painter each
// draws some of the pages and the documents are joined at the end.
class CairoDevice::Painter {
public:
    Painter(PageQueue& queue, int index, const cairo_font_options_t* fontOptions, const PageMeasures& m,
            const std::string& title, std::optional<long long> epoch)
        : queue_(queue), index_(index), fontOptions_(fontOptions), scaleX_(72.0 / m.dpiX), scaleY_(72.0 / m.dpiY),
          originX_(m.marginLeft), originY_(m.marginTop) {
        surface_.reset(cairo_pdf_surface_create_for_stream(AppendToString, &pdf_, m.physicalWidth * scaleX_,
                                                           m.physicalHeight * scaleY_));
        if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) return;
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Quorvanta");
        if (epoch)
            cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATE_DATE, Iso8601(*epoch).c_str());
        cr_.reset(cairo_create(surface_.get()));
        thread_ = std::thread([this] { Run(); });
    }
    // The queue is stopped first.
    ~Painter() {
        if (thread_.joinable()) thread_.join();
        cr_.reset();
        if (surface_) cairo_surface_finish(surface_.get());
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool ok() const { return cr_ && cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS; }

    // Once the queue is stopped: draws the pages still taken, ends the document and
    // hands it over; cairo's status.
    cairo_status_t Finish(std::string& pdf) {
        if (thread_.joinable()) thread_.join();
        cr_.reset();
        cairo_surface_finish(surface_.get());
        cairo_status_t status = cairo_surface_status(surface_.get());
        surface_.reset();
        pdf = std::move(pdf_);
        pdf_.clear();
        return status;
    }

private:
    void Run() {
        std::vector<DrawOp> page;
        while (queue_.Take(index_, page)) Paint(page);
    }

    void SetColour(Colour c) {
        cairo_set_source_rgb(cr_.get(), (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
    }

    void PageTransform() {
        cairo_identity_matrix(cr_.get());
        cairo_scale(cr_.get(), scaleX_, scaleY_);
        cairo_translate(cr_.get(), originX_, originY_);
    }

    // A drawing operation cairo refused (a font size its rasteriser does not take, from
    // a damaged information file) leaves the drawing context in an error state for
    // good, and a context in error shows no page: that operation is dropped, the page
    // goes on in a fresh context on the same document, which keeps what the page has
    // drawn so far.
    void Recover() {
        cr_.reset(cairo_create(surface_.get()));
        PageTransform();
    }

    void Paint(const std::vector<DrawOp>& ops) {
        PageTransform();
        std::vector<cairo_glyph_t> glyphs;
        for (const DrawOp& op : ops) {
            cairo_save(cr_.get());
            SetColour(op.colour);
            switch (op.kind) {
                case DrawOp::Kind::Glyphs: {
                    cairo_set_font_face(cr_.get(), op.face);
                    cairo_matrix_t matrix;
                    cairo_matrix_init_scale(&matrix, op.emWidth, op.emHeight);
                    cairo_set_font_matrix(cr_.get(), &matrix);
                    cairo_set_font_options(cr_.get(), fontOptions_);
                    glyphs.clear();
                    for (const auto& g : op.glyphs) glyphs.push_back(cairo_glyph_t{g.index, g.x, g.y});
                    cairo_show_glyphs(cr_.get(), glyphs.data(), static_cast<int>(glyphs.size()));
                    break;
                }
                case DrawOp::Kind::Fill:
                    for (const auto& b : op.boxes)
                        cairo_rectangle(cr_.get(), b.left, b.top, b.right - b.left, b.bottom - b.top);
                    cairo_fill(cr_.get());
                    break;
                case DrawOp::Kind::Line:
                    cairo_set_line_width(cr_.get(), op.penWidth);
                    cairo_set_line_cap(cr_.get(), CAIRO_LINE_CAP_ROUND);
                    cairo_move_to(cr_.get(), op.boxes[0].left, op.boxes[0].top);
                    cairo_line_to(cr_.get(), op.boxes[0].right, op.boxes[0].bottom);
                    cairo_stroke(cr_.get());
                    break;
                case DrawOp::Kind::Frame: {
                    const PageInk::Box& b = op.boxes[0];
                    cairo_set_line_width(cr_.get(), op.penWidth);
                    cairo_set_line_join(cr_.get(), CAIRO_LINE_JOIN_MITER);
                    cairo_rectangle(cr_.get(), b.left, b.top, b.right - b.left, b.bottom - b.top);
                    cairo_stroke(cr_.get());
                    break;
                }
                case DrawOp::Kind::Image: {
                    const PageInk::Box& b = op.boxes[0];
                    const int w = cairo_image_surface_get_width(op.image.get());
                    const int h = cairo_image_surface_get_height(op.image.get());
                    cairo_translate(cr_.get(), b.left, b.top);
                    cairo_scale(cr_.get(), (b.right - b.left) / w, (b.bottom - b.top) / h);
                    cairo_set_source_surface(cr_.get(), op.image.get(), 0, 0);
                    cairo_rectangle(cr_.get(), 0, 0, w, h);
                    cairo_fill(cr_.get());
                    break;
                }
            }
            cairo_restore(cr_.get());
            if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) Recover();
        }
        // Every page taken becomes one page of this painter's document: the join of
        // the painters' documents hangs the pages in the order they were taken.
        cairo_show_page(cr_.get());
    }

    PageQueue& queue_;
    const int index_;
    const cairo_font_options_t* fontOptions_;
    const double scaleX_, scaleY_, originX_, originY_;
    std::string pdf_;  // the document as cairo writes it
    CairoSurfaceHandle surface_;
    CairoHandle cr_;
    std::thread thread_;  // started once the document is ready
};

std::string DestinationName(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ':' ||
                    c == '.' || c == '_';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '-';
            AppendHexByte(out, c);
        }
    }
    if (out.empty()) out.push_back('-');  // an empty text still needs a name; no other text gives "-"
    return out;
}

void CairoDevice::CairoRelease::operator()(cairo_font_face_t* face) const noexcept { CairoDestroyer()(face); }
void CairoDevice::CairoRelease::operator()(cairo_scaled_font_t* font) const noexcept { CairoDestroyer()(font); }
void CairoDevice::CairoRelease::operator()(cairo_font_options_t* options) const noexcept { CairoDestroyer()(options); }

CairoDevice::CairoDevice(const PageMeasures& measures, UserInterface& ui, std::shared_ptr<FontLibrary> fonts)
    : measures_(measures), ui_(ui), fonts_(std::move(fonts), measures.dpiX, measures.dpiY) {
    fontOptions_.reset(cairo_font_options_create());
    // Outlines as designed: glyphs sit exactly where the measured advances put them.
    cairo_font_options_set_hint_style(fontOptions_.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fontOptions_.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fontOptions_.get(), CAIRO_ANTIALIAS_GRAY);
}

// The painters, which draw with the faces and the options, go first.
CairoDevice::~CairoDevice() { Discard(); }

void CairoDevice::Discard() {
    if (pages_) pages_->Stop(false);  // pages not yet drawn are dropped
    painters_.clear();
    pages_.reset();
    pageOps_.clear();
    unmeasured_.clear();
    batch_.glyphs.clear();
    run_.glyphs.clear();
    run_.backgrounds.clear();
    run_.right = INT_MIN;
    pageOpen_ = false;
}

double CairoDevice::PointsX(double deviceX) const { return (measures_.marginLeft + deviceX) * 72.0 / measures_.dpiX; }
double CairoDevice::PointsY(double deviceY) const { return (measures_.marginTop + deviceY) * 72.0 / measures_.dpiY; }

bool CairoDevice::StartDocument(const std::string& name, const std::string& outputFile) {
    Discard();
    ResetCancel();
    documentName_ = name;
    outputFile_ = outputFile;
    pagesEnded_ = 0;
    nav_.clear();
    nav_.title = title_;
    destinations_.clear();
    pending_.clear();
    nav_.pageHeight = measures_.physicalHeight * 72.0 / measures_.dpiY;
    // Two painters when there is a second core: cairo's drawing is the slower half of
    // a job, and each painter draws every other page. Reproducible output always has
    // two, each drawing every other page, on any machine.
    const std::optional<long long> epoch = SourceDateEpoch();
    const unsigned processors = processors_ ? processors_ : std::thread::hardware_concurrency();
    const size_t painters = epoch || processors >= 2 ? 2 : 1;
    const std::string title = Cp1252ToUtf8(name);
    pages_ = std::make_unique<PageQueue>(static_cast<int>(painters), epoch.has_value());
    for (size_t k = 0; k < painters; ++k) {
        painters_.push_back(
            std::make_unique<Painter>(*pages_, static_cast<int>(k), fontOptions_.get(), measures_, title, epoch));
        if (!painters_.back()->ok()) {
            Discard();
            ui_.Tell("Quorvanta - Unexpected Error", "The document could not be started.", Icon::Error);
            return false;
        }
    }
    ++documentsStarted_;
    return ContinueOutput();
}

bool CairoDevice::StartPage() {
    if (painters_.empty() || pageOpen_) return false;
    if (!ContinueOutput()) return false;
    pageOpen_ = true;
    pageHasContent_ = false;
    haveLastText_ = false;
    pageOps_.clear();
    ink_.Reset(-measures_.marginTop, measures_.physicalHeight);
    unmeasured_.clear();
    for (size_t d : pending_) nav_.destinations[d].page = pagesEnded_;
    pending_.clear();
    return true;
}

bool CairoDevice::EndPage() {
    if (painters_.empty() || !pageOpen_) return false;
    FlushText();
    if (Cancelled()) return false;
    // A page with nothing drawn would lose its destinations: give it a speck of
    // white paper.
    if (!pageHasContent_) {
        DrawOp speck;
        speck.colour = 0xFFFFFF;
        speck.boxes.push_back({0, 0, 1, 1});
        pageOps_.push_back(std::move(speck));
    }
    pages_->Submit(std::move(pageOps_));
    pageOps_.clear();
    pageOpen_ = false;
    ++pagesEnded_;
    return ContinueOutput();
}

bool CairoDevice::EndDocument() {
    if (painters_.empty()) return false;
    if (Cancelled()) {
        Discard();
        return false;
    }
    // Not cancelled (checked above) and the page is open: ending it cannot be refused.
    if (pageOpen_) (void)EndPage();
    // Destinations set after the last page land on it.
    for (size_t d : pending_) nav_.destinations[d].page = std::max(0, pagesEnded_ - 1);
    pending_.clear();
    pages_->Stop(true);
    std::vector<std::string> parts(painters_.size());
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    for (size_t k = 0; k < painters_.size(); ++k) {
        cairo_status_t s = painters_[k]->Finish(parts[k]);
        if (status == CAIRO_STATUS_SUCCESS) status = s;
    }
    painters_.clear();
    std::vector<int> pageParts = pages_->Parts();
    pages_.reset();
    if (status != CAIRO_STATUS_SUCCESS) {
        ui_.Tell("Quorvanta - Unexpected Error",
                 std::string("The document could not be made: ") + cairo_status_to_string(status), Icon::Error);
        return false;
    }
    // A painter that drew no page is left out (cairo gives its document a blank
    // page); the first one stays when none drew any.
    std::vector<int> index(parts.size(), -1);
    std::vector<std::string> drawn;
    for (size_t k = 0; k < parts.size(); ++k) {
        const bool drew = std::find(pageParts.begin(), pageParts.end(), static_cast<int>(k)) != pageParts.end();
        if (!drew && !(k == 0 && pageParts.empty())) continue;
        index[k] = static_cast<int>(drawn.size());
        drawn.push_back(std::move(parts[k]));
    }
    for (int& k : pageParts) k = k >= 0 ? index[static_cast<size_t>(k)] : -1;
    parts = std::move(drawn);
    std::string pdf;
    if (parts.size() == 1) {
        pdf = std::move(parts[0]);
    } else {
        std::string why = JoinDrawnDocuments(parts, pageParts, pdf);
        if (!why.empty()) {
            ui_.Tell("Quorvanta - Unexpected Error", "The document could not be made: " + why, Icon::Error);
            return false;
        }
    }
    // The painters' documents and the names given while drawing are not needed to
    // write the file: their memory is given back before it is written.
    parts = {};
    destinations_ = {};
    return Deliver(std::move(pdf));
}

int CairoDevice::CreateFont(const FontRequest& request) { return fonts_.Create(request); }
int CairoDevice::SelectFont(int font) { return fonts_.Select(font); }
void CairoDevice::DeleteFont(int font) { fonts_.Delete(font); }
TextMetrics CairoDevice::GetTextMetrics() const { return fonts_.Current().Metrics(); }
TextSize CairoDevice::TextExtent(const std::string& text) const { return fonts_.Current().Extent(text, extra_); }

cairo_font_face_t* CairoDevice::FaceFor(const Font& font) {
    const ResolvedFace& rf = font.Face();
    if (rf.file.empty()) return nullptr;
    std::string key =
        rf.file + '\n' + std::to_string(rf.index) + (rf.syntheticBold ? "B" : "") + (rf.syntheticItalic ? "I" : "");
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    FcPatternHandle pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(rf.file.c_str()));
    FcPatternAddInteger(pattern.get(), FC_INDEX, rf.index);
    FcPatternAddBool(pattern.get(), FC_HINTING, FcFalse);
    CairoFontFaceHandle made(cairo_ft_font_face_create_for_pattern(pattern.get()));
    pattern.reset();
    if (cairo_font_face_status(made.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_font_face_t* face = made.get();
    unsigned synth = 0;
    if (rf.syntheticBold) synth |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (rf.syntheticItalic) synth |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synth) cairo_ft_font_face_set_synthesize(face, synth);
    faces_[key].reset(made.release());
    return face;
}

void CairoDevice::DrawText(int x, int y, const std::string& text) {
    const Font& font = fonts_.Current();
    std::vector<int> advances;
    advances.reserve(text.size());
    for (unsigned char c : text) advances.push_back(font.Advance(c) + extra_);
    DrawTextAdvances(x, y, text, advances);
}

void CairoDevice::DrawTextAdvances(int x, int y, const std::string& text, const std::vector<int>& advances) {
    if (!Drawing()) return;
    const Font& font = fonts_.Current();
    const TextMetrics& m = font.Metrics();
    const double baseline = static_cast<double>(y) + m.ascent;
    cairo_font_face_t* face = FaceFor(font);
    // A text that continues the run being collected (same font, colour, background
    // and baseline, to the right of it) joins it: a line of index references becomes
    // one glyph run instead of one per reference. Underlined or struck-out text is
    // drawn on its own.
    const bool plain = !m.underline && !m.strikeout;
    if (!run_.glyphs.empty() || !run_.backgrounds.empty()) {
        bool joins = plain && run_.face == face && run_.emWidth == font.EmWidth() && run_.emHeight == font.EmHeight() &&
                     run_.colour == textColour_ && run_.transparent == transparent_ && run_.baseline == baseline &&
                     run_.top == y && run_.height == m.height && x >= run_.right;
        if (!joins) FlushTextRun();
    }
    double pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        TextRun::Glyph g{font.Glyph(c), pen, baseline};
        if (face && (g.index != 0 || c >= 0x20)) run_.glyphs.push_back(g);
        pen += i < advances.size() ? advances[i] : font.Advance(c);
    }
    const int width = static_cast<int>(std::lround(pen - x));
    BeginDrawing();
    run_.face = face;
    run_.emWidth = font.EmWidth();
    run_.emHeight = font.EmHeight();
    run_.colour = textColour_;
    run_.transparent = transparent_;
    run_.baseline = baseline;
    run_.top = y;
    run_.height = m.height;
    run_.right = std::max(run_.right, x + std::max(0, width));
    if (!transparent_ && width > 0) run_.backgrounds.push_back({x, width});  // the opaque text cell
    if (!plain) {
        FlushText();
        DrawOp lines;
        lines.colour = textColour_;
        if (m.underline && width > 0) {
            const double top = baseline + font.UnderlineOffset();
            lines.boxes.push_back(
                {static_cast<double>(x), top, static_cast<double>(x + width), top + font.UnderlineThickness()});
        }
        if (m.strikeout && width > 0) {
            const double top = baseline - font.StrikeoutOffset();
            lines.boxes.push_back(
                {static_cast<double>(x), top, static_cast<double>(x + width), top + font.StrikeoutThickness()});
        }
        for (const auto& b : lines.boxes) ink_.Add(b);
        if (!lines.boxes.empty()) pageOps_.push_back(std::move(lines));
    }
    haveLastText_ = true;
    lastTextX_ = x;
    lastTextY_ = y;
    lastTextWidth_ = width;
    lastTextHeight_ = m.height;
    lastTextTop_ = PointsY(y);
}

void CairoDevice::PageInk::Reset(double pageTop, double pageHeight) {
    top_ = pageTop;
    bandHeight_ = std::max(1.0, pageHeight / kBands);
    boxes_.clear();
    bands_.assign(kBands, {});
}

int CairoDevice::PageInk::Band(double y) const {
    return std::clamp(static_cast<int>(std::floor((y - top_) / bandHeight_)), 0, kBands - 1);
}

void CairoDevice::PageInk::Add(const Box& box) {
    if (bands_.empty()) Reset(0, 1);
    const auto index = static_cast<unsigned>(boxes_.size());
    boxes_.push_back(box);
    for (int b = Band(box.top), last = Band(box.bottom); b <= last; ++b)
        bands_[static_cast<size_t>(b)].push_back(index);
}

bool CairoDevice::PageInk::Covers(const Box& box) const {
    if (bands_.empty()) return false;
    for (int b = Band(box.top), last = Band(box.bottom); b <= last; ++b)
        for (unsigned i : bands_[static_cast<size_t>(b)]) {
            const Box& o = boxes_[i];
            if (o.left < box.right && box.left < o.right && o.top < box.bottom && box.top < o.bottom) return true;
        }
    return false;
}

bool CairoDevice::GlyphInk(cairo_font_face_t* face, double emWidth, double emHeight,
                           const std::vector<TextRun::Glyph>& glyphs, PageInk::Box& box) {
    if (glyphs.empty()) return false;
    auto& held = scaledFonts_[{face, emWidth, emHeight}];
    if (!held) {
        cairo_matrix_t matrix, identity;
        cairo_matrix_init_scale(&matrix, emWidth, emHeight);
        cairo_matrix_init_identity(&identity);
        held.reset(cairo_scaled_font_create(face, &matrix, &identity, fontOptions_.get()));
    }
    cairo_scaled_font_t* font = held.get();
    // A little room around the outlines for rounding; a font that cannot be measured
    // counts as inking a generous box around its glyphs.
    const double margin = std::max(1.0, 0.02 * std::max(emWidth, emHeight));
    const double em = std::max(emWidth, emHeight);
    auto [minX, maxX] =
        std::minmax_element(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    auto [minY, maxY] =
        std::minmax_element(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        box = {minX->x - em, minY->y - 2 * em, maxX->x + 2 * em, maxY->y + em};
        return true;
    }
    std::vector<cairo_glyph_t> list;
    list.reserve(glyphs.size());
    for (const auto& g : glyphs) list.push_back(cairo_glyph_t{g.index, g.x, g.y});
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(font, list.data(), static_cast<int>(list.size()), &e);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        box = {minX->x - em, minY->y - 2 * em, maxX->x + 2 * em, maxY->y + em};
        return true;
    }
    if (e.width <= 0 && e.height <= 0) return false;  // spaces only
    const double left = list[0].x + e.x_bearing, top = list[0].y + e.y_bearing;
    box = {left - margin, top - margin, left + e.width + margin, top + e.height + margin};
    return true;
}

void CairoDevice::MeasureInk() {
    for (const UnmeasuredInk& u : unmeasured_) {
        PageInk::Box box;
        if (GlyphInk(u.face, u.emWidth, u.emHeight, u.glyphs, box)) ink_.Add(box);
    }
    unmeasured_.clear();
}

void CairoDevice::FlushTextRun() {
    if (run_.glyphs.empty() && run_.backgrounds.empty()) return;
    if (!painters_.empty()) {
        // The run's cells go under its own glyphs: a cell is filled when it covers ink
        // drawn before the run (white on white paper changes nothing elsewhere).
        DrawOp cells;
        cells.colour = 0xFFFFFF;
        if (!run_.backgrounds.empty()) MeasureInk();
        for (const auto& [left, width] : run_.backgrounds) {
            PageInk::Box cell{static_cast<double>(left), static_cast<double>(run_.top),
                              static_cast<double>(left + width), static_cast<double>(run_.top + run_.height)};
            if (ink_.Covers(cell)) cells.boxes.push_back(cell);
        }
        if (!cells.boxes.empty()) {
            FlushGlyphBatch();  // drawn before this run
            pageOps_.push_back(std::move(cells));
        }
        if (run_.face && !run_.glyphs.empty()) {
            if (!batch_.glyphs.empty() && (batch_.face != run_.face || batch_.emWidth != run_.emWidth ||
                                           batch_.emHeight != run_.emHeight || batch_.colour != run_.colour))
                FlushGlyphBatch();
            batch_.face = run_.face;
            batch_.emWidth = run_.emWidth;
            batch_.emHeight = run_.emHeight;
            batch_.colour = run_.colour;
            batch_.glyphs.insert(batch_.glyphs.end(), run_.glyphs.begin(), run_.glyphs.end());
            unmeasured_.push_back({run_.face, run_.emWidth, run_.emHeight, std::move(run_.glyphs)});
        }
    }
    run_.glyphs.clear();
    run_.backgrounds.clear();
    run_.right = INT_MIN;
}

void CairoDevice::FlushGlyphBatch() {
    if (batch_.glyphs.empty()) return;
    if (!painters_.empty()) {
        DrawOp op;
        op.kind = DrawOp::Kind::Glyphs;
        op.colour = batch_.colour;
        op.face = batch_.face;
        op.emWidth = batch_.emWidth;
        op.emHeight = batch_.emHeight;
        op.glyphs = std::move(batch_.glyphs);
        pageOps_.push_back(std::move(op));
    }
    batch_.glyphs.clear();
}

Colour CairoDevice::SetTextColour(Colour colour) {
    Colour previous = textColour_;
    textColour_ = colour & 0x00FFFFFFu;
    return previous;
}

void CairoDevice::SetTransparentBackground() { transparent_ = true; }

int CairoDevice::SetTextCharacterExtra(int extra) {
    int previous = extra_;
    extra_ = extra;
    return previous;
}

int CairoDevice::CreatePen(int width, Colour colour) {
    int id = nextPen_++;
    pens_[id] = Pen{std::max(0, width), colour & 0x00FFFFFFu};
    return id;
}

int CairoDevice::SelectPen(int pen) {
    int previous = selectedPen_;
    if (pen == 0 || pens_.count(pen)) selectedPen_ = pen;
    return previous;
}

void CairoDevice::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void CairoDevice::LineTo(int x, int y) {
    if (Drawing()) {
        FlushText();
        Pen pen = selectedPen_ ? pens_[selectedPen_] : Pen{};
        BeginDrawing();
        const double reach = std::max(1, pen.width) / 2.0 + 1;  // round caps
        ink_.Add({std::min(penX_, x) - reach, std::min(penY_, y) - reach, std::max(penX_, x) + reach,
                  std::max(penY_, y) + reach});
        DrawOp line;
        line.kind = DrawOp::Kind::Line;
        line.colour = pen.colour;
        line.penWidth = std::max(1, pen.width);
        line.boxes.push_back(
            {static_cast<double>(penX_), static_cast<double>(penY_), static_cast<double>(x), static_cast<double>(y)});
        pageOps_.push_back(std::move(line));
    }
    penX_ = x;
    penY_ = y;
}

void CairoDevice::Rectangle(int left, int top, int right, int bottom) {
    if (!Drawing()) return;
    FlushText();
    Pen pen = selectedPen_ ? pens_[selectedPen_] : Pen{};
    BeginDrawing();
    // The outline only, edge by edge (a frame around text inks none of the text's cells).
    const double reach = std::max(1, pen.width) + 1.0;  // mitred corners
    const double l = std::min(left, right), r = std::max(left, right);
    const double t = std::min(top, bottom), b = std::max(top, bottom);
    ink_.Add({l - reach, t - reach, r + reach, t + reach});
    ink_.Add({l - reach, b - reach, r + reach, b + reach});
    ink_.Add({l - reach, t - reach, l + reach, b + reach});
    ink_.Add({r - reach, t - reach, r + reach, b + reach});
    DrawOp frame;
    frame.kind = DrawOp::Kind::Frame;
    frame.colour = pen.colour;
    frame.penWidth = std::max(1, pen.width);
    frame.boxes.push_back(
        {static_cast<double>(left), static_cast<double>(top), static_cast<double>(right), static_cast<double>(bottom)});
    pageOps_.push_back(std::move(frame));
}

bool CairoDevice::DrawBitmap(int x, int y, int width, int height, const std::string& picture) {
    Bitmap bitmap;
    if (!LoadBitmapFile(picture, bitmap)) return false;
    if (!Drawing() || width <= 0 || height <= 0) return true;
    FlushText();
    ink_.Add({static_cast<double>(x), static_cast<double>(y), static_cast<double>(x) + width,
              static_cast<double>(y) + height});
    CairoSurfaceHandle made(cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width, bitmap.height));
    if (cairo_surface_status(made.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_t* image = made.get();
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int row = 0; row < bitmap.height; ++row)
        std::memcpy(data + static_cast<size_t>(row) * stride, &bitmap.pixels[static_cast<size_t>(row) * bitmap.width],
                    static_cast<size_t>(bitmap.width) * 4);
    cairo_surface_mark_dirty(image);
    BeginDrawing();
    DrawOp op;
    op.kind = DrawOp::Kind::Image;
    op.image.reset(made.release(), cairo_surface_destroy);
    op.boxes.push_back({static_cast<double>(x), static_cast<double>(y), static_cast<double>(x) + width,
                        static_cast<double>(y) + height});
    pageOps_.push_back(std::move(op));
    return true;
}

int CairoDevice::SetBookmark(int parent, const std::string& text) {
    if (!navigation_ || painters_.empty()) return 0;
    if (parent < 0 || parent > static_cast<int>(nav_.outline.size())) parent = 0;
    // The first bookmark of a text names the destination links go to; later ones
    // get names of their own ("--" never occurs in an encoded text).
    std::string name = DestinationName(text);
    for (int n = 2; destinations_.count(name); ++n) name = DestinationName(text) + "--" + std::to_string(n);
    destinations_.insert(name);
    PdfNavigation::Destination d;
    d.name = name;
    d.page = pagesEnded_;
    d.top = static_cast<float>(std::max(0.0, pageOpen_ && haveLastText_ ? lastTextTop_ : PointsY(0)));
    if (!pageOpen_) pending_.push_back(nav_.destinations.size());
    nav_.destinations.push_back(std::move(d));
    nav_.outline.push_back({parent, text, name});
    return static_cast<int>(nav_.outline.size());
}

bool CairoDevice::SetHyperlink(const std::string& target) {
    if (!navigation_ || !Drawing() || !haveLastText_ || target.empty()) return false;
    PdfNavigation::Link l;
    l.page = pagesEnded_;
    l.left = static_cast<float>(PointsX(lastTextX_));
    l.top = static_cast<float>(PointsY(lastTextY_));
    l.width = static_cast<float>(lastTextWidth_ * 72.0 / measures_.dpiX);
    l.height = static_cast<float>(lastTextHeight_ * 72.0 / measures_.dpiY);
    if (target[0] == '#') {
        l.target = DestinationName(target.substr(1));
    } else {
        l.target = Cp1252ToUtf8(target);
        l.uri = true;
    }
    nav_.links.push_back(l);  // stored compacted: a copy
    return true;
}

void CairoDevice::SetDocumentTitle(const std::string& title) {
    title_ = title;
    nav_.title = title;
}

void CairoDevice::SetPageLabel(const std::string& label) {
    if (!navigation_ || !Drawing()) return;
    const auto page = static_cast<size_t>(pagesEnded_);
    if (nav_.pageLabels.size() <= page) nav_.pageLabels.resize(page + 1);
    nav_.pageLabels[page] = label;
}

}  // namespace qv
