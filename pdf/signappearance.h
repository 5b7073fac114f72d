// The visible signature: the picture (esign.bmp) scaled into the signature's box, or
// the signer's name and the detail lines in Helvetica; for a filing copy the texts in
// the installed sans-serif face of Helvetica's measures, embedded whole. These are
// the appearance's content and resources; the update (signupdate.h) numbers them as
// objects and encrypts them as the file is.
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <vector>

namespace qv {

// Width of a 1252 text in the standard Helvetica face, in thousandths of the size.
int HelveticaWidth(const std::string& cp1252);

// The visible signature: a form content stream for a box of `width` x `height`
// points. With `pictureWidth` > 0 the picture /Im1 scaled into the box keeping its
// shape; otherwise the name and the detail lines (1252) in Helvetica (resource /F1):
// in a wide box the name large on the left and the details on the right, else all
// stacked. Empty lines take no room.
std::string SignatureAppearance(double width, double height, const std::string& name,
                                const std::vector<std::string>& details, int pictureWidth, int pictureHeight);

// The last detail line: "Date: YYYY.MM.DD HH:MM:SS UTC".
std::string ShownSignatureDate(std::time_t t);

// The signature picture as 8-bit RGB rows from the top.
struct SignaturePicture {
    int width = 0;
    int height = 0;
    std::string rgb;
};

// False when the file is no picture the suite reads (it is then left out).
[[nodiscard]] bool LoadSignaturePicture(const std::string& path, SignaturePicture& out);

// The face a filing copy's signature texts are drawn in, as its font program and the
// measures its font dictionary gives (thousandths of the em).
struct SignatureFace {
    std::string file;
    std::string postscriptName;
    std::array<int, 256> widths{};
    std::string bbox;
    int ascent = 0, descent = 0, capHeight = 0;
};

// The sans-serif face that takes the place of Arial, when it is installed as a
// TrueType program (a collection or a CFF font is not one). False when there is none.
[[nodiscard]] bool LoadSignatureFace(SignatureFace& out);

// The font dictionary of the standard Helvetica face, in code page 1252.
std::string HelveticaFontDictionary();

// A simple TrueType font of `face` with its widths for the 1252 characters, and its
// font descriptor: they name the descriptor object and the font file object.
std::string EmbeddedFontDictionary(const SignatureFace& face, int descriptorObject);
std::string EmbeddedFontDescriptor(const SignatureFace& face, int fontFileObject);

}  // namespace qv
