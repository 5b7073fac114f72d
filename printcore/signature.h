// Where the digital signature goes on a PDF page, as both print engines record it at a
// .ES dot command: a box in twips (1/1440 inch) that the signing pass puts the
// signature's appearance in. The engines differ in how they measure, not in what they
// record: the full-page engine counts from the page's corner (the printable area's
// offset is added) and rounds to the nearest twip; the condensed engine counts from
// the printable area and truncates.
#pragma once

#include <optional>

#include "printcore/units.h"

namespace qv {

inline constexpr int kSignatureWidthTwips = 4320;  // three inches, when .ES gives no width
inline constexpr int kSignatureHeightTwips = 480;  // a third of an inch, when .ES gives no height

struct SignatureLineBox {
    int x = 0, y = 0;  // twips from the top-left corner the engine counts from
    int width = kSignatureWidthTwips, height = kSignatureHeightTwips;
};

// What an engine knows at the .ES line.
struct SignatureLineRequest {
    int x = 0, y = 0;              // device units, origin at the printable area
    int marginX = 0, marginY = 0;  // device units added to count from the page's corner
    int dpiX = 0, dpiY = 0;
    std::optional<long long> width;        // device units, when the line gives a width
    std::optional<int> widthTenthsOfInch;  // or a width in tenths of an inch
    std::optional<long long> height;       // device units, when the line gives a height
    TwipsRounding rounding = TwipsRounding::Nearest;
};

// The signature box of a .ES line; sizes the line does not give take the defaults.
SignatureLineBox PlaceSignature(const SignatureLineRequest& request);

// Keeps a placed box in an engine's own record of the signature line (any record with
// x, y, width and height).
template <typename SignatureRecord>
void StoreSignatureBox(const SignatureLineBox& box, SignatureRecord& record) {
    record.x = box.x;
    record.y = box.y;
    record.width = box.width;
    record.height = box.height;
}

}  // namespace qv
