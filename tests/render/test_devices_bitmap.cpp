// The .bmp reader: every depth and compression the suite's pictures come in, built
// here byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bytes.h"
#include "render/bitmap.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// A file with a 40-byte information header, the palette (0x00RRGGBB) and the bits.
std::string Dib(int width, int height, int bpp, uint32_t compression, const std::vector<uint32_t>& palette,
                const std::string& bits) {
    std::string out(54 + palette.size() * 4, '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    p[0] = 'B';
    p[1] = 'M';
    qv::PutI32(p + 2, static_cast<int64_t>(out.size() + bits.size()));
    qv::PutI32(p + 10, static_cast<int64_t>(out.size()));
    qv::PutI32(p + 14, 40);
    qv::PutI32(p + 18, width);
    qv::PutI32(p + 22, height);
    qv::PutI16(p + 26, 1);
    qv::PutI16(p + 28, bpp);
    qv::PutI32(p + 30, compression);
    qv::PutI32(p + 34, static_cast<int64_t>(bits.size()));
    qv::PutI32(p + 46, static_cast<int64_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        p[54 + i * 4] = palette[i] & 0xFF;
        p[55 + i * 4] = (palette[i] >> 8) & 0xFF;
        p[56 + i * 4] = (palette[i] >> 16) & 0xFF;
    }
    return out + bits;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

qv::Bitmap Decode(const std::string& file) {
    qv::Bitmap bm;
    std::string error;
    EXPECT_TRUE(qv::DecodeBitmap(file, bm, &error)) << error;
    return bm;
}

TEST(Bitmap, OneBitRowsAreBottomUpWithTheHighBitLeftmost) {
    // 3 x 2: bottom row (first in the file) 1,0,1; top row 0,1,1. Rows padded to 4 bytes.
    std::string bits = Bytes({0xA0, 0, 0, 0, 0x60, 0, 0, 0});
    qv::Bitmap bm = Decode(Dib(3, 2, 1, 0, {0x000000, 0xFFFFFF}, bits));
    ASSERT_EQ(bm.width, 3);
    ASSERT_EQ(bm.height, 2);
    EXPECT_EQ(bm.At(0, 0), kBlack);
    EXPECT_EQ(bm.At(1, 0), kWhite);
    EXPECT_EQ(bm.At(2, 0), kWhite);
    EXPECT_EQ(bm.At(0, 1), kWhite);
    EXPECT_EQ(bm.At(1, 1), kBlack);
    EXPECT_EQ(bm.At(2, 1), kWhite);
}

TEST(Bitmap, FourAndEightBitPalettes) {
    std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // 3 x 1 at 4 bits: indexes 1,2,3 -> 0x12 0x30.
    qv::Bitmap four = Decode(Dib(3, 1, 4, 0, palette, Bytes({0x12, 0x30, 0, 0})));
    EXPECT_EQ(four.At(0, 0), kRed);
    EXPECT_EQ(four.At(1, 0), kGreen);
    EXPECT_EQ(four.At(2, 0), kBlue);
    // 5 x 1 at 8 bits, an index past the table reads black.
    qv::Bitmap eight = Decode(Dib(5, 1, 8, 0, palette, Bytes({3, 2, 1, 0, 200, 0, 0, 0})));
    EXPECT_EQ(eight.At(0, 0), kBlue);
    EXPECT_EQ(eight.At(1, 0), kGreen);
    EXPECT_EQ(eight.At(2, 0), kRed);
    EXPECT_EQ(eight.At(3, 0), kBlack);
    EXPECT_EQ(eight.At(4, 0), kBlack);
}

TEST(Bitmap, TrueColourPixelsAreBlueGreenRed) {
    // 2 x 1 at 24 bits (6 bytes, padded to 8), and at 32 bits (the fourth byte unused).
    qv::Bitmap b24 = Decode(Dib(2, 1, 24, 0, {}, Bytes({0x30, 0x20, 0x10, 0xFF, 0x00, 0x00, 0, 0})));
    EXPECT_EQ(b24.At(0, 0), 0xFF102030u);
    EXPECT_EQ(b24.At(1, 0), kBlue);
    qv::Bitmap b32 = Decode(Dib(2, 1, 32, 0, {}, Bytes({0x30, 0x20, 0x10, 0x00, 0x00, 0x00, 0xFF, 0x7F})));
    EXPECT_EQ(b32.At(0, 0), 0xFF102030u);
    EXPECT_EQ(b32.At(1, 0), kRed);
}

TEST(Bitmap, SixteenBitFiveFiveFiveAndBitFields) {
    // 0x7C00 is full red in 5-5-5.
    qv::Bitmap rgb555 = Decode(Dib(2, 1, 16, 0, {}, Bytes({0x00, 0x7C, 0x1F, 0x00})));
    EXPECT_EQ(rgb555.At(0, 0), kRed);
    EXPECT_EQ(rgb555.At(1, 0), kBlue);
    // 5-6-5 masks after the header; 0x07E0 is full green.
    std::string masks;
    masks.resize(12);
    auto* m = reinterpret_cast<uint8_t*>(masks.data());
    qv::PutI32(m, 0xF800);
    qv::PutI32(m + 4, 0x07E0);
    qv::PutI32(m + 8, 0x001F);
    std::string file = Dib(2, 1, 16, 3, {}, masks + Bytes({0xE0, 0x07, 0x00, 0xF8}));
    qv::PutI32(reinterpret_cast<uint8_t*>(file.data()) + 10, 54 + 12);
    qv::Bitmap rgb565 = Decode(file);
    EXPECT_EQ(rgb565.At(0, 0), kGreen);
    EXPECT_EQ(rgb565.At(1, 0), kRed);
}

TEST(Bitmap, Rle8RunsLiteralsDeltasAndLineEnds) {
    std::vector<uint32_t> palette = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
    // 4 x 3, bottom row first.
    std::string bits = Bytes({
        3, 1, 0, 0,        // row 0: red red red, end of line
        0, 3, 2, 3, 1, 0,  // row 1: literal green blue red (odd count: one pad byte)
        0, 0,              // end of line
        0, 2, 2, 0,        // row 2: move right by 2
        2, 3,              // blue blue at x 2 and 3
        0, 1,              // end of picture
    });
    qv::Bitmap bm = Decode(Dib(4, 3, 8, 1, palette, bits));
    // Row 0 is the bottom line (y 2).
    EXPECT_EQ(bm.At(0, 2), kRed);
    EXPECT_EQ(bm.At(2, 2), kRed);
    EXPECT_EQ(bm.At(3, 2), kWhite);  // not drawn: colour 0
    EXPECT_EQ(bm.At(0, 1), kGreen);
    EXPECT_EQ(bm.At(1, 1), kBlue);
    EXPECT_EQ(bm.At(2, 1), kRed);
    EXPECT_EQ(bm.At(0, 0), kWhite);
    EXPECT_EQ(bm.At(2, 0), kBlue);
    EXPECT_EQ(bm.At(3, 0), kBlue);
}

TEST(Bitmap, Rle4AlternatesNibbles) {
    std::vector<uint32_t> palette = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
    // 5 x 2: row 0: a run of 5 alternating 1,2; row 1: literal 3,1,2 (3 nibbles = 2 bytes, even).
    std::string bits = Bytes({5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1});
    qv::Bitmap bm = Decode(Dib(5, 2, 4, 2, palette, bits));
    EXPECT_EQ(bm.At(0, 1), kRed);
    EXPECT_EQ(bm.At(1, 1), kGreen);
    EXPECT_EQ(bm.At(4, 1), kRed);
    EXPECT_EQ(bm.At(0, 0), kBlue);
    EXPECT_EQ(bm.At(1, 0), kRed);
    EXPECT_EQ(bm.At(2, 0), kGreen);
    EXPECT_EQ(bm.At(3, 0), kWhite);
}

TEST(Bitmap, TopDownPicturesAndTheOldCoreHeader) {
    // Negative height: the first row in the file is the top.
    qv::Bitmap topDown = Decode(Dib(1, -2, 24, 0, {}, Bytes({0, 0, 0xFF, 0, 0xFF, 0, 0, 0})));
    EXPECT_EQ(topDown.At(0, 0), kRed);
    EXPECT_EQ(topDown.At(0, 1), kBlue);

    // 12-byte header, 3-byte palette entries: 2 x 1 at 1 bit.
    std::string core = Bytes({'B',  'M', 0,    0,    0, 0, 0, 0, 0, 0, 32, 0, 0, 0,  // file header
                              12,   0,   0,    0,    2, 0, 1, 0, 1, 0, 1,  0,        // core header
                              0,    0,   0xFF, 0xFF, 0, 0,                           // red, blue
                              0x40, 0,   0,    0});
    qv::Bitmap old = Decode(core);
    EXPECT_EQ(old.At(0, 0), kRed);
    EXPECT_EQ(old.At(1, 0), kBlue);
}

struct Depth {
    int bpp;
    std::vector<uint32_t> palette;
};

class EncodedDepth : public ::testing::TestWithParam<Depth> {};

TEST_P(EncodedDepth, ARowPaddedPictureSurvivesEncodeAndDecode) {
    const Depth& d = GetParam();
    const std::vector<uint32_t> colours =
        d.palette.empty() ? std::vector<uint32_t>{kBlack, kWhite, kRed, kGreen, kBlue, 0xFF123456} : d.palette;
    qv::Bitmap bm;
    bm.width = 13;  // odd widths exercise the row padding
    bm.height = 7;
    for (int y = 0; y < bm.height; ++y)
        for (int x = 0; x < bm.width; ++x) bm.pixels.push_back(colours[(x * 3 + y * 5) % colours.size()] | kBlack);
    qv::Bitmap back = Decode(qv::EncodeBitmap(bm, d.bpp, d.palette));
    ASSERT_EQ(back.width, bm.width);
    ASSERT_EQ(back.height, bm.height);
    EXPECT_EQ(back.pixels, bm.pixels);
}

INSTANTIATE_TEST_SUITE_P(Depths, EncodedDepth,
                         ::testing::Values(Depth{1, {0x000000, 0xFFFFFF}},
                                           Depth{4, {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF}},
                                           Depth{8, {0x000000, 0x808080, 0xFF0000, 0x00FF00, 0x0000FF, 0xABCDEF}},
                                           Depth{24, {}}, Depth{32, {}}));

TEST(Bitmap, DamagedFilesAreRefusedWithoutReadingPastTheEnd) {
    std::string good = Dib(4, 4, 24, 0, {}, std::string(48, '\x7F'));
    qv::Bitmap bm;
    std::string error;
    EXPECT_TRUE(qv::DecodeBitmap(good, bm, &error)) << error;

    std::vector<std::string> bad;
    bad.push_back("BM");                                                               // no header
    bad.push_back("XX" + good.substr(2));                                              // not a bitmap
    bad.push_back(good.substr(0, good.size() - 1));                                    // bits cut short
    bad.push_back(Dib(100000, 100000, 24, 0, {}, ""));                                 // absurd size
    bad.push_back(Dib(4, 4, 7, 0, {}, std::string(64, 0)));                            // no such depth
    bad.push_back(Dib(4, 4, 8, 0, std::vector<uint32_t>(256, 0), "").substr(0, 100));  // palette cut
    bad.push_back(Dib(4, 2, 8, 1, {0}, Bytes({0, 5, 1, 2})));                          // literal run past the end
    bad.push_back(Dib(4, 2, 8, 1, {0}, Bytes({0, 2, 1})));                             // delta cut short
    bad.push_back(Dib(4, -2, 8, 1, {0}, Bytes({0, 1})));                               // compressed top-down
    for (size_t i = 0; i < bad.size(); ++i) {
        error.clear();
        EXPECT_FALSE(qv::DecodeBitmap(bad[i], bm, &error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
    }
}

}  // namespace
