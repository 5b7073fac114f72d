/*
 * Turns the bytes of a .bmp file into a top-down opaque picture, and a picture back into bytes.
 * Decoding runs in a fixed order, since each step sets the position from which the next one reads:
 * headers, colour masks, colour table, then the bits as run-length codes or fixed-size rows. Both
 * kinds of bits write through one bounds-checked helper that also turns file rows into picture
 * rows. The picture is built in a local and moved out at the end, so a failed decode leaves the
 * caller's picture as it was.
 */
#include "render/bitmap.h"

#include <algorithm>
#include <climits>

#include "common/bytes.h"
#include "common/files.h"

namespace qv {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
// Large enough for any scanned signature or logo, small enough that a damaged header
// cannot ask for gigabytes.
constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// One colour channel given by a bit mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // A zero mask has to leave before the loop, which looks for the lowest set bit and would find
    // none. For 0x03E0 the shift becomes 5 and max 31.
    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1u)) ++shift;
        max = m >> shift;
    }
    // Adding half of max before the division rounds to the nearest value: with max 31, 16 gives
    // (16 * 255 + 15) / 31 = 132. The product is 64-bit because a mask may span all 32 bits.
    uint32_t Get(uint32_t v) const {
        if (!mask || !max) return 0;
        return static_cast<uint32_t>((static_cast<uint64_t>((v & mask) >> shift) * 255 + max / 2) / max);
    }
};

// A cursor over the run-length codes. Byte and Skip check nothing, so Has must first be asked for
// as many bytes as will be taken; it subtracts instead of adding, so a large count cannot wrap
// round.
class Reader {
public:
    Reader(std::string_view bytes, size_t pos) : b_(bytes), pos_(pos) {}
    bool Has(size_t n) const { return pos_ <= b_.size() && b_.size() - pos_ >= n; }
    uint8_t Byte() { return static_cast<uint8_t>(b_[pos_++]); }
    size_t pos() const { return pos_; }
    void Skip(size_t n) { pos_ += n; }

private:
    std::string_view b_;
    size_t pos_;
};

}  // namespace

