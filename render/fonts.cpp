/*
 * Finds font files through fontconfig, reads their unscaled measures through FreeType, and scales
 * them into fonts measured in device units. The library caches twice, by request and by file with
 * face index, so asking again for a known face costs only the scaling. The font table puts integer
 * ids over such a library and always holds a default font for when nothing is selected. The
 * functions at the end go through a print device: they turn point sizes into requests and search
 * for the largest size at which a number of characters fits a width.
 */
#include "render/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "common/cp1252.h"
#include "common/files.h"
#include "render/fontconfighandles.h"

namespace qv {

namespace {

// Weights (per thousand) of the lower-case letters and the space in the average
// character width the classic faces carry in their OS/2 table.
constexpr int kAverageWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                     56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

// Rounds to the nearest int, held within the int range (a measure of an absurd font
// never wraps).
int Round(double v) {
    // Both int limits are exact as doubles, so testing them before the cast loses nothing. lround
    // takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    constexpr double kLow = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<int>::max());
    if (!(v > kLow)) return std::numeric_limits<int>::min();  // NaN included
    if (v >= kHigh) return std::numeric_limits<int>::max();
    return static_cast<int>(std::lround(v));
}

// The em of a realised font stays within [1/64, kMaxFontEm] device units.
double ClampEm(double em) { return std::clamp(em, 1.0 / 64, static_cast<double>(kMaxFontEm)); }

// Sum of two measures, held within the int range.
int AddClamped(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace

// One font file with the unscaled measures everything else is computed from.
struct FontLibrary::FaceData {
    FT_Face face = nullptr;
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int externalGap = 0;
    double averageWidth = 0;
    bool fixedPitch = false;
    std::array<uint32_t, 256> glyphs{};
    std::array<int, 256> advances{};  // font units
    int underlinePosition = 0;        // centre of the stroke, negative below the baseline
    int underlineThickness = 0;
    int strikeoutPosition = 0;  // top of the stroke above the baseline
    int strikeoutThickness = 0;

    // FreeType needs the library alive when a face is closed, so the cached faces must go before
    // ft_ does.
    ~FaceData() {
        if (face) FT_Done_Face(face);
    }
};

// The extra is added after every character, the last one too: three advances of 10 with an extra
// of 2 measure 36. Empty text has width 0 but the full font height.
TextSize Font::Extent(std::string_view text, int extra) const {
    TextSize size;
    int64_t width = 0;
    for (unsigned char c : text) width += static_cast<int64_t>(advances_[c]) + extra;
    size.width =
        static_cast<int>(std::clamp<int64_t>(width, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    size.height = metrics_.height;
    return size;
}

void FontLibrary::ConfigRelease::operator()(FcConfig* config) const noexcept { FontconfigDestroyer()(config); }

void FontLibrary::FreeTypeRelease::operator()(FT_Library library) const noexcept { FT_Done_FreeType(library); }

// The order matters: the configuration is loaded without its fonts, the aliases are added, and
// only then is the font list built under the combined rules. Failure does not throw; it leaves ft_
// or config_ null, which the methods test before use.
FontLibrary::FontLibrary() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) ft_.reset(library);
    config_.reset(FcInitLoadConfig());
    if (!config_) return;
    // The suite's aliases come after the system's rules, so a face they name is
    // preferred over the system's generic fallbacks.
    std::string aliases = FindInstalledFile("fontconfig/quorvanta-fonts.conf");
    if (!aliases.empty())
        FcConfigParseAndLoad(config_.get(), reinterpret_cast<const FcChar8*>(aliases.c_str()), FcFalse);
    if (!FcConfigBuildFonts(config_.get())) config_.reset();
}

// Defaulted here because FaceData must be complete where the face cache is destroyed.
FontLibrary::~FontLibrary() = default;

// Returns the measures of one face, read on first use and then kept in faces_, which owns them;
// callers must not free the pointer. A failure is not cached, so the next call tries the file
// again.
const FontLibrary::FaceData* FontLibrary::Load(const ResolvedFace& resolved) {
    auto key = std::make_pair(resolved.file, resolved.index);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    if (!ft_) return nullptr;

    auto data = std::make_unique<FaceData>();
    if (FT_New_Face(ft_.get(), resolved.file.c_str(), resolved.index, &data->face) != 0) {
        data->face = nullptr;
        return nullptr;
    }
    FT_Face face = data->face;
    // Fonts without outlines report zero here; a positive value is needed because Realise divides
    // by it.
    data->unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;

    // Map 1252 bytes through Unicode; symbol fonts keep their own byte codes.
    bool symbol = false;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        symbol = FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
    }
    for (int c = 0; c < 256; ++c) {
        // Symbol fonts usually place their characters from 0xF000 up: byte 0x41 is tried as 0xF041
        // first, then as plain 0x41.
        FT_ULong code = symbol ? 0xF000u + static_cast<FT_ULong>(c) : Cp1252ToCodePoint(static_cast<unsigned char>(c));
        FT_UInt glyph = FT_Get_Char_Index(face, code);
        if (glyph == 0 && symbol) glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        data->glyphs[c] = glyph;
        // Unscaled loading gives the advance in font units. A byte without a glyph gets the
        // advance of glyph 0, the missing-character shape, and a failed call leaves 0.
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0) data->advances[c] = static_cast<int>(advance);
    }

    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // FreeType marks an absent OS/2 table with version 0xFFFF.
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent + os2->usWinDescent) > 0) {
        data->winAscent = os2->usWinAscent;
        data->winDescent = os2->usWinDescent;
    } else {
        data->winAscent = face->ascender;
        data->winDescent = -face->descender;
    }
    // Realise divides by this sum, so it must end up positive; 1000 units per em give 900 and 100.
    if (data->winAscent + data->winDescent <= 0) {
        data->winAscent = data->unitsPerEm * 9 / 10;
        data->winDescent = data->unitsPerEm / 10;
    }
    if (hhea) {
        int hheaHeight = hhea->Ascender - hhea->Descender;
        // The line gap counts only as far as the taller cell has not already used it up: a gap of
        // 200 with a cell of 2300 against 2200 leaves 100.
        data->externalGap = std::max(0, hhea->Line_Gap - ((data->winAscent + data->winDescent) - hheaHeight));
    }

    // Average width: the weighted lower-case average when the font has those
    // letters (the classic faces' value), else the table's, else a plain mean.
    bool haveLetters = data->glyphs[' '] != 0;
    double weighted = 0;
    for (int i = 0; i < 27 && haveLetters; ++i) {
        int c = i < 26 ? 'a' + i : ' ';
        // One missing letter rejects the weighted sum, as a partial sum would come out too narrow.
        if (data->glyphs[c] == 0) haveLetters = false;
        weighted += kAverageWeights[i] * data->advances[c];
    }
    // The weights add up to 1000, so a font whose letters and space are all 600 wide averages 600.
    if (haveLetters) {
        data->averageWidth = weighted / 1000.0;
    } else if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) {
        data->averageWidth = os2->xAvgCharWidth;
    } else {
        double sum = 0;
        int n = 0;
        for (int c = 0x20; c < 0x7F; ++c)
            if (data->glyphs[c] != 0) {
                sum += data->advances[c];
                ++n;
            }
        // With no printable ASCII glyph at all, half the em serves as the average.
        data->averageWidth = n ? sum / n : data->unitsPerEm / 2.0;
    }

    // A font also counts as fixed-pitch when the printable ASCII characters it has share one
    // advance, even if it does not declare itself so. Bytes without a glyph are skipped, since
    // their advance is that of glyph 0.
    bool sameAdvances = true;
    int firstAdvance = -1;
    for (int c = 0x20; c < 0x7F; ++c) {
        if (data->glyphs[c] == 0) continue;
        if (firstAdvance < 0)
            firstAdvance = data->advances[c];
        else if (data->advances[c] != firstAdvance)
            sameAdvances = false;
    }
    data->fixedPitch = FT_IS_FIXED_WIDTH(face) || (firstAdvance > 0 && sameAdvances);

    data->underlinePosition = face->underline_position != 0 ? face->underline_position : -data->unitsPerEm / 10;
    data->underlineThickness = face->underline_thickness > 0 ? face->underline_thickness : data->unitsPerEm / 20;
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        data->strikeoutPosition = os2->yStrikeoutPosition;
        data->strikeoutThickness = os2->yStrikeoutSize;
    } else {
        data->strikeoutPosition = data->unitsPerEm * 3 / 10;
        data->strikeoutThickness = data->underlineThickness;
    }

    // Taken before the move; the object itself stays where it is, so the pointer remains good.
    const FaceData* result = data.get();
    faces_.emplace(key, std::move(data));
    return result;
}

