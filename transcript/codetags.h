// Code tags: a transcript writes a single byte as <xHH> (two hexadecimal digits) or
// <0DDD> (a zero and three decimal digits). The print programs decode them; the notes
// viewer encodes bytes of 0x80 and above when it exports text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// Examines a tag at the start of `text`. Returns the tag's length (5 for <xHH>, 6 for
// <0DDD>) and its byte in `value`, or 0 when `text` does not start with a tag. High
// bits of the tag characters are ignored.
int DecodeCodeTag(std::string_view text, uint8_t& value);

// Copies `src` to `dest`, replacing each tag by its byte, stopping after destSize - 1
// output bytes; `dest` is NUL-terminated. Returns the length of the result.
int DecodeCodeTags(char* dest, size_t destSize, const char* src, size_t srcLength);

// The inverse: copies `src`, writing every byte of 0x80 and above as its <0DDD> tag.
// A tag that would reach destSize characters is not written and ends the copy; plain
// bytes are copied while fewer than destSize - 1 characters have been written. `dest` is
// NUL-terminated. Returns the length of the result.
int EncodeCodeTags(char* dest, size_t destSize, const char* src, size_t srcLength);

// Whole-string forms of the two copies, without a size limit.
std::string DecodeCodeTags(std::string_view src);
std::string EncodeCodeTags(std::string_view src);

// Decodes the tags of a NUL-terminated line in place, the way the reader treats the
// current line: after a tag is replaced, the search goes on at the decoded byte.
void DecodeCodeTagsInPlace(char* line);

}  // namespace qv
