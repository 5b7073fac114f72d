// printf-style formatting into a std::string. The compiler checks every call's
// arguments against its format (the format must be a literal).
#pragma once

#include <string>

namespace qv {

std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qv