// Remembers refusals as well as matches, so a hopeless request is searched only once. The key
// holds just what Match depends on; size, underline and strikeout do not change the file. Face and
// weight must be normalised here as they are in Match: weight 0 becomes normal and 1200 becomes
// 1000. On failure the output is left alone.
bool FontLibrary::Resolve(const FontRequest& request, ResolvedFace& out) {
    if (!Ok()) return false;
    const auto key = std::make_tuple(Trim(request.face),
                                     request.weight <= 0 ? kFontWeightNormal : std::min(request.weight, 1000),
                                     request.italic, (request.pitch & 3) == kFixedPitch);
    auto known = resolved_.find(key);
    if (known == resolved_.end()) {
        std::pair<bool, ResolvedFace> answer;
        answer.first = Match(request, answer.second);
        known = resolved_.emplace(key, std::move(answer)).first;
    }
    if (known->second.first) out = known->second.second;
    return known->second.first;
}

bool FontLibrary::Match(const FontRequest& request, ResolvedFace& out) {
    std::string face = Trim(request.face);
    bool askFixed = (request.pitch & 3) == kFixedPitch;
    if (face.empty()) face = askFixed ? "Courier New" : "Arial";
    int weight = request.weight <= 0 ? kFontWeightNormal : std::min(request.weight, 1000);

    // Whether fixed pitch is wanted is read back after substitution, so a configuration rule can
    // ask for it for a family even when the caller did not. Both substitutions must come before
    // FcFontMatch, which expects a completed pattern.
    auto match = [&](const std::string& family, bool& wantMono) -> FcPatternHandle {
        FcPatternHandle pattern(FcPatternCreate());
        std::string utf8 = Cp1252ToUtf8(family);
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
        FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        if (askFixed) FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
        FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        int spacing = 0;
        wantMono = FcPatternGetInteger(pattern.get(), FC_SPACING, 0, &spacing) == FcResultMatch && spacing == FC_MONO;
        FcResult result = FcResultNoMatch;
        return FcPatternHandle(FcFontMatch(config_.get(), pattern.get(), &result));
    };

    auto describe = [&](FcPattern* found, ResolvedFace& r) -> bool {
        FcChar8* file = nullptr;
        // The strings found here belong to the pattern, so they are copied before its handle lets
        // go.
        if (FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
        r = ResolvedFace();
        r.file = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) r.index = index;
        FcChar8* text = nullptr;
        if (FcPatternGetString(found, FC_FAMILY, 0, &text) == FcResultMatch && text)
            r.family = reinterpret_cast<const char*>(text);
        if (FcPatternGetString(found, FC_STYLE, 0, &text) == FcResultMatch && text)
            r.style = reinterpret_cast<const char*>(text);
        int fcWeight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(found, FC_WEIGHT, 0, &fcWeight);
        FcPatternGetInteger(found, FC_SLANT, 0, &slant);
        // Bold and italic are imitated only when asked for and lacking in the face found; an
        // oblique face already counts as slanted.
        r.syntheticBold = weight >= kFontWeightSemiBold && fcWeight < FC_WEIGHT_DEMIBOLD;
        r.syntheticItalic = request.italic && slant == FC_SLANT_ROMAN;
        return true;
    };

    bool wantMono = false;
    const FcPatternHandle found = match(face, wantMono);
    if (!found || !describe(found.get(), out)) return false;
    if (!wantMono) return true;

    // A fixed-pitch face must not come out proportional: fall back to the fixed-pitch
    // faces the configuration prefers.
    const FaceData* data = Load(out);
    if (data && data->fixedPitch) return true;
    // The fallbacks are matched with the same weight and slant. Each goes into its own candidate,
    // so the first match survives in the output when none of them is fixed-pitch.
    for (const char* fallback : {"Liberation Mono", "monospace"}) {
        bool ignored = false;
        const FcPatternHandle again = match(fallback, ignored);
        ResolvedFace candidate;
        if (!again || !describe(again.get(), candidate)) continue;
        const FaceData* d = Load(candidate);
        if (d && d->fixedPitch) {
            out = candidate;
            return true;
        }
    }
    return true;  // no fixed-pitch font installed at all: keep what there is
}

