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

// Decodes the tags of a NUL-terminated line in place: after a tag is replaced, the
// search goes on at the decoded byte.
void DecodeCodeTagsInPlace(char* line);

// Format tags: two letters in angle brackets, either case, high bits ignored. The six
// attribute tags stand for their control codes (<bo> 2 bold, <it> 9 italic, <re> 11
// redaction, <ul> 19 underline, <sp> 20 superscript, <sb> 22 subscript); the markers
// <at> <cr> <dr> <rc> <rd> <vd> <en> <ed> <pl> <df> <eo> <ea> <wi> <in> print nothing.
// Returns the tag's length (4) with its code in `value` (0 for a marker), or 0 when
// `text` does not start with a format tag. Anything else in angle brackets is text.
int DecodeFormatTag(std::string_view text, uint8_t& value);

// The reader's tag decoding of the current line, in place: code tags become their
// bytes, attribute tags their control codes, and markers are removed.
void DecodeLineTagsInPlace(char* line);

}  // namespace qv
