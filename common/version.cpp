/*
 * Puts the QV_VERSION macro, which must expand to a string, into the text that `--version` prints.
 */
#include "common/version.h"

namespace qv {

const char* SuiteVersion() { return QV_VERSION; }

std::string VersionText(const std::string& program) {
    return program + " (Quorvanta) " + SuiteVersion() +
           "\nCopyright 2026 The Quorvanta developers. All rights reserved.\n"
           "Manual page: man " +
           program + "\n";
}

}  // namespace qv
