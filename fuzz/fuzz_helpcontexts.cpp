// The help contexts file of a program's help folder: context numbers (decimal or
// 0x hex) mapped to pages and anchors, and the page a Help button opens for a context.
// The folder lives in the data directory, which is searched first.
//
// Input: four bytes, the context asked for (little-endian); the rest is the file
// "help/fuzz/contexts", beside the pages "index.html" and "page.html".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/files.h"
#include "common/settings.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool folder = [] {
        std::filesystem::create_directories(qvfuzz::ScratchDirectory() + "/home/help/fuzz");
        qvfuzz::WriteScratchFile("home/help/fuzz/index.html", "<html></html>\n");
        qvfuzz::WriteScratchFile("home/help/fuzz/page.html", "<html></html>\n");
        return true;
    }();
    (void)folder;
    qvfuzz::InputReader in(data, size);
    uint32_t context = 0;
    for (int i = 0; i < 4; ++i) context |= static_cast<uint32_t>(in.Byte()) << (8 * i);
    qvfuzz::WriteScratchFile("home/help/fuzz/contexts", in.Rest());

    const std::string url = qv::HelpPageFor("fuzz.chm", context);
    // The help folder always has its index page, and a page never leaves the folder.
    if (url.rfind("file://", 0) != 0) std::abort();
    const std::string folderUrl = qv::HelpPageFor("fuzz.chm", 0xFFFFFFFFu);
    if (folderUrl.find("/help/fuzz/") == std::string::npos || url.find("/help/fuzz/") == std::string::npos)
        std::abort();
    return 0;
}
