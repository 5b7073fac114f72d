/*
 * Draws pictures for a print job and remembers, by resolved path, their sizes and failures. A path
 * that failed returns 0 at once; a known size skips the existence check and the decoding. The
 * object must live as long as the job for this to hold.
 */
#include "printcore/picturecache.h"

#include <cstdio>

#include "common/files.h"
#include "common/ui.h"
#include "render/bitmap.h"
#include "render/printdevice.h"

namespace qv {

int PictureCache::Draw(PrintDevice& device, UserInterface& ui, const std::string& file, int x, int y, int width,
                       int height) {
    const std::string path = ResolveFileName(file);
    if (failed_.count(path)) return 0;
    auto fail = [&](const char* caption, const std::string& text, Icon icon) {
        // Recorded before the message, and also when the device fails to draw a picture whose size
        // is already cached.
        failed_.insert(path);
        ui.Tell(caption, text, icon);
        return 0;
    };
    int pw = 0, ph = 0;
    auto cached = sizes_.find(path);
    if (cached != sizes_.end()) {
        pw = cached->second.first;
        ph = cached->second.second;
    } else {
        if (!FileExists(path)) {
            char text[600];
            std::snprintf(text, sizeof text, "The file %s cannot be found.\nUnable to print signature.", file.c_str());
            return fail("Quorvanta - File not Found", text, Icon::Information);
        }
        Bitmap picture;
        if (!LoadBitmapFile(path, picture)) return fail("Error", "StretchDIBits Failed", Icon::None);
        pw = picture.width;
        ph = picture.height;
        sizes_[path] = {pw, ph};
    }
    const int w = width ? width : pw;
    const int h = height ? height : ph;
    // For y = -100 and a height of 40 the top is 100 - 40 = 60, which puts the bottom edge at 100.
    const int top = y < 0 ? -y - h : y;
    if (!device.DrawBitmap(x, top, w, h, path)) return fail("Error", "StretchDIBits Failed", Icon::None);
    return h;
}

}  // namespace qv
