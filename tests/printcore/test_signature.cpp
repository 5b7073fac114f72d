// The signature box both print engines record at a .ES line, and the twips conversion
// under it.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "printcore/signature.h"
#include "printcore/units.h"

namespace {

using qv::SignatureLineBox;
using qv::SignatureLineRequest;
using qv::TwipsRounding;

TEST(Units, MulDivRoundsHalvesAwayFromZeroAndHoldsItsEdges) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {7, 600, 72, 58},          // 58.33
        {5, 3, 2, 8},              // 7.5 up
        {-5, 3, 2, -8},            // -7.5 away from zero
        {5, 3, -2, -8},            // a negative divisor
        {1, 1, 0, -1},             // no divisor
        {INT_MAX, 2, 1, INT_MAX},  // beyond the range: held
        {INT_MIN + 1, 2, 1, INT_MIN + 1},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Units, DeviceToTwipsRoundsOrTruncates) {
    struct Case {
        long long device;
        int dpi;
        int nearest, towardZero;
    } cases[] = {
        {600, 600, 1440, 1440}, {301, 600, 722, 722},  // 722.4
        {7, 600, 17, 16},                              // 16.8
        {1, 2880, 1, 0},                               // half a twip
        {-1, 2880, -1, 0},      {1, 0, -1, 1440},      // no resolution
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::DeviceToTwips(c.device, c.dpi, TwipsRounding::Nearest), c.nearest) << c.device << " @" << c.dpi;
        EXPECT_EQ(qv::DeviceToTwips(c.device, c.dpi, TwipsRounding::TowardZero), c.towardZero)
            << c.device << " @" << c.dpi;
    }
}

TEST(Signature, PlacementOfBothEnginesAtA600DpiPage) {
    // The full-page engine counts from the page's corner and rounds; the condensed one
    // counts from the printable area and truncates; a width is given in device units or
    // in tenths of an inch.
    struct Case {
        const char* what;
        SignatureLineRequest request;
        SignatureLineBox expected;
    };
    auto request = [](int x, int y, int marginX, int marginY, std::optional<long long> width, std::optional<int> tenths,
                      std::optional<long long> height, TwipsRounding rounding) {
        SignatureLineRequest r;
        r.x = x;
        r.y = y;
        r.marginX = marginX;
        r.marginY = marginY;
        r.dpiX = 600;
        r.dpiY = 600;
        r.width = width;
        r.widthTenthsOfInch = tenths;
        r.height = height;
        r.rounding = rounding;
        return r;
    };
    const Case cases[] = {
        {"full page, sizes given",
         request(1200, 301, 75, 50, 500, std::nullopt, 7, TwipsRounding::Nearest),
         {3060, 842, 1200, 17}},
        {"full page, default size",
         request(1200, 301, 75, 50, std::nullopt, std::nullopt, std::nullopt, TwipsRounding::Nearest),
         {3060, 842, 4320, 480}},
        {"condensed, sizes given",
         request(1200, 301, 0, 0, std::nullopt, 15, 7, TwipsRounding::TowardZero),
         {2880, 722, 2160, 16}},
        {"condensed, default size",
         request(1200, 301, 0, 0, std::nullopt, std::nullopt, std::nullopt, TwipsRounding::TowardZero),
         {2880, 722, 4320, 480}},
        {"top-left corner",
         request(0, 0, 0, 0, std::nullopt, std::nullopt, std::nullopt, TwipsRounding::Nearest),
         {0, 0, 4320, 480}},
    };
    for (const Case& c : cases) {
        const SignatureLineBox box = qv::PlaceSignature(c.request);
        EXPECT_EQ(box.x, c.expected.x) << c.what;
        EXPECT_EQ(box.y, c.expected.y) << c.what;
        EXPECT_EQ(box.width, c.expected.width) << c.what;
        EXPECT_EQ(box.height, c.expected.height) << c.what;
    }
}

TEST(Signature, DeviceWidthWinsOverTenthsOfAnInch) {
    SignatureLineRequest r;
    r.dpiX = r.dpiY = 300;
    r.width = 300;             // one inch
    r.widthTenthsOfInch = 20;  // two inches, not used
    EXPECT_EQ(qv::PlaceSignature(r).width, 1440);
}

}  // namespace
