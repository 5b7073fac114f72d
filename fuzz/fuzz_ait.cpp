// The bookmark source file <job>.ait: parsed, then walked as a print run passes pages
// and lines, building the "Index" and "Exhibits" outline trees.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz/fuzzing.h"
#include "transcript/aitfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const std::string path = qvfuzz::WriteScratchFile("JOB.AIT", in.Rest());
    qv::AitFile file = qv::ReadAitFile(path);

    int nextId = 0;
    std::set<int> ids = {0};
    qv::AitBookmarks bookmarks(file, [&](int parent, const std::string&) {
        if (!ids.count(parent)) std::abort();  // a parent must be an item already made
        ids.insert(++nextId);
        return nextId;
    });
    bookmarks.StartDocument();
    // Every page and line an entry names, in the order a print run reaches them.
    std::set<std::pair<int32_t, int32_t>> stops;
    for (const qv::AitEntry& e : file.entries) {
        e.Text();
        stops.insert({e.page, e.lineNumber});
    }
    for (const auto& [page, line] : stops) bookmarks.Line(page, line);
    return 0;
}
