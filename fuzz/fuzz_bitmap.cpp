// The .bmp reader (esign.bmp and the pictures of dot commands).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzzing.h"
#include "render/bitmap.h"

// Decodes the input straight from memory; a refused image ends the run, an accepted one must have
// consistent dimensions.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::Bitmap bitmap;
    std::string error;
    if (!qv::DecodeBitmap(std::string_view(reinterpret_cast<const char*>(data), size), bitmap, &error)) return 0;
    // Each side is widened before multiplying, so a large width times height cannot overflow int.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height))
        std::abort();
    uint32_t sum = 0;
    for (int y = 0; y < bitmap.height; y += 7)
        for (int x = 0; x < bitmap.width; x += 7) sum += bitmap.At(x, y);
    (void)sum;
    return 0;
}
