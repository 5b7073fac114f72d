// The legacy printer setting: velmar's print.atf (offset 24) and tessalin's
// tessalin.atf (offset 231) hold 1 when a job is to be handed to the older system's
// 16-bit print program. No such program exists on this platform, so both programs
// print every job themselves: a stored 1 counts as 0, and the byte is kept as it is
// in the file (the editing program may write it).
#pragma once

namespace qv {

// Why Print Setup's "Legacy Printer" box cannot be ticked (its tool tip).
inline constexpr const char* kLegacyPrinterUnavailable =
    "There is no legacy (16-bit) print program on this system: every job is printed here.";

}  // namespace qv
