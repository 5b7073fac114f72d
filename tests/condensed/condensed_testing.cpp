/*
 * Runs condensed print jobs in tests and turns what was drawn into data the tests can search.
 * MakeTranscript and NumberedPages make the input, JobRun writes or picks a transcript in its own
 * directory and runs the job on a recording device, and ParseRecording sorts the recorded lines
 * into sides. After Go or GoFile, the outcome is in ok and recording, which the next run
 * overwrites.
 */
#include "tests/condensed/condensed_testing.h"

#include <cstdio>

#include "common/files.h"
#include "transcript/pages.h"
#include "transcript/reader.h"

namespace ctest {

// The pointers lead into ops, so they hold only while this Side lives and its ops are not changed.
std::vector<const Op*> Side::Texts() const {
    std::vector<const Op*> out;
    for (const Op& o : ops)
        if (o.op == "DrawText" || o.op == "DrawTextAdvances") out.push_back(&o);
    return out;
}

// Blanks at the end are ignored in both the drawn and the wanted text, while blanks in front still
// count.
std::vector<const Op*> Side::TextsEqual(const std::string& text) const {
    std::vector<const Op*> out;
    for (const Op* o : Texts()) {
        std::string t = o->S("text");
        while (!t.empty() && t.back() == ' ') t.pop_back();
        std::string want = text;
        while (!want.empty() && want.back() == ' ') want.pop_back();
        if (t == want) out.push_back(o);
    }
    return out;
}

std::vector<const Op*> Side::All(const std::string& op) const {
    std::vector<const Op*> out;
    for (const Op& o : ops)
        if (o.op == op) out.push_back(&o);
    return out;
}

// The flat list gets every line that parses, page marks included. A side gets only what lies
// between its StartPage and EndPage; lines that are not JSON are skipped.
Recording ParseRecording(const std::vector<std::string>& lines) {
    Recording r;
    Side* side = nullptr;
    for (const std::string& l : lines) {
        Op o;
        if (!qv::ParseJson(l, o.v)) continue;
        o.op = o.v.StringOr("op", "");
        r.ops.push_back(o);
        if (o.op == "StartPage") {
            r.sides.emplace_back();
            // The pointer is taken anew for each page, since adding a side may move the earlier
            // ones in memory.
            side = &r.sides.back();
            continue;
        }
        if (o.op == "EndPage") {
            side = nullptr;
            continue;
        }
        if (side) side->ops.push_back(o);
    }
    return r;
}

// Every text line is followed by a line holding its time, starting at 09:00:00 and growing by 5
// seconds, so the 13th text line carries 09:01:00.
std::string MakeTranscript(const std::vector<std::string>& lines) {
    std::string out;
    int seconds = 0;
    bool first = true;
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
        std::string c(31, ' ');
        char t[16];
        std::snprintf(t, sizeof t, "%02d:%02d:%02d", 9 + seconds / 3600, (seconds / 60) % 60, seconds % 60);
        c += t;
        c += " 0000";
        if (first) c += " RC=RJONES";  // the reporter code ends its line
        out += c + "\r\n";
        seconds += 5;
        first = false;
    }
    out += '\x1A';
    return out;
}

std::vector<std::string> NumberedPages(int pages, int perPage) {
    std::vector<std::string> v;
    for (int p = 1; p <= pages; ++p) {
        for (int l = 1; l <= perPage; ++l) v.push_back("p" + std::to_string(p) + " l" + std::to_string(l) + " text");
        // Pages shorter than 25 lines need a page break command between them, but none after the
        // last: 2 pages of 3 lines give 7 entries.
        if (perPage < 25 && p < pages) v.push_back(".PA");
    }
    return v;
}

std::shared_ptr<qv::FontLibrary> Fonts() {
    // One library is created at the first call and shared by all later runs in the process.
    static auto library = std::make_shared<qv::FontLibrary>();
    return library;
}

JobRun::JobRun() {
    device = std::make_unique<qv::RecordingDevice>(qv::RecordingDevice::DefaultMeasures(), Fonts());
    context.device = device.get();
    // The context keeps the address of this object's own ui, so the JobRun must stay in place
    // while it is used.
    context.ui = &ui;
    context.workDirectory = dir.path();
    options.jobName = "SMITH";
    options.wordIndex = 'N';
}

bool JobRun::Go(const std::vector<std::string>& lines, const std::function<void(qv::InfoRecord&)>& edit,
                const std::string& name) {
    std::string path = dir.Write(name, MakeTranscript(lines));
    qv::InitInfoRecord(job.info);
    // The edit comes after the defaults are set, so its changes last, and before the copy below,
    // so the reader sees them too.
    if (edit) edit(job.info);
    job.transcriptPath = path;
    job.jobName = qv::StemOf(name);
    job.printFile = false;
    qv::TranscriptReader r;
    r.fileName = path;
    r.options = qv::PRINT_OPTIONS;
    r.options2 = qv::PRINT_OPTIONS2;
    // The reader works on a copy, so nothing it changes there reaches the record the job is run
    // with.
    qv::InfoRecord scratch = job.info;
    r.info = &scratch;
    if (qv::OpenTranscript(r)) {
        qv::BuildVolumeTable(r, true, job.volumes);
        qv::CloseTranscript(r);
    }
    // The choice is entered after the table is built, so that building cannot overwrite it.
    job.volumes.chosenVolume = chosenVolume;
    ok = qv::RunCondensedJob(job, options, context);
    recording = ParseRecording(device->Lines());
    return ok;
}

// The file must already be in the run's directory. It is not opened as a transcript here; a table
// with a count of one volume is set up by hand instead.
bool JobRun::GoFile(const std::string& name, bool printFile) {
    qv::InitInfoRecord(job.info);
    job.transcriptPath = dir / name;
    job.jobName = qv::StemOf(name);
    job.printFile = printFile;
    job.volumes = qv::VolumeTable{};
    job.volumes.count = 1;
    ok = qv::RunCondensedJob(job, options, context);
    recording = ParseRecording(device->Lines());
    return ok;
}

}  // namespace ctest
