// The short texts written for every index reference and its link name ("12:5",
// " 3.14,"): built in a fixed buffer, without printf's format parsing. Every write
// checks the room left, so the bound the compiler sees is the buffer's real one; the
// longest text (three ints of at most 11 characters and three separators) fits well
// within it.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace qv {

class ShortNumberText {
public:
    void Put(char c) {
        if (length_ < kCapacity) buffer_[length_++] = c;
    }
    void Put(int64_t value) {
        std::to_chars_result r = std::to_chars(buffer_ + length_, buffer_ + kCapacity, value);
        if (r.ec == std::errc()) length_ = static_cast<size_t>(r.ptr - buffer_);
    }
    std::string str() const { return std::string(buffer_, length_); }

private:
    static constexpr size_t kCapacity = 48;
    char buffer_[kCapacity];
    size_t length_ = 0;
};

}  // namespace qv
