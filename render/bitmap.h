// Windows device-independent bitmaps (.bmp): file header, information header, colour
// table and bits. 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8, RLE4 and
// bit fields; bottom-up and top-down rows; the old 12-byte core header as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A decoded picture: rows top to bottom, each pixel 0xAARRGGBB (alpha always 0xFF;
// the alpha byte of 32-bit pictures is not used, as the platform does not use it).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decodes the bytes of a .bmp file. False (with a reason in `error` when given) for
// anything malformed or unsupported; never reads outside `bytes`.
[[nodiscard]] bool DecodeBitmap(std::string_view bytes, Bitmap& out, std::string* error = nullptr);

// Reads and decodes a .bmp file.
[[nodiscard]] bool LoadBitmapFile(const std::string& path, Bitmap& out, std::string* error = nullptr);

// Encodes an uncompressed bottom-up .bmp of 1, 4, 8 (with `palette`) or 24 or 32 bits
// per pixel. For palette depths every pixel must be one of the palette's colours. For
// tests and for writing pictures the suite makes itself.
std::string EncodeBitmap(const Bitmap& bitmap, int bitsPerPixel, const std::vector<uint32_t>& palette = {});

}  // namespace qv
