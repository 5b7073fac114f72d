/*
 * Turns bytes and numbers into PDF notation and back by single passes over the input, building the
 * result in a string that is returned or appended to. No state is shared between the functions;
 * only PdfDeflater holds something from call to call, its compressor. Text from code page 1252
 * goes through PdfTextString first, and its result is still raw bytes that need PdfLiteral or
 * PdfHexString before they can stand in a file. The decoders take a whole token, delimiters
 * included, and report no errors.
 */
#include "pdf/pdfsyntax.h"

#include <libdeflate.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "common/cp1252.h"
#include "common/text.h"

namespace qv {

std::string PdfLiteral(const std::string& bytes) {
    std::string out = "(";
    for (unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 32 || c > 126) {
            // Always three octal digits, so that a digit following in the text cannot be read as
            // part of the escape: byte 10 before "7" gives \0127, read back as \012 and "7".
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + ")";
}

std::string DecodePdfLiteral(std::string_view token) {
    std::string out;
    // The loop runs between the parentheses: index 0 is skipped and the last character left out. A
    // token shorter than two characters gives an empty result.
    const size_t end = token.size() >= 2 ? token.size() - 1 : token.size();
    for (size_t i = 1; i < end; ++i) {
        char c = token[i];
        if (c == '\r') {
            if (i + 1 < end && token[i + 1] == '\n') ++i;
            out.push_back('\n');
            continue;
        }
        // A backslash with nothing after it inside the token is kept as a plain character, so the
        // read of token[++i] below stays within the text.
        if (c != '\\' || i + 1 >= end) {
            out.push_back(c);
            continue;
        }
        c = token[++i];
        switch (c) {
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case '\r':
                if (i + 1 < end && token[i + 1] == '\n') ++i;
                break;
            case '\n': break;
            default:
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    // At most two more digits join the first, so \1234 is byte 0x53 followed by
                    // "4". A value above 255 keeps its low eight bits: \777 becomes 0xFF.
                    for (int k = 0; k < 2 && i + 1 < end && token[i + 1] >= '0' && token[i + 1] <= '7'; ++k)
                        value = value * 8 + (token[++i] - '0');
                    out.push_back(static_cast<char>(value & 0xFF));
                } else {
                    out.push_back(c);  // \( \) \\ and any other character stand for themselves
                }
        }
    }
    return out;
}

std::string HexDigitsOf(const std::string& bytes, HexCase letters) {
    const char* digits = letters == HexCase::Upper ? kHexDigits : kLowerHexDigits;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) AppendHexByte(out, c, digits);
    return out;
}

std::string PdfHexString(const std::string& bytes, HexCase letters) { return "<" + HexDigitsOf(bytes, letters) + ">"; }

std::string DecodePdfHexString(std::string_view token) {
    std::string out;
    // -1 means that no first digit is waiting; 0 cannot serve, being a digit itself. "<4A5>" gives
    // the bytes 4A and 50.
    int high = -1;
    for (char c : token) {
        const int d = HexDigitValue(c);
        if (d < 0) continue;
        if (high < 0) {
            high = d;
        } else {
            out.push_back(static_cast<char>(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0) out.push_back(static_cast<char>(high * 16));
    return out;
}

std::string PdfTextString(const std::string& cp1252) {
    bool plain = std::all_of(cp1252.begin(), cp1252.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127;
    });
    if (plain) return cp1252;
    // One byte outside printable ASCII, control characters included, moves the whole text to two
    // bytes a character: "é" (E9) becomes FE FF 00 E9, and the euro sign (80) ends in 20 AC.
    std::string out = "\xFE\xFF";
    for (unsigned char c : cp1252) {
        char32_t cp = Cp1252ToCodePoint(c);  // all inside the basic plane
        out.push_back(static_cast<char>((cp >> 8) & 0xFF));
        out.push_back(static_cast<char>(cp & 0xFF));
    }
    return out;
}

void AppendPdfInteger(std::string& out, long long v) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

void AppendPdfNumber(std::string& out, double v) {
    // As printf's "%.2f" writes it (written for every link, so without printf's
    // format parsing); the largest double takes 309 digits before the point.
    char buf[320];
    const auto [end, error] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (error != std::errc()) {
        out += '0';
        return;
    }
    size_t length = static_cast<size_t>(end - buf);
    // Zeros are stripped only behind a decimal point: 12.50 becomes 12.5 and 100.00 becomes 100,
    // the point stopping the loop before the zeros of the whole part.
    if (std::find(buf, end, '.') != end) {
        while (length > 0 && buf[length - 1] == '0') --length;
        if (length > 0 && buf[length - 1] == '.') --length;
    }
    // Small negative values round to this: -0.001 is written "-0.00" and stripped to "-0".
    if (length == 2 && buf[0] == '-' && buf[1] == '0') {
        out += '0';
        return;
    }
    out.append(buf, length);
}

std::string PdfNumber(double v) {
    std::string out;
    AppendPdfNumber(out, v);
    return out;
}

void AppendXrefRow(std::string& out, int64_t offset, int generation, bool inUse, XrefLineEnd end) {
    char row[48];
    std::snprintf(row, sizeof row, "%010lld %05d %c%s", static_cast<long long>(offset), generation, inUse ? 'n' : 'f',
                  end == XrefLineEnd::CrLf ? "\r\n" : " \n");
    out += row;
}

bool FindStartXref(const std::string& pdf, int64_t& xrefOffset) {
    size_t pos = pdf.rfind("startxref");
    if (pos == std::string::npos) return false;
    pos += 9;
    while (pos < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[pos]))) ++pos;
    if (pos >= pdf.size() || !std::isdigit(static_cast<unsigned char>(pdf[pos]))) return false;
    int64_t v = 0;
    while (pos < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[pos]))) {
        v = v * 10 + (pdf[pos] - '0');
        // Checked after every digit, so the next multiplication by ten cannot overflow 64 bits
        // however long the digits run. `xrefOffset` is set only on success; whether it lies within
        // the file is not checked here.
        if (v > (int64_t(1) << 40)) return false;
        ++pos;
    }
    xrefOffset = v;
    return true;
}

// A failed allocation leaves a null handle and is reported by Deflate, not here.
PdfDeflater::PdfDeflater() : handle_(libdeflate_alloc_compressor(kPdfDeflateLevel)) {}

PdfDeflater::~PdfDeflater() { libdeflate_free_compressor(handle_); }

std::string PdfDeflater::Deflate(const std::string& data) {
    if (!handle_) throw std::runtime_error("the object streams could not be compressed");
    // The bound is the worst case for this size, so incompressible data fits too; the string is
    // cut to the real length afterwards.
    std::string out(libdeflate_zlib_compress_bound(handle_, data.size()), '\0');
    const size_t size = libdeflate_zlib_compress(handle_, data.data(), data.size(), out.data(), out.size());
    if (size == 0) throw std::runtime_error("the object streams could not be compressed");
    out.resize(size);
    return out;
}

std::string PdfDeflate(const std::string& data) {
    PdfDeflater deflater;
    return deflater.Deflate(data);
}

}  // namespace qv