bool DecodeBitmap(std::string_view bytes, Bitmap& out, std::string* error) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < 14 + 12 || p[0] != 'B' || p[1] != 'M') return Fail(error, "not a bitmap file");
    uint32_t offBits = GetU32(p + 10);
    uint32_t headerSize = GetU32(p + 14);
    if (headerSize < 12 || headerSize > bytes.size() - 14) return Fail(error, "bad information header");

    int64_t width = 0, height = 0;
    int bpp = 0;
    uint32_t compression = kRgb, colourCount = 0;
    // Sizes from 13 to 39 are refused: the short layout is exactly 12 bytes, and the long one is
    // read up to byte 35 and beyond.
    bool core = headerSize < 40;
    const uint8_t* h = p + 14;
    if (core) {
        if (headerSize != 12) return Fail(error, "bad information header");
        width = GetU16(h + 4);
        height = GetI16(h + 6);
        bpp = GetU16(h + 10);
    } else {
        width = GetI32(h + 4);
        height = GetI32(h + 8);
        bpp = GetU16(h + 14);
        compression = GetU32(h + 16);
        colourCount = GetU32(h + 32);
    }
    // Held in 64 bits, the lowest 32-bit height can be negated, and the product of two such sizes
    // cannot overflow.
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width * height > kMaxPixels) return Fail(error, "bad picture size");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Fail(error, "unsupported bits per pixel");
    if (compression == kRle8 && bpp != 8) return Fail(error, "RLE8 needs 8 bits per pixel");
    if (compression == kRle4 && bpp != 4) return Fail(error, "RLE4 needs 4 bits per pixel");
    if ((compression == kRle8 || compression == kRle4) && topDown) return Fail(error, "compressed top-down picture");
    if ((compression == kBitFields || compression == kAlphaBitFields) && bpp != 16 && bpp != 32)
        return Fail(error, "bit fields need 16 or 32 bits per pixel");
    if (compression != kRgb && compression != kRle8 && compression != kRle4 && compression != kBitFields &&
        compression != kAlphaBitFields)
        return Fail(error, "unsupported compression");

    // Moves on past the masks and the colour table, and so ends where the bits start when the file
    // header gives no offset.
    size_t tablePos = 14 + headerSize;
    // Colour masks: in the header from version 2 on, else right after a 40-byte header.
    Channel red, green, blue;
    if (compression == kBitFields || compression == kAlphaBitFields) {
        const uint8_t* masks = nullptr;
        if (headerSize >= 52) {
            masks = h + 40;
        } else {
            size_t n = compression == kAlphaBitFields ? 16 : 12;
            if (bytes.size() < tablePos + n) return Fail(error, "missing colour masks");
            masks = p + tablePos;
            tablePos += n;
        }
        red = Channel(GetU32(masks));
        green = Channel(GetU32(masks + 4));
        blue = Channel(GetU32(masks + 8));
    } else if (bpp == 16) {
        red = Channel(0x7C00);
        green = Channel(0x03E0);
        blue = Channel(0x001F);
    }

    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        // A count of zero stands for a full table, and a larger count is cut to what the depth can
        // index: at 4 bits both 0 and 300 give 16.
        size_t entries = colourCount ? colourCount : (1u << bpp);
        entries = std::min<size_t>(entries, 1u << bpp);
        size_t entrySize = core ? 3 : 4;
        if (bytes.size() < tablePos || (bytes.size() - tablePos) / entrySize < entries)
            return Fail(error, "colour table cut short");
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* e = p + tablePos + i * entrySize;
            palette.push_back(kOpaque | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0]);
        }
        tablePos += entries * entrySize;
    }
    if (offBits == 0) offBits = static_cast<uint32_t>(tablePos);
    if (offBits > bytes.size()) return Fail(error, "bits missing");

    auto colour = [&](uint32_t index) -> uint32_t {
        return index < palette.size() ? palette[index] : kOpaque;  // outside the table: black
    };

    Bitmap bm;
    bm.width = static_cast<int>(width);
    bm.height = static_cast<int>(height);
    // Run-length codes may skip pixels, and those keep this fill, the first colour of the table.
    bm.pixels.assign(static_cast<size_t>(width * height), palette.empty() ? kOpaque : palette[0]);
    // Rows count from the first one stored, so in a bottom-up picture of height 10 row 0 lands on
    // y = 9. Dropping positions outside the picture is what keeps runs and moves past an edge from
    // writing beyond the pixels.
    auto put = [&](int64_t x, int64_t fileRow, uint32_t value) {
        if (x < 0 || x >= width || fileRow < 0 || fileRow >= height) return;
        int64_t y = topDown ? fileRow : height - 1 - fileRow;
        bm.pixels[static_cast<size_t>(y * width + x)] = value;
    };

    if (compression == kRle8 || compression == kRle4) {
        Reader r(bytes, offBits);
        int64_t x = 0, row = 0;
        bool four = compression == kRle4;
        // Each pass takes at least two bytes or fails, so damaged input cannot hold the loop.
        // Passing the last row also ends it, so the end-of-picture code may be absent.
        while (row < height) {
            if (!r.Has(2)) return Fail(error, "compressed bits cut short");
            uint8_t count = r.Byte();
            uint8_t value = r.Byte();
            if (count > 0) {
                // At 4 bits the two halves of the value alternate, high half first: count 5 with
                // 0x12 paints 1, 2, 1, 2, 1.
                for (int i = 0; i < count; ++i, ++x)
                    put(x, row, colour(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value));
                continue;
            }
            if (value == 0) {  // end of line
                x = 0;
                ++row;
            } else if (value == 1) {  // end of picture
                break;
            } else if (value == 2) {  // move right and up
                if (!r.Has(2)) return Fail(error, "compressed bits cut short");
                x += r.Byte();
                row += r.Byte();
            } else {  // a run of literal pixels, padded to a 16-bit boundary
                int n = value;
                // Two 4-bit pixels share a byte and an odd one takes its own: 5 pixels use 3
                // bytes, followed by one byte of padding.
                size_t used = four ? (static_cast<size_t>(n) + 1) / 2 : static_cast<size_t>(n);
                if (!r.Has(used)) return Fail(error, "compressed bits cut short");
                uint8_t current = 0;
                for (int i = 0; i < n; ++i, ++x) {
                    if (four) {
                        if ((i & 1) == 0) current = r.Byte();
                        put(x, row, colour((i & 1) ? (current & 0x0F) : (current >> 4)));
                    } else {
                        put(x, row, colour(r.Byte()));
                    }
                }
                // Without this step the next pair of code bytes would be read one byte early.
                if (used & 1) {
                    if (!r.Has(1)) return Fail(error, "compressed bits cut short");
                    r.Skip(1);
                }
            }
        }
        out = std::move(bm);
        return true;
    }

    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, and (72 + 31) / 32 *
    // 4 gives 12 bytes.
    const size_t stride = static_cast<size_t>(((width * bpp + 31) / 32) * 4);
    // This one check covers the row reads in the loops below; dividing avoids a product that could
    // overflow.
    if ((bytes.size() - offBits) / stride < static_cast<size_t>(height)) return Fail(error, "bits cut short");
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* line = p + offBits + static_cast<size_t>(row) * stride;
        for (int64_t x = 0; x < width; ++x) {
            uint32_t v = 0;
            switch (bpp) {
                case 1: v = colour((line[x >> 3] >> (7 - (x & 7))) & 1); break;
                case 4: v = colour((x & 1) ? (line[x >> 1] & 0x0F) : (line[x >> 1] >> 4)); break;
                case 8: v = colour(line[x]); break;
                case 16: {
                    uint32_t w = GetU16(line + x * 2);
                    v = kOpaque | (red.Get(w) << 16) | (green.Get(w) << 8) | blue.Get(w);
                    break;
                }
                case 24: {
                    const uint8_t* px = line + x * 3;
                    v = kOpaque | (uint32_t(px[2]) << 16) | (uint32_t(px[1]) << 8) | px[0];
                    break;
                }
                case 32: {
                    uint32_t w = GetU32(line + x * 4);
                    // Without masks the word is plain 0x00RRGGBB, and its top byte is replaced by
                    // full opacity.
                    if (red.mask)
                        v = kOpaque | (red.Get(w) << 16) | (green.Get(w) << 8) | blue.Get(w);
                    else
                        v = kOpaque | (w & 0x00FFFFFFu);
                    break;
                }
            }
            put(x, row, v);
        }
    }
    out = std::move(bm);
    return true;
}

