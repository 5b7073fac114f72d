// The batch front end of tessalin: the print options dialog takes its initial values
// with the command line's options applied, as if the user had set them and pressed OK.
#pragma once

#include <string>

#include "condensed/commandline.h"
#include "condensed/printoptions.h"

namespace qv {

// Sets the dialog's controls from the options that were given. False (with `error`)
// when an option cannot be applied (an unknown printer, a volume the transcript does
// not have, time stamps without a time file).
[[nodiscard]] bool ApplyBatchOptions(TessalinPrintOptionsDialog& dialog, const TessalinBatchOptions& options,
                                     std::string& error);

}  // namespace qv
