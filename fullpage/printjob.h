// The full-page print job driver: PrintJob, which runs one transcript from the
// pre-pass through the print options, the passes and the end of the job (the print
// command that picks the transcripts is in printflow.h).
#pragma once

#include <string>
#include <vector>

#include "common/settings.h"
#include "fullpage/commandline.h"
#include "fullpage/job.h"
#include "fullpage/printsettings.h"

namespace qv {

class UserInterface;

// The caption of velmar's own messages.
inline constexpr const char* kVelmarCaption = "Quorvanta - VELMAR";

// Program-wide state of VELMAR.
struct VelmarProgram {
    VelmarProgram(UserInterface& userInterface, VelmarHost& programHost, VelmarCommandLine words)
        : ui(userInterface), host(programHost), commandLine(std::move(words)) {}

    UserInterface& ui;
    VelmarHost& host;
    VelmarCommandLine commandLine;
    PrintSettings settings;
    EditSettings edit;
    // Set when a job did not print (it stopped, or its document could not be made or
    // finished): the program then ends with exit code 1.
    bool jobFailed = false;
};

// The job name of a transcript path: its directory and file name up to the first "."
// of the file name.
std::string JobNameOf(const std::string& transcriptPath);

// Runs one transcript (the job's transcript path, job name and information file
// name are set). 1 when the job reached its end (also when the user stopped
// printing), 0 when it stopped before printing (a file could not be opened, or the
// user cancelled) or the document could not be started, ended or finished (the
// failure was told; no page-log line is written).
int PrintJob(VelmarProgram& program, JobState& job);

// The text exports made alone (qvtool ascii, qvtool rtf): the transcript is composed
// on the PDF device's page as a PDF job composes it, with a recording standing in for
// the PDF file, and only the exports are written. No print options dialog, no
// settings stored, no page-log line.
struct TextExportRequest {
    std::string transcriptPath;
    std::string pages;                // the page text ("4,7,11-15"); empty: all pages
    int32_t volume = 0;               // 1-based; 0 all volumes
    bool printRedacted = true;        // false: redacted characters as '*'
    bool replaceConfidential = true;  // confidential text replaced, as a PDF job does
    bool exportAscii = false;
    AsciiOptions ascii;
    std::string asciiPath;
    bool exportRtf = false;
    std::string rtfPath;
};
// True when every export asked for was written (failures were told).
[[nodiscard]] bool ExportTranscriptText(VelmarProgram& program, const TextExportRequest& request);

}  // namespace qv
