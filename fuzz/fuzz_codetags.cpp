// Code tags (<xHH> and <0DDD>): every decoder form over the input, with a destination
// size taken from the first byte, and the encode-decode round trip.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzzing.h"
#include "transcript/codetags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const size_t destSize = in.Byte();
    const std::string_view text = in.Rest();

    uint8_t value = 0;
    bool hasTag = false;
    for (size_t i = 0; i < text.size(); ++i) hasTag = qv::DecodeCodeTag(text.substr(i), value) > 0 || hasTag;

    std::vector<char> dest(destSize + 1);
    qv::DecodeCodeTags(dest.data(), destSize, text.data(), text.size());
    qv::EncodeCodeTags(dest.data(), destSize, text.data(), text.size());

    std::string decoded = qv::DecodeCodeTags(text);
    std::string line(text);  // the in-place form works on a NUL-terminated line
    qv::DecodeCodeTagsInPlace(line.data());

    // Encoding then decoding gives back a text that held no tag of its own.
    std::string encoded = qv::EncodeCodeTags(text);
    if (!hasTag && qv::DecodeCodeTags(encoded) != text) std::abort();
    return 0;
}
