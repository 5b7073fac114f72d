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

}  // namespace qv
