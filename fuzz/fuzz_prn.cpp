// Print files (.prn), read in place of a transcript: physical lines with their
// overprinted continuations, form feeds, page numbers and numbered lines, as the
// condensed printer walks them.
//
// Input: the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "condensed/prnfile.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const std::string path = qvfuzz::WriteScratchFile("JOB.prn", in.Rest());
    if (!qv::PrintFileReader::IsPrintFileName(path)) std::abort();
    qv::PrintFileReader reader;
    if (!reader.Open(path)) return 0;
    qv::PrintFileLine line;
    int lines = 0;
    while (reader.Next(line)) {
        // A numbered line carries a line number of two columns.
        if (line.lineNumber < 0 || line.lineNumber > 99) std::abort();
        ++lines;
    }
    reader.Close();
    (void)lines;
    return 0;
}
