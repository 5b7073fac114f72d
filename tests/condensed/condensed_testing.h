// Helpers for the condensed layout tests: transcripts made on the fly, a run on the
// recording device, and the recorded sides read back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/infofile.h"
#include "common/json.h"
#include "common/ui.h"
#include "condensed/printjob.h"
#include "render/recording.h"
#include "tests/support/testsupport.h"

namespace ctest {

// One recorded operation.
struct Op {
    std::string op;
    qv::JsonValue v;
    int I(const char* key) const { return static_cast<int>(v.IntOr(key, -999999)); }
    std::string S(const char* key) const { return v.StringOr(key, ""); }
};

// A recorded side: the operations between StartPage and EndPage.
struct Side {
    std::vector<Op> ops;
    std::vector<const Op*> Texts() const;  // DrawText and DrawTextAdvances
    // The texts drawn with exactly this content (trailing blanks ignored).
    std::vector<const Op*> TextsEqual(const std::string& text) const;
    std::vector<const Op*> All(const std::string& op) const;
};

struct Recording {
    std::vector<Op> ops;
    std::vector<Side> sides;
};

Recording ParseRecording(const std::vector<std::string>& lines);

// A paired transcript (.WRK): every logical line followed by a companion line with a
// time stamp; the first companion line carries the reporter code.
std::string MakeTranscript(const std::vector<std::string>& lines);
// `pages` pages of `perPage` numbered text lines "p<page> l<line> ...".
std::vector<std::string> NumberedPages(int pages, int perPage = 25);

std::shared_ptr<qv::FontLibrary> Fonts();

// A run of `lines` as a .WRK job in a fresh directory on the recording device.
struct JobRun {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    std::unique_ptr<qv::RecordingDevice> device;
    qv::CondensedJob job;
    qv::CondensedOptions options;
    qv::CondensedRunContext context;
    Recording recording;
    bool ok = false;
    int chosenVolume = 0;  // the volume chosen in the print options (0: all volumes)

    JobRun();
    // Writes the transcript, builds the volume table and runs. `edit` may change the
    // information record first.
    bool Go(const std::vector<std::string>& lines, const std::function<void(qv::InfoRecord&)>& edit = {},
            const std::string& name = "SMITH.WRK");
    // Runs a file already in the directory as it stands (a print file).
    bool GoFile(const std::string& name, bool printFile);
    const qv::CondensedRunReport& report() const { return context.report; }
};

}  // namespace ctest
