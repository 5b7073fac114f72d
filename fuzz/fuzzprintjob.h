// What the two print programs' fuzz targets share: the input's parts (command line,
// transcript, information file, .ait bookmark file, picture; see fuzz_fullpage.cpp)
// written to the scratch folder as the job's files, and the command line's words
// without those that would reach outside the run (the recording file, the printer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzzing.h"
#include "transcript/reader.h"

namespace qvfuzz {

struct PrintJobFiles {
    std::vector<std::string> words;  // the command line's words to parse
    std::string transcriptPath;      // the transcript as written to the scratch folder
};

// The command line's words; "job=NAME" names the transcript (a plain file name);
// "--record", "--printer" (with their values), "--help" and "nopost" are dropped.
inline std::vector<std::string> PrintCommandWords(std::string_view text, std::string& transcriptName) {
    std::vector<std::string> words;
    transcriptName = "JOB.WRK";
    std::vector<std::string> all = SplitWords(text);
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& w = all[i];
        if (w.rfind("job=", 0) == 0) {
            transcriptName = PlainFileName(std::string_view(w).substr(4), "JOB.WRK");
            continue;
        }
        if (w == "--record" || w == "--printer") {
            ++i;  // and its value
            continue;
        }
        if (w.rfind("--record=", 0) == 0 || w.rfind("--printer=", 0) == 0 || w == "--help" || w == "nopost") continue;
        words.push_back(w);
    }
    return words;
}

// Clears the scratch folder and writes the job's files from the input's parts: the
// transcript, the information file under the reporter code the transcript names, the
// job's .ait file and PIC.BMP (when given).
inline PrintJobFiles WritePrintJobFiles(const uint8_t* data, size_t size) {
    InputReader in(data, size);
    const std::string_view commandText = in.TakeUntilCut();
    const std::string_view transcript = in.TakeUntilCut();
    const std::string_view infoFile = in.TakeUntilCut();
    const std::string_view aitFile = in.TakeUntilCut();
    const std::string_view picture = in.TakeUntilCut();

    ClearScratchDirectory();
    PrintJobFiles job;
    std::string name;
    job.words = PrintCommandWords(commandText, name);
    job.transcriptPath = WriteScratchFile(name, transcript);
    std::string code;
    if (qv::ReadReporterCode(job.transcriptPath, code)) WriteScratchFile(code + ".INF", infoFile);
    WriteScratchFile(name.substr(0, name.find('.')) + ".ait", aitFile);  // the job name's
    if (!picture.empty()) WriteScratchFile("PIC.BMP", picture);
    return job;
}

}  // namespace qvfuzz