// Settles the em in both directions first, then scales widths by one and heights by the other.
// Returns null when no file matches or the file cannot be opened.
std::shared_ptr<const Font> FontLibrary::Realise(const FontRequest& request, int dpiX, int dpiY) {
    ResolvedFace resolved;
    if (!Resolve(request, resolved)) return nullptr;
    const FaceData* data = Load(resolved);
    if (!data) return nullptr;
    if (dpiX <= 0) dpiX = 96;
    if (dpiY <= 0) dpiY = dpiX;

    // A request beyond any real font (a damaged information file can ask for anything)
    // is made at the largest em; the cell height asked for shrinks with it.
    const double upem = data->unitsPerEm;
    const int cellUnits = data->winAscent + data->winDescent;
    double emY;
    // A negative height is the em itself, a positive one the whole cell from ascent to descent,
    // and zero means 12 points. With 2000 units per em and a cell of 2500, a height of 100 gives
    // an em of 80; zero at 600 dpi gives 100.
    int cellHeight = request.height;
    if (request.height < 0)
        emY = -static_cast<double>(request.height);
    else if (request.height > 0)
        emY = static_cast<double>(request.height) * upem / cellUnits;
    else
        emY = 12.0 * dpiY / 72.0;
    if (emY != ClampEm(emY)) {
        emY = ClampEm(emY);
        if (request.height > 0) cellHeight = std::max(1, Round(emY * cellUnits / upem));
    }
    // The horizontal em follows the ratio of the resolutions unless a width is asked for, which is
    // taken as the average character width: width 50 with an average of 1000 in 2000 units gives
    // 100.
    double emX = emY * dpiX / dpiY;
    if (request.width > 0 && data->averageWidth > 0)
        emX = static_cast<double>(request.width) * upem / data->averageWidth;
    emX = ClampEm(emX);
    const double sx = emX / upem;
    const double sy = emY / upem;

    auto font = std::make_shared<Font>();
    font->request_ = request;
    font->face_ = resolved;
    font->emX_ = emX;
    font->emY_ = emY;
    font->glyphs_ = data->glyphs;
    for (int c = 0; c < 256; ++c) font->advances_[c] = Round(data->advances[c] * sx);

    TextMetrics& m = font->metrics_;
    m.ascent = Round(data->winAscent * sy);
    if (request.height > 0) {
        // The descent takes what the ascent leaves, so the cell is exactly the height asked for;
        // rounding the two separately could miss it by one.
        m.descent = cellHeight - m.ascent;
    } else {
        m.descent = Round(data->winDescent * sy);
    }
    m.height = AddClamped(m.ascent, m.descent);
    m.internalLeading = std::max(0, AddClamped(m.height, -Round(emY)));
    m.externalLeading = Round(data->externalGap * sy);
    m.aveCharWidth = Round(data->averageWidth * sx);
    m.maxCharWidth = 0;
    for (int c = 0x20; c < 256; ++c)
        if (data->glyphs[c] != 0) m.maxCharWidth = std::max(m.maxCharWidth, font->advances_[c]);
    // A fixed-pitch font reports the advance of its M, so a single wider glyph does not raise the
    // maximum that FittedFontSize relies on.
    if (data->fixedPitch && data->glyphs['M'] != 0) m.maxCharWidth = font->advances_['M'];
    m.weight = request.weight <= 0 ? kFontWeightNormal : request.weight;
    m.italic = request.italic;
    m.underline = request.underline;
    m.strikeout = request.strikeout;
    m.fixedPitch = data->fixedPitch;

    font->underlineThickness_ = std::max(1, Round(data->underlineThickness * sy));
    // The position is the centre of the stroke, so half the thickness comes off to give its top
    // below the baseline: position -200 at scale 0.05 with thickness 4 gives 10 - 2 = 8.
    font->underlineOffset_ = std::max(0, Round(-data->underlinePosition * sy - font->underlineThickness_ / 2.0));
    font->strikeoutThickness_ = std::max(1, Round(data->strikeoutThickness * sy));
    font->strikeoutOffset_ = std::max(1, Round(data->strikeoutPosition * sy));
    return font;
}

