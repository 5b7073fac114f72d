// Fonts for the drawing devices: the faces named in reporters' files ("Courier New",
// "Arial", ...) resolved through fontconfig to installed fonts (metric-compatible ones
// where they exist, with the suite's own aliases in share/fontconfig/), and measured
// with FreeType the way the composers expect a printer to measure them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "render/printdevice.h"

typedef struct _FcConfig FcConfig;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace qv {

// The installed font a request resolved to.
struct ResolvedFace {
    std::string file;            // font file path
    int index = 0;               // face index inside the file
    std::string family;          // installed family ("Liberation Mono")
    std::string style;           // installed style ("Bold Italic")
    bool syntheticBold = false;  // bold asked for, the family has none: emboldened
    bool syntheticItalic = false;
};

// The largest em a font is realised at, in device units (over 7,800 points at 600
// dots per inch): larger requests are made at this size, so no measure of a font or of
// a line of its text leaves the int range. It is the largest size the rasteriser
// takes (its pixels per em are a 16-bit number): a font measured at it can be drawn.
inline constexpr int kMaxFontEm = 65535;

// A font realised at a device size: its glyphs and measures in device units.
class Font {
public:
    const FontRequest& Request() const { return request_; }
    const ResolvedFace& Face() const { return face_; }
    const TextMetrics& Metrics() const { return metrics_; }
    // Advance of a 1252 character, in device units.
    int Advance(unsigned char c) const { return advances_[c]; }
    // Glyph index of a 1252 character in the font file (0 when it has none).
    uint32_t Glyph(unsigned char c) const { return glyphs_[c]; }
    // The em square in device units, horizontally and vertically (the font matrix).
    double EmWidth() const { return emX_; }
    double EmHeight() const { return emY_; }
    // Underline: offset of its top below the baseline, and thickness. Strikeout:
    // offset of its top above the baseline, and thickness. Device units, at least 1.
    int UnderlineOffset() const { return underlineOffset_; }
    int UnderlineThickness() const { return underlineThickness_; }
    int StrikeoutOffset() const { return strikeoutOffset_; }
    int StrikeoutThickness() const { return strikeoutThickness_; }

    // Width and height of a text, with `extra` added after every character.
    TextSize Extent(std::string_view text, int extra) const;

private:
    friend class FontLibrary;
    FontRequest request_;
    ResolvedFace face_;
    TextMetrics metrics_;
    std::array<int, 256> advances_{};
    std::array<uint32_t, 256> glyphs_{};
    double emX_ = 0, emY_ = 0;
    int underlineOffset_ = 1, underlineThickness_ = 1;
    int strikeoutOffset_ = 1, strikeoutThickness_ = 1;
};

// Font resolution and measuring for one device (or several): owns a fontconfig
// configuration with the suite's aliases and a FreeType library. Not thread-safe.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when fontconfig or FreeType could not be set up (no font will realise).
    [[nodiscard]] bool Ok() const { return config_ != nullptr && ft_ != nullptr; }

    // Which installed font a request's face, weight, slant and pitch resolve to. A face
    // the configuration marks fixed-pitch (or a request for fixed pitch) never
    // resolves to a proportional font. False when no font is installed at all.
    [[nodiscard]] bool Resolve(const FontRequest& request, ResolvedFace& out);

    // Resolves and measures a request on a device of the given resolution. Height and
    // width follow the platform's logical-font rules (see FontRequest); height 0 gives
    // 12 points. Null when nothing can be loaded.
    std::shared_ptr<const Font> Realise(const FontRequest& request, int dpiX, int dpiY);

    // A stand-in when no font file can be loaded at all: no glyphs, the measures of a
    // 12-point fixed-pitch face, so layouts still come out.
    static std::shared_ptr<const Font> Fallback(int dpiX, int dpiY);

    // The families of the installed fixed-pitch fonts (fontconfig's monospaced and
    // character-cell spacings), sorted, each once. Empty when fontconfig could not
    // be set up.
    std::vector<std::string> FixedPitchFamilies() const;

private:
    struct FaceData;  // one loaded font file with its unscaled measures
    const FaceData* Load(const ResolvedFace& face);

    [[nodiscard]] bool Match(const FontRequest& request, ResolvedFace& out);

    // Release the configuration and the FreeType library (defined beside the libraries'
    // headers, which no header of this folder includes).
    struct ConfigRelease {
        void operator()(FcConfig* config) const noexcept;
    };
    struct FreeTypeRelease {
        void operator()(FT_Library library) const noexcept;
    };

    std::unique_ptr<FcConfig, ConfigRelease> config_;
    // Declared before the faces, so that it outlives them.
    std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeRelease> ft_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FaceData>> faces_;
    // What each request resolved to (face, weight, italic, fixed pitch asked for): a
    // job makes the same few fonts again on every page, and fontconfig's matching is
    // costly. The configuration never changes, so neither does the answer.
    std::map<std::tuple<std::string, int, bool, bool>, std::pair<bool, ResolvedFace>> resolved_;
};

// The installed fixed-pitch faces the font choosers offer: FixedPitchFamilies of a
// library of their own.
std::vector<std::string> FixedPitchFaces();

// The fonts a device has made, by id, with the selection. The default font (Courier
// New, 12 point) is in use while id 0 is selected.
class FontTable {
public:
    FontTable(std::shared_ptr<FontLibrary> library, int dpiX, int dpiY);

    FontLibrary& Library() { return *library_; }
    // A new id (from 1), or 0 when the request cannot be realised.
    int Create(const FontRequest& request);
    // Selects `id` (0 = the default) and returns the previous id; unknown ids change
    // nothing and return the current one.
    int Select(int id);
    // Forgets a font; deleting the selected font selects the default.
    void Delete(int id);
    [[nodiscard]] bool Has(int id) const { return fonts_.count(id) != 0; }
    int Selected() const { return selected_; }
    const Font& Current() const;

private:
    std::shared_ptr<FontLibrary> library_;
    int dpiX_, dpiY_;
    std::shared_ptr<const Font> default_;
    std::map<int, std::shared_ptr<const Font>> fonts_;
    int selected_ = 0;
    int nextId_ = 1;
};

// The flags of CreatePointFont and CreateFittedFont.
constexpr unsigned kPointFontSemiBold = 0x01;
constexpr unsigned kPointFontItalic = 0x02;
constexpr unsigned kPointFontUnderline = 0x04;
constexpr unsigned kPointFontStrikeout = 0x08;

// The request CreatePointFont makes: a character height of the given size in tenths
// of a point at the device's vertical resolution.
FontRequest PointFontRequest(const PrintDevice& device, const std::string& face, int tenthsOfPoint, unsigned flags);
// A font of `tenthsOfPoint` on the device (an id of device.CreateFont, 0 on failure).
int CreatePointFont(PrintDevice& device, const std::string& face, int tenthsOfPoint, unsigned flags);

// The size CreateFittedFont settles on: the largest size in tenths of a point (from
// 10 upwards, at most 600) at which `characters` characters fit into `width` device
// units; 9 when not even size 10 fits. `width` 0 means `clientWidth` (the window's).
int FittedFontSize(PrintDevice& device, const std::string& face, int width, int characters, unsigned flags,
                   int clientWidth = 0);
// The font of that size (a device font id, 0 on failure).
int CreateFittedFont(PrintDevice& device, const std::string& face, int width, int characters, unsigned flags,
                     int clientWidth = 0);

}  // namespace qv
