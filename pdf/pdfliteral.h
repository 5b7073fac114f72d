// A PDF literal string of raw bytes: parentheses and backslashes escaped, bytes outside
// printable ASCII written as octal escapes, so any bytes (code page 1252 texts,
// encrypted strings) pass through unchanged.
#pragma once

#include <cstdio>
#include <string>

namespace qv {

inline std::string PdfLiteral(const std::string& bytes) {
    std::string out = "(";
    for (unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + ")";
}

// A PDF hexadecimal string of raw bytes, "<...>" in lower case.
inline std::string PdfHexString(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "<";
    out.reserve(bytes.size() * 2 + 2);
    for (unsigned char c : bytes) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out + ">";
}

}  // namespace qv
