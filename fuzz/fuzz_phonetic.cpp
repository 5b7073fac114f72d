// phonetic.dat: the letter shortcuts for typing steno, in the "V2" image or the older
// layout.
#include <cstdint>
#include <string>

#include "fuzz/fuzzing.h"
#include "strokes/phonetic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        qvfuzz::WriteScratchFile("phonetic.dat", std::string_view(reinterpret_cast<const char*>(data), size));
    qv::PhoneticTable table = qv::PhoneticTable::Load(path);
    size_t letters = 0;
    for (const auto& e : table.Left()) letters += e.keys.size() + e.letters.size();
    for (const auto& e : table.Right()) letters += e.keys.size() + e.letters.size();
    (void)letters;
    return 0;
}