// Supplies measures alone, with no font file behind them, at 12 points and with one advance for
// all bytes. At 96 dpi the em is 16, the advance 10, the ascent 13 and the descent 5. dpiY must be
// positive, as the horizontal em is divided by it.
std::shared_ptr<const Font> FontLibrary::Fallback(int dpiX, int dpiY) {
    auto font = std::make_shared<Font>();
    double em = 12.0 * dpiY / 72.0;
    font->request_.height = -Round(em);
    font->request_.face = "Courier New";
    font->emX_ = em * dpiX / dpiY;
    font->emY_ = em;
    int advance = Round(font->emX_ * 0.6);
    font->advances_.fill(advance);
    TextMetrics& m = font->metrics_;
    m.ascent = Round(em * 0.833);
    m.descent = Round(em * 0.300);
    m.height = m.ascent + m.descent;
    m.internalLeading = m.height - Round(em);
    m.aveCharWidth = advance;
    m.maxCharWidth = advance;
    m.weight = kFontWeightNormal;
    m.fixedPitch = true;
    return font;
}

std::vector<std::string> FontLibrary::FixedPitchFamilies() const {
    if (!config_) return {};
    std::set<std::string> names;
    FcPatternHandle pattern(FcPatternCreate());
    FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    // Spacing has to be listed along with the family, or the check in the loop would find no value
    // and skip every font.
    FcObjectSetHandle objects(FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr));
    FcFontSetHandle set(FcFontList(config_.get(), pattern.get(), objects.get()));
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            int spacing = 0;
            if (FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) != FcResultMatch) continue;
            if (spacing != FC_MONO && spacing != FC_CHARCELL) continue;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
                names.insert(reinterpret_cast<const char*>(family));
        }
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> FixedPitchFaces() { return FontLibrary().FixedPitchFamilies(); }

