// The suite's version, as `--version` of every program and the About boxes show it.
#pragma once

#include <string>

namespace qv {

// "0.1": the release this build belongs to (the project's version).
const char* SuiteVersion();

// What `PROGRAM --version` prints: "velmar (Quorvanta) 0.1", the copyright line and
// the manual page's name, one line each.
std::string VersionText(const std::string& program);

}  // namespace qv