bool LoadBitmapFile(const std::string& path, Bitmap& out, std::string* error) {
    std::string bytes;
    if (!ReadWholeFile(ResolveFileName(path), bytes, 512u * 1024 * 1024)) return Fail(error, "cannot read the file");
    return DecodeBitmap(bytes, out, error);
}

// Writes the header fields at fixed offsets into a zeroed string, so those not written,
// compression among them, stay zero. The zero fill also matters to the row padding and to the
// 1-bit and 4-bit cases, which OR pixels into shared bytes.
std::string EncodeBitmap(const Bitmap& bm, int bpp, const std::vector<uint32_t>& palette) {
    const size_t stride = static_cast<size_t>(((static_cast<int64_t>(bm.width) * bpp + 31) / 32) * 4);
    const size_t tableBytes = bpp <= 8 ? palette.size() * 4 : 0;
    const size_t offBits = 14 + 40 + tableBytes;
    const size_t total = offBits + stride * static_cast<size_t>(bm.height);
    std::string out(total, '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    p[0] = 'B';
    p[1] = 'M';
    PutI32(p + 2, static_cast<int64_t>(total));
    PutI32(p + 10, static_cast<int64_t>(offBits));
    PutI32(p + 14, 40);
    PutI32(p + 18, bm.width);
    PutI32(p + 22, bm.height);
    PutI16(p + 26, 1);
    PutI16(p + 28, bpp);
    PutI32(p + 34, static_cast<int64_t>(stride * static_cast<size_t>(bm.height)));
    PutI32(p + 38, 2835);
    PutI32(p + 42, 2835);
    PutI32(p + 46, bpp <= 8 ? static_cast<int64_t>(palette.size()) : 0);
    for (size_t i = 0; i < palette.size() && bpp <= 8; ++i) {
        uint8_t* e = p + 54 + i * 4;
        e[0] = palette[i] & 0xFF;
        e[1] = (palette[i] >> 8) & 0xFF;
        e[2] = (palette[i] >> 16) & 0xFF;
    }
    // Compares without alpha and takes the first match, so duplicates in the palette resolve to
    // the lower index; a colour not in it becomes index 0.
    auto indexOf = [&](uint32_t c) -> uint32_t {
        for (size_t i = 0; i < palette.size(); ++i)
            if ((palette[i] & 0xFFFFFF) == (c & 0xFFFFFF)) return static_cast<uint32_t>(i);
        return 0;
    };
    for (int y = 0; y < bm.height; ++y) {
        // The picture's top row is stored last: at height 10, y = 0 goes to stored row 9.
        uint8_t* line = p + offBits + static_cast<size_t>(bm.height - 1 - y) * stride;
        for (int x = 0; x < bm.width; ++x) {
            uint32_t c = bm.At(x, y);
            switch (bpp) {
                case 1: line[x >> 3] |= static_cast<uint8_t>((indexOf(c) & 1) << (7 - (x & 7))); break;
                case 4: line[x >> 1] |= static_cast<uint8_t>((indexOf(c) & 0x0F) << ((x & 1) ? 0 : 4)); break;
                case 8: line[x] = static_cast<uint8_t>(indexOf(c)); break;
                case 24:
                    line[x * 3] = c & 0xFF;
                    line[x * 3 + 1] = (c >> 8) & 0xFF;
                    line[x * 3 + 2] = (c >> 16) & 0xFF;
                    break;
                case 32: PutI32(line + x * 4, c & 0x00FFFFFFu); break;
            }
        }
    }
    return out;
}

}  // namespace qv
