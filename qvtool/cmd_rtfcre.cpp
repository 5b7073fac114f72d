// qvtool rtfcre FILE.NOT [--date YYYY-MM-DD] [--out FILE] [--inf FILE]
// qvtool notesprint FILE.NOT [--pdf NAME] [--columns N] [--marked BEGIN-END]
//                   [--header TEXT] [--footer TEXT] [--record FILE] [--inf FILE]
// With --inf the notes are loaded with that information file's correction mode, so the
// records it deletes are exported as such (red in a notes PDF).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp1252.h"
#include "common/files.h"
#include "common/infofile.h"
#include "common/integers.h"
#include "common/settings.h"
#include "notesexport/notesprint.h"
#include "notesexport/rtfcre.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "printcore/recordedoutput.h"
#include "qvtool/tool.h"
#include "render/recording.h"
#include "strokes/notefile.h"

namespace qvtool {

namespace {

bool LoadNotes(const std::string& path, char mode, qv::NoteFile& notes, qv::UserInterface& ui) {
    std::string ext = qv::ExtensionOf(path);
    std::string job = qv::StemOf(path);
    if (ext.empty()) job = qv::FileNameOf(path);
    return qv::LoadNoteFile(notes, qv::DirectoryOf(path), job, mode, ui);
}

// "A-B" as two numbers, each the whole of its side.
bool ParsePair(std::string_view text, int& first, int& second) {
    const size_t dash = text.find('-', 1);
    if (dash == std::string_view::npos) return false;
    const std::optional<int> a = qv::ParseInteger<int>(text.substr(0, dash));
    const std::optional<int> b = qv::ParseInteger<int>(text.substr(dash + 1));
    if (!a || !b) return false;
    first = *a;
    second = *b;
    return true;
}

bool ParseDate(const std::string& text, qv::CalendarDate& date) {
    const size_t dash = text.find('-', 1);
    if (dash == std::string::npos) return false;
    const std::optional<int> y =
        qv::ParseInteger<int>(std::string_view(text).substr(0, dash), 1, std::numeric_limits<int>::max());
    int m = 0, d = 0;
    if (!y || !ParsePair(std::string_view(text).substr(dash + 1), m, d)) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    date = {*y, m, d};
    return true;
}

}  // namespace

int CmdRtfCre(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    qv::CalendarDate date = qv::TodayLocal();
    if (a.Has("date") && !ParseDate(a.Get("date"), date)) return UsageError("rtfcre: --date takes YYYY-MM-DD");
    char mode = '0';
    if (!NoteLoadModeFromArgs(ctx, a, mode)) return 1;
    qv::NoteFile notes;
    if (!LoadNotes(a.positional[0], mode, notes, ctx.ui)) return Refuse("rtfcre: cannot load " + a.positional[0]);
    std::string out = a.Has("out") ? a.Get("out") : qv::RtfCreOutputPath(notes);
    // A read-only output is replaced only with --replace.
    return qv::ExportRtfCreNotes(notes, out, date, ctx.ui,
                                 a.Has("replace") ? qv::ReadOnlyOutput::Replace : qv::ReadOnlyOutput::Refuse)
               ? 0
               : 1;
}

int CmdNotesPrint(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    char mode = '0';
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    bool infoGiven = a.Has("inf");
    if (!NoteLoadModeFromArgs(ctx, a, mode, &info)) return 1;
    qv::NoteFile notes;
    if (!LoadNotes(a.positional[0], mode, notes, ctx.ui)) return Refuse("notesprint: cannot load " + a.positional[0]);
    if (a.Has("marked")) {
        int b = 0, e = 0;
        if (!ParsePair(a.Get("marked"), b, e) || b < 0 || e < b || e > notes.LastStroke())
            return UsageError("notesprint: --marked takes BEGIN-END record numbers within the notes");
        notes.markBegin = b;
        notes.markEnd = e;
    }
    // The dialog's values: STENO.ATF of the current directory, changed by the options
    // as if typed into the dialog, then confirmed.
    qv::StenoSettings settings;
    settings.Load(qv::StenoSettings::kFileName);
    qv::NotesPrintDialogModel dialog;
    dialog.Open(settings, notes.jobName, a.Has("pdf"), {qv::kPdfPrinterName}, qv::kPdfPrinterName);
    if (a.Has("pdf")) dialog.pdfFileName = qv::Utf8ToCp1252(a.Get("pdf"));
    if (a.Has("columns")) dialog.columns = a.Get("columns");
    if (a.Has("header")) dialog.header = qv::Utf8ToCp1252(a.Get("header"));
    if (a.Has("footer")) dialog.footer = qv::Utf8ToCp1252(a.Get("footer"));
    int columns = qv::LeadingInteger<int>(dialog.columns);
    if (columns < 1 || columns > 5) return UsageError("notesprint: --columns takes 1 to 5");
    dialog.Confirm(settings, qv::StenoSettings::kFileName);
    int settingsError = dialog.settingsWritten ? 0 : (errno ? errno : EIO);
    // The settings are written again at the end (the footer's page column may have
    // moved); a settings file that could not be written is told and fails the run.
    auto saveSettings = [&]() {
        if (settings.Write(qv::StenoSettings::kFileName) != static_cast<int>(settings.bytes.size()) && !settingsError)
            settingsError = errno ? errno : EIO;
        if (!settingsError) return true;
        std::fprintf(stderr, "notesprint: the settings could not be saved in %s: %s.\n",
                     qv::ResolveFileName(qv::StenoSettings::kFileName).c_str(),
                     qv::SystemReason(settingsError).c_str());
        return false;
    };

    // The rule pen: the information file given, else the reporter's beside the notes.
    if (!infoGiven && !notes.reporterCode.empty())
        // A reporter without an information file prints with the defaults; one too old
        // to use has been told about by OpenInfoFile.
        (void)qv::OpenInfoFile("", qv::JoinPath(notes.directory, notes.reporterCode), info, ctx.ui);

    qv::NotesPrintJob job;
    job.notes = &notes;
    job.jobName = notes.jobName;
    job.reporterCode = notes.reporterCode;
    job.rulePenWidth = info.framePenWidth();
    if (a.Has("record")) {
        // The recording is written when the document ends, before the closing message.
        qv::SavedRecording device(qv::RecordingDevice::DefaultMeasures(), nullptr, a.Get("record"), ctx.ui);
        bool ok = qv::PrintNotes(device, job, settings, ctx.ui);
        ok = saveSettings() && ok;
        return ok ? 0 : 1;
    }
    if (!a.Has("pdf")) return UsageError("notesprint: name --pdf NAME or --record FILE");
    job.toPdf = true;
    job.pdfPath = settings.pdfFileName() + ".PDF";
    qv::PdfDevice device(ctx.ui);
    device.SetReadOnlyOutput(a.Has("replace") ? qv::ReadOnlyOutput::Replace : qv::ReadOnlyOutput::Refuse);
    device.SetFinishingPass([&](const std::string& path, const std::string& shownName) {
        return qv::FinishPdf(path, qv::PdfSecurity{}, ctx.ui, shownName);
    });
    bool ok = qv::PrintNotes(device, job, settings, ctx.ui);
    ok = saveSettings() && ok;
    return ok ? 0 : 1;
}

}  // namespace qvtool
