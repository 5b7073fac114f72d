// The PDF syntax every part of the writer produces, and reads back, written once:
// literal, hexadecimal and text strings, integers and coordinates, FlateDecode data,
// the rows of a cross-reference table, and the last "startxref" of a file. Nothing
// here knows an object of a file; the parts that do (the join of drawn documents,
// the navigation, encryption, the signature) build their objects of these pieces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct libdeflate_compressor;

namespace qv {

// A PDF literal string of raw bytes: parentheses and backslashes escaped, bytes outside
// printable ASCII written as octal escapes, so any bytes (code page 1252 texts,
// encrypted strings) pass through unchanged.
std::string PdfLiteral(const std::string& bytes);

// The bytes of a literal string token "(...)": escapes resolved, a line end in the text
// read as one line feed, an escaped line end dropped.
std::string DecodePdfLiteral(std::string_view token);

// The letters of hexadecimal digits: the writer's strings are in lower case, the
// signature's (its dictionary and the signature itself) in upper case.
enum class HexCase { Lower, Upper };

// The bytes as hexadecimal digits, two a byte, no brackets.
std::string HexDigitsOf(const std::string& bytes, HexCase letters = HexCase::Lower);

// A PDF hexadecimal string of raw bytes, "<...>".
std::string PdfHexString(const std::string& bytes, HexCase letters = HexCase::Lower);

// The bytes of a hexadecimal string token "<...>": digits of either case, whatever is
// no digit (the brackets, white space) passed over, a missing last digit read as 0.
std::string DecodePdfHexString(std::string_view token);

// A text string for a PDF dictionary from code page 1252: unchanged when it is
// plain ASCII, otherwise UTF-16BE with its byte-order mark.
std::string PdfTextString(const std::string& cp1252);

// An integer appended to `out`.
void AppendPdfInteger(std::string& out, long long v);

// A coordinate appended to `out`: two decimals rounded as printf rounds them (the
// decimal nearest the value held, a tie to the even one), without trailing zeros or
// a trailing point; "-0" is written "0".
void AppendPdfNumber(std::string& out, double v);
std::string PdfNumber(double v);

// The line end of a cross-reference table's rows, each 20 bytes: "\r\n" or " \n".
enum class XrefLineEnd { CrLf, SpaceLf };

// One row of a classic cross-reference table, "oooooooooo ggggg n" (or "f" for a free
// entry) and its line end, appended to `out`.
void AppendXrefRow(std::string& out, int64_t offset, int generation, bool inUse, XrefLineEnd end);

// The offset just after the last "startxref" keyword's number, and that number:
// the position of the file's last cross-reference section. False when missing.
[[nodiscard]] bool FindStartXref(const std::string& pdf, int64_t& xrefOffset);

// libdeflate's level 5: on the navigation objects (many and alike) it takes about a
// sixth less than the fastest level; level 6 saves another 0.3 % for a tenth more of
// the whole job's time, the levels above it 2 % for twice the time.
constexpr int kPdfDeflateLevel = 5;

// Compresses data into the zlib format (FlateDecode) at kPdfDeflateLevel, a whole
// buffer at a time. A deflater is used by one thread at a time; each thread that
// compresses has one of its own.
class PdfDeflater {
public:
    PdfDeflater();
    ~PdfDeflater();
    PdfDeflater(const PdfDeflater&) = delete;
    PdfDeflater& operator=(const PdfDeflater&) = delete;

    // `data` compressed. Throws std::runtime_error when the compressor could not be
    // made (memory is short).
    std::string Deflate(const std::string& data);

private:
    libdeflate_compressor* handle_;
};

// `data` compressed with a deflater of its own, for one stream now and then.
std::string PdfDeflate(const std::string& data);

}  // namespace qv
