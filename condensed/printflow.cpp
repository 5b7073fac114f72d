#include "condensed/printflow.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/files.h"
#include "common/infofile.h"
#include "common/ui.h"
#include "condensed/prnfile.h"
#include "printcore/printers.h"
#include "render/printdevice.h"
#include "transcript/pages.h"
#include "transcript/reader.h"

namespace qv {

namespace {

constexpr const char* kErrorCaption = " Error ";

// Cuts at the first dot, not the last: "day1.rev.wrk" gives "day1". A name without a dot is
// returned whole.
std::string JobNameOf(const std::string& path) {
    std::string name = FileNameOf(path);
    size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::unique_ptr<PrintDevice> TessalinHost::CreateDevice(const std::string& printer, const PageSettings& settings,
                                                        UserInterface& ui) {
    return CreateDeviceForPrinter(printer, settings, ui);
}

void StartTessalin(TessalinProgram& program) {
    // A missing or unreadable file leaves the first-run defaults Load sets.
    (void)program.settings.Load(JoinPath(program.currentDirectory, TessalinSettings::kFileName));
    program.edit.Read(JoinPath(program.currentDirectory, EditSettings::kFileName));
}

PrepareOutcome PrepareTessalinJob(TessalinProgram& p, UserInterface& ui) {
    const std::string& dir = p.currentDirectory;
    std::string path;
    // The transcript.
    if (p.commandLine.hasJob) {
        path = p.commandLine.job;
    } else {
        std::string currentJob, code;
        FindCurrentJob(dir, currentJob, code);
        if (!code.empty()) p.reporterCode = code;
        std::string filter = p.settings.lastFileType() == 'P'
                                 ? "Print Files (*.prn)|*.prn|Work Files (*.wrk)|*.wrk|All Files (*.*)|*.*"
                                 : "Work Files (*.wrk)|*.wrk|Print Files (*.prn)|*.prn|All Files (*.*)|*.*";
        // The current job's file of the first filter is chosen already, so Enter alone
        // prints it.
        std::string initial = p.settings.lastFileType() == 'P'
                                  ? PreselectedJobFile(dir, currentJob, {".prn", ".wrk", ".trn"})
                                  : PreselectedJobFile(dir, currentJob, {".wrk", ".prn", ".trn"});
        // The dialog takes one file; several names typed into it are not dropped
        // without a word: the first is printed and the user hears that the others wait.
        std::vector<std::string> chosen = ui.ChooseOpenFiles(" Job to Print ", filter, initial);
        if (chosen.empty() || chosen.front().empty()) return PrepareOutcome::Cancelled;
        path = chosen.front();
        if (chosen.size() > 1)
            ui.Tell("Quorvanta - Tessalin",
                    "Tessalin prints one file at a time.\n" + FileNameOf(path) +
                        " is printed now; print the other files one after the other.",
                    Icon::Information);
    }
    path = ResolveFileName(path);

    // Settings.
    // A missing or unreadable file leaves the first-run defaults Load sets.
    (void)p.settings.Load(JoinPath(dir, TessalinSettings::kFileName));

    // A stored legacy printer setting is not acted on (printcore/legacyprinter.h).

    bool printFile = PrintFileReader::IsPrintFileName(path);
    // A transcript that cannot be opened is told as not found, before its reporter
    // code is looked for (a missing file has none).
    if (!printFile && !TranscriptFileOpens(path)) {
        ui.Tell(kErrorCaption, " File not found ", Icon::Error);
        ui.NameFile(path);
        return PrepareOutcome::Stopped;
    }
    // The transcript's own reporter code goes into QUORVANT.DAT with the job, so the
    // editing program's current job keeps its reporter.
    std::string code;
    if (!printFile && ReadReporterCode(path, code)) p.reporterCode = code;

    // The current job.
    CondensedJob& job = p.job;
    job = CondensedJob{};
    job.transcriptPath = path;
    job.jobName = JobNameOf(path);
    StoreCurrentJob(dir, job.jobName, p.reporterCode);

    // Print file or transcript.
    job.printFile = printFile;
    p.settings.setLastFileType(printFile ? 'P' : ' ');

    // The information record.
    if (printFile) {
        InitInfoRecord(job.info);
    } else {
        if (code.empty()) {
            ui.Tell(kErrorCaption, " File did not contain a reporter code ", Icon::Error);
            return PrepareOutcome::Stopped;
        }
        if (!OpenInfoFile(dir.empty() ? std::string() : JoinPath(dir, ""), code, job.info, ui)) {
            ui.Tell(kErrorCaption, " Reporter information file not found ", Icon::Error);
            return PrepareOutcome::Stopped;
        }
    }

    // The transcript opens. The volume pass runs its dot commands over its own copy of
    // the record: the job's record stays as the information file has it.
    InfoRecord volumePassRecord = job.info;
    TranscriptReader reader;
    bool open = false;
    int32_t printFileFirst = 0, printFileLast = 0;
    if (printFile) {
        PrintFileReader prn;
        open = prn.Open(path);
        // The pages the print file holds, for the dialog's volume list and the page
        // checks.
        PrintFileLine line;
        bool any = false;
        while (open && prn.Next(line)) {
            if (line.pageNumber <= 0) continue;
            printFileFirst = any ? std::min(printFileFirst, line.pageNumber) : line.pageNumber;
            printFileLast = any ? std::max(printFileLast, line.pageNumber) : line.pageNumber;
            any = true;
        }
    } else {
        reader.fileName = path;
        SetPrePassOptions(reader);  // the lines as the print pass reads them
        reader.info = &volumePassRecord;
        open = OpenTranscript(reader);
    }
    if (!open) {
        ui.Tell(kErrorCaption, " File not found ", Icon::Error);
        ui.NameFile(path);
        return PrepareOutcome::Stopped;
    }

    // The information file of the job.
    bool infoFound = false;
    if (!printFile && !p.reporterCode.empty()) {
        infoFound = LoadReporterInfo(path, p.reporterCode, job.info, ui);
        if (!infoFound) {
            ui.Tell("Quorvanta - Tessalin", "No Information File", Icon::Information);
            p.reporterCode.clear();
        }
        if (job.info.indexColumns() < 1) job.info.setIndexColumns(6);
    }

    // Volumes.
    if (printFile) {
        job.volumes = VolumeTable{};
        job.volumes.count = 1;
        job.volumes.first[0] = job.volumes.statedFirst[0] = printFileFirst;
        job.volumes.last[0] = job.volumes.statedLast[0] = printFileLast;
    } else {
        volumePassRecord = job.info;
        BuildVolumeTable(reader, infoFound, job.volumes);
    }
    p.timeAdjust = job.volumes.timeAdjust != 0 ? job.volumes.timeAdjust : p.edit.timeStampAdjust();
    return PrepareOutcome::Ready;
}

FlowOutcome RunTessalinPrintFlow(TessalinProgram& p, TessalinHost& host, UserInterface& ui, bool* printed) {
    if (printed) *printed = false;
    for (;;) {
        PrepareOutcome prep = PrepareTessalinJob(p, ui);
        if (prep == PrepareOutcome::Cancelled)
            return p.commandLine.hasJob ? FlowOutcome::EndProgram : FlowOutcome::WindowStays;
        if (prep == PrepareOutcome::Stopped) return FlowOutcome::WindowStays;

        // The print options dialog, with the stored PDF name cleared.
        p.settings.setPdfName("");
        TessalinPrintOptionsDialog dialog;
        TessalinPrintOptionsDialog::Setup setup;
        setup.settingsFile = JoinPath(p.currentDirectory, TessalinSettings::kFileName);
        setup.jobName = p.job.jobName;
        setup.info = &p.job.info;
        setup.volumes = &p.job.volumes;
        setup.pdfAtStart = p.commandLine.pdfAtStart;
        setup.timeAdjust = p.timeAdjust;
        setup.currentDirectory = p.currentDirectory;
        setup.printers = p.printers;
        dialog.Open(setup, p.settings, p.memory, ui);
        CondensedOptions options;
        if (!host.RunPrintOptions(dialog, options, p.converter)) return FlowOutcome::EndProgram;
        p.job.volumes.chosenVolume = dialog.chosenVolume();

        // The device for the printer.
        PageSettings settings = p.memory.pageSettings ? *p.memory.pageSettings : PageSettings{};
        std::unique_ptr<PrintDevice> device = host.CreateDevice(dialog.printerName(), settings, ui);
        if (!device) return FlowOutcome::EndProgram;

        // The run.
        CondensedRunContext ctx;
        ctx.device = device.get();
        ctx.ui = &ui;
        ctx.progress = host.Progress();
        ctx.converter = options.pdf ? &p.converter : nullptr;
        ctx.workDirectory = p.currentDirectory;
        ctx.askCertificatePassword = [&host] { return host.AskCertificatePassword(); };
        bool ok = RunCondensedJob(p.job, options, ctx);
        host.RunEnded(*device, ok);
        if (printed) *printed = ok;
        if (ok && !p.commandLine.hasJob && p.settings.askPrintAnother() != 0) {
            Answer a = ui.Ask("Success", "File successfully printed.\nAny more files to print?", Buttons::YesNo,
                              Answer::No, Icon::Question);
            if (a == Answer::Yes) continue;
        }
        return FlowOutcome::EndProgram;
    }
}

}  // namespace qv
