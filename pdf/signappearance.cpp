/*
 * Produces the content stream of the visible signature and the data its resources need: the
 * picture's pixels, or a font's program, measures and dictionaries. SignatureAppearance chooses
 * between picture and texts, and TextBlock sizes and places the texts with the widths from
 * HelveticaWidth. The stream names its resources /Im1 and /F1, so whoever builds the form must
 * supply them under those names. For an embedded font LoadSignatureFace has to succeed first; the
 * two Embedded functions then only write out what it measured. Positions are in points from the
 * box's lower left corner.
 */
#include "pdf/signappearance.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "common/cp1252.h"
#include "common/files.h"
#include "pdf/pdfsyntax.h"
#include "render/bitmap.h"
#include "render/fonts.h"

namespace qv {

namespace {

// Advance widths of the standard Helvetica face for 1252 bytes 32..126.
const short kHelveticaAscii[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' '../
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0..?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @..O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P.._
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // `..o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};      // p..~

}  // namespace

// The sum is for size 1000: "Ab" is 667 + 556 = 1223, or 12.23 points at size 10. Control
// characters and byte 127 add nothing.
int HelveticaWidth(const std::string& cp1252) {
    int w = 0;
    for (unsigned char c : cp1252) {
        if (c >= 32 && c <= 126)
            w += kHelveticaAscii[c - 32];
        else if (c >= 128)
            w += 667;  // accented capitals are the widest of the rest; never too narrow
    }
    return w;
}

namespace {

// Lines stacked in a box at (x, y) of `width` x `height` points, one common size
// that fits every line's width and the box's height.
std::string TextBlock(double x, double y, double width, double height, const std::vector<std::string>& lines,
                      double maxSize) {
    // Empty lines are dropped before the height is shared out, so the remaining ones get larger
    // shares.
    std::vector<std::string> shown;
    for (const auto& l : lines)
        if (!l.empty()) shown.push_back(l);
    if (shown.empty() || width <= 0 || height <= 0) return {};
    double lineHeight = height / static_cast<double>(shown.size());
    // The divisor leaves some air between lines: two lines in a height of 24 have 12 points each
    // and start from a size of at most 10.43.
    double size = std::min(maxSize, lineHeight / 1.15);
    for (const auto& l : shown) {
        double textWidth = HelveticaWidth(l) / 1000.0;
        // The size only ever shrinks, so lines already checked still fit once a longer one has
        // reduced it. The test for a positive width also avoids dividing by zero for a line of
        // unmeasured characters.
        if (textWidth > 0 && textWidth * size > width) size = width / textWidth;
    }
    if (size <= 0) return {};
    std::string out = "BT /F1 " + PdfNumber(size) + " Tf\n";
    // The block is centred vertically; each baseline sits so that the line's ascent
    // and descent (Helvetica: 0.718 and 0.207) are centred in its share.
    double used = std::min(height, lineHeight * static_cast<double>(shown.size()));
    double top = y + height - (height - used) / 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        double cellTop = top - lineHeight * static_cast<double>(i);
        // 0.925 is ascent plus descent. With a share of 12 and size 10 the text takes 9.25,
        // leaving 1.375 above and below, and the baseline lies 1.375 + 7.18 = 8.555 under the top
        // of the share.
        double baseline = cellTop - (lineHeight - size * 0.925) / 2 - size * 0.718;
        // Tm sets an absolute position, so no line depends on where the one before it ended.
        out += "1 0 0 1 " + PdfNumber(x) + " " + PdfNumber(baseline) + " Tm " + PdfLiteral(shown[i]) + " Tj\n";
    }
    return out + "ET\n";
}

}  // namespace

std::string SignatureAppearance(double width, double height, const std::string& name,
                                const std::vector<std::string>& details, int pictureWidth, int pictureHeight) {
    if (width <= 0 || height <= 0) return {};
    if (pictureWidth > 0 && pictureHeight > 0) {
        // The smaller ratio keeps the whole picture inside the box. A 300 x 100 picture in a box
        // of 216 x 24 gets scale 0.24, is drawn 72 x 24 and starts at x = 72. An image fills the
        // unit square in PDF, so the matrix carries the drawn size itself.
        double scale = std::min(width / pictureWidth, height / pictureHeight);
        double w = pictureWidth * scale, h = pictureHeight * scale;
        return "q " + PdfNumber(w) + " 0 0 " + PdfNumber(h) + " " + PdfNumber((width - w) / 2) + " " +
               PdfNumber((height - h) / 2) + " cm /Im1 Do Q\n";
    }
    // Five per cent of the shorter side, at most 2 points: a box 24 high gets 1.2, and the cap
    // applies from a shorter side of 40.
    double margin = std::min(2.0, std::min(width, height) * 0.05);
    double innerW = width - 2 * margin, innerH = height - 2 * margin;
    std::string body;
    bool haveDetails = std::any_of(details.begin(), details.end(), [](const std::string& l) { return !l.empty(); });
    if (width >= 3 * height && !name.empty() && haveDetails) {
        // A wide box: the name large on the left, the details on the right.
        double nameW = innerW * 0.45;
        body += TextBlock(margin, margin, nameW, innerH, {name}, innerH * 0.7);
        // A second margin separates the columns. In a box of 216 x 24 the name takes 96.12 points
        // from x = 1.2, and the details take 116.28 from 98.52, ending at 214.8, one margin short
        // of the edge.
        body += TextBlock(margin + nameW + margin, margin, innerW - nameW - margin, innerH, details, innerH);
    } else {
        // An empty name needs no special case, as TextBlock drops it.
        std::vector<std::string> all{name};
        all.insert(all.end(), details.begin(), details.end());
        body += TextBlock(margin, margin, innerW, innerH, all, innerH);
    }
    // q and Q keep the black fill set by "0 g" from reaching beyond this text. With nothing to
    // show the stream stays empty.
    return body.empty() ? body : "q 0 g\n" + body + "Q\n";
}

std::string ShownSignatureDate(std::time_t t) {
    std::tm tm{};
    // Converted as UTC, so the machine's time zone does not change the text; tm counts years from
    // 1900 and months from 0.
    gmtime_r(&t, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "Date: %04d.%02d.%02d %02d:%02d:%02d UTC", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool LoadSignaturePicture(const std::string& path, SignaturePicture& out) {
    Bitmap bmp;
    // `out` is untouched on this return, so a failed load leaves the caller's picture as it was.
    if (!LoadBitmapFile(path, bmp) || bmp.width <= 0 || bmp.height <= 0) return false;
    out.width = bmp.width;
    out.height = bmp.height;
    out.rgb.resize(static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height) * 3);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            uint32_t p = bmp.At(x, y);  // 0xAARRGGBB
            // Rows follow one another without padding: in a picture 4 wide, pixel (1, 2) starts at
            // (2 * 4 + 1) * 3 = 27. The casts come before the multiplication so that it is done in
            // size_t. Alpha is dropped, not blended.
            size_t o = (static_cast<size_t>(y) * static_cast<size_t>(bmp.width) + static_cast<size_t>(x)) * 3;
            out.rgb[o] = static_cast<char>((p >> 16) & 0xFF);
            out.rgb[o + 1] = static_cast<char>((p >> 8) & 0xFF);
            out.rgb[o + 2] = static_cast<char>(p & 0xFF);
        }
    return true;
}

bool LoadSignatureFace(SignatureFace& out) {
    FontLibrary fonts;
    FontRequest request;
    request.face = "Arial";
    ResolvedFace resolved;
    // `out.file` may already be filled when a later step fails, so `out` is to be used only after
    // a true result.
    if (!fonts.Ok() || !fonts.Resolve(request, resolved) || !ReadWholeFile(resolved.file, out.file)) return false;
    // A TrueType program only (FontFile2): a collection or a CFF font is not one.
    if (out.file.size() < 12 ||
        !(out.file.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 || out.file.compare(0, 4, "true") == 0))
        return false;
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) return false;
    FT_Face face = nullptr;
    // FreeType reads from this buffer without copying it, so `out.file` must not change until the
    // face is released.
    bool ok = FT_New_Memory_Face(ft, reinterpret_cast<const FT_Byte*>(out.file.data()),
                                 static_cast<FT_Long>(out.file.size()), 0, &face) == 0;
    if (ok) ok = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0 && face->units_per_EM > 0;
    if (ok) {
        // Converts font units to thousandths of the em: with 2048 units an advance of 1139 becomes
        // 556.
        const double scale = 1000.0 / face->units_per_EM;
        const char* ps = FT_Get_Postscript_Name(face);
        out.postscriptName.clear();
        // Only letters, digits and hyphens are kept, so the name can follow a slash in the
        // dictionaries without escaping.
        for (const char* c = ps ? ps : "LiberationSans"; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-') out.postscriptName += *c;
        for (int c = 32; c <= 255; ++c) {
            const FT_UInt glyph = FT_Get_Char_Index(face, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
            FT_Fixed advance = 0;
            // The advance is asked for unscaled, in font units, since no size has been set on the
            // face. A character without a glyph leaves its width as it was, 0 in a new
            // SignatureFace.
            if (glyph != 0 && FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0)
                out.widths[static_cast<size_t>(c)] = static_cast<int>(std::lround(advance * scale));
        }
        out.bbox = std::to_string(std::lround(face->bbox.xMin * scale)) + " " +
                   std::to_string(std::lround(face->bbox.yMin * scale)) + " " +
                   std::to_string(std::lround(face->bbox.xMax * scale)) + " " +
                   std::to_string(std::lround(face->bbox.yMax * scale));
        out.ascent = static_cast<int>(std::lround(face->ascender * scale));
        out.descent = static_cast<int>(std::lround(face->descender * scale));
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // The capital height exists in the OS/2 table from version 2 on; with an older table or
        // none the ascent stands in.
        out.capHeight = os2 && os2->version >= 2 ? static_cast<int>(std::lround(os2->sCapHeight * scale)) : out.ascent;
    }
    // The face goes before the library that owns it; it is still null when opening failed.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(ft);
    return ok;
}

std::string HelveticaFontDictionary() {
    return "<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>";
}

std::string EmbeddedFontDictionary(const SignatureFace& face, int descriptorObject) {
    std::string widths = "[";
    for (int c = 32; c <= 255; ++c) widths += std::to_string(face.widths[static_cast<size_t>(c)]) + " ";
    // Overwrites the space after the last width, closing the array of 224 entries, one for each
    // code from FirstChar to LastChar.
    widths.back() = ']';
    return "<</Type/Font/Subtype/TrueType/BaseFont/" + face.postscriptName + "/FirstChar 32/LastChar 255/Widths" +
           widths + "/Encoding/WinAnsiEncoding/FontDescriptor " + std::to_string(descriptorObject) + " 0 R>>";
}

std::string EmbeddedFontDescriptor(const SignatureFace& face, int fontFileObject) {
    // FontName repeats the BaseFont of EmbeddedFontDictionary, so both must be built from the same
    // face. `bbox` holds only the four numbers; the brackets are added here.
    return "<</Type/FontDescriptor/FontName/" + face.postscriptName + "/Flags 32/FontBBox[" + face.bbox +
           "]/ItalicAngle 0/Ascent " + std::to_string(face.ascent) + "/Descent " + std::to_string(face.descent) +
           "/CapHeight " + std::to_string(face.capHeight) + "/StemV 80/FontFile2 " + std::to_string(fontFileObject) +
           " 0 R>>";
}

}  // namespace qv
