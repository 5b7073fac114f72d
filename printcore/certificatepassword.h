// The signing certificate's password in --batch: both print programs read it the same
// way (their windows ask with a password box of the desktop layer instead).
#pragma once

#include <optional>
#include <string>

namespace qv {

// One line from standard input (without its line end); on a terminal the prompt
// "Password of the signing certificate: " goes to standard error and the typing is not
// echoed. Nothing (nullopt) at the end of the input: no password was given.
std::optional<std::string> ReadCertificatePasswordFromInput();

}  // namespace qv