// A null library is replaced by a new one. The default is set on both paths, so Current can return
// it without a test.
FontTable::FontTable(std::shared_ptr<FontLibrary> library, int dpiX, int dpiY)
    : library_(library ? std::move(library) : std::make_shared<FontLibrary>()), dpiX_(dpiX), dpiY_(dpiY) {
    FontRequest request;
    request.height = -Round(12.0 * dpiY / 72.0);
    request.pitch = kFixedPitch;
    request.face = "Courier New";
    default_ = library_->Realise(request, dpiX, dpiY);
    if (!default_) default_ = FontLibrary::Fallback(dpiX, dpiY);
}

// Ids only count upwards, so a deleted id is not handed to a later font. 0 reports failure here,
// while in Select it means the default font.
int FontTable::Create(const FontRequest& request) {
    auto font = library_->Realise(request, dpiX_, dpiY_);
    if (!font) return 0;
    int id = nextId_++;
    fonts_.emplace(id, std::move(font));
    return id;
}

// An unknown id changes nothing. The result is the selection before the call, for the caller to
// restore later.
int FontTable::Select(int id) {
    int previous = selected_;
    if (id != 0 && !Has(id)) return previous;
    selected_ = id;
    return previous;
}

// Deleting the selected font puts the default back in use.
void FontTable::Delete(int id) {
    if (fonts_.erase(id) && selected_ == id) selected_ = 0;
}

const Font& FontTable::Current() const {
    if (selected_ != 0) {
        auto it = fonts_.find(selected_);
        if (it != fonts_.end()) return *it->second;
    }
    return *default_;
}

FontRequest PointFontRequest(const PrintDevice& device, const std::string& face, int tenthsOfPoint, unsigned flags) {
    PageMeasures page = device.PageSize();
    FontRequest request;
    // The character height in device units, requested as a character height.
    request.height = -Round(static_cast<double>(tenthsOfPoint) * page.dpiY / 72.0 / 10.0);
    request.width = 0;
    request.weight = (flags & kPointFontSemiBold) ? kFontWeightSemiBold : 0;
    request.italic = (flags & kPointFontItalic) != 0;
    request.underline = (flags & kPointFontUnderline) != 0;
    request.strikeout = (flags & kPointFontStrikeout) != 0;
    request.charset = 1;  // the default character set
    request.pitch = 0;
    request.face = face;
    return request;
}

int CreatePointFont(PrintDevice& device, const std::string& face, int tenthsOfPoint, unsigned flags) {
    return device.CreateFont(PointFontRequest(device, face, tenthsOfPoint, flags));
}

// Tries sizes upwards from 1 point in tenths of a point and returns the last one that fitted. The
// result is 600 when all sizes fit, and 9 when the first is already too wide or cannot be created.
// A width of zero means the client width.
int FittedFontSize(PrintDevice& device, const std::string& face, int width, int characters, unsigned flags,
                   int clientWidth) {
    if (width == 0) width = clientWidth;
    int size = 10;
    for (; size <= 600; ++size) {
        int font = CreatePointFont(device, face, size, flags);
        if (font == 0) break;
        // The trial font is deselected before it is deleted, so the device is left with the
        // selection it had.
        int previous = device.SelectFont(font);
        TextMetrics m = device.GetTextMetrics();
        device.SelectFont(previous);
        device.DeleteFont(font);
        // For proportional fonts the average width decides, so a line of wide letters can still
        // run past the width.
        int charWidth = m.fixedPitch ? m.maxCharWidth : m.aveCharWidth;
        if (static_cast<int64_t>(width) < static_cast<int64_t>(characters) * charWidth) break;
    }
    return size - 1;
}

// The trial fonts are gone by now; the one created here is the caller's to delete.
int CreateFittedFont(PrintDevice& device, const std::string& face, int width, int characters, unsigned flags,
                     int clientWidth) {
    return CreatePointFont(device, face, FittedFontSize(device, face, width, characters, flags, clientWidth), flags);
}

}  // namespace qv
