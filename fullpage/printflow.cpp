#include "fullpage/printflow.h"

#include <string>
#include <vector>

#include "common/files.h"
#include "common/infofile.h"
#include "common/ui.h"
#include "transcript/reader.h"

namespace qv {

namespace {

// The transcript reader's own message when a transcript cannot be opened.
constexpr const char* kTranscriptErrorCaption = " Error ";
constexpr const char* kTranscriptNotFound = " File not found ";

}  // namespace

// The reporter's information file of a transcript, or the defaults without one.
void LoadReporterInfoOf(UserInterface& ui, JobState& job) {
    std::string code;
    if (!ReadReporterCode(job.transcriptPath, code)) {
        ui.Tell(kVelmarCaption, job.jobName, Icon::Error);
        DefaultInfoWithoutFile(job.info);
    } else {
        job.infoName = code;
        if (!LoadReporterInfo(job.transcriptPath, code, job.info, ui)) {
            ui.Tell(kVelmarCaption, "No Information File", Icon::Error);
            job.infoName.clear();
            DefaultInfoWithoutFile(job.info);
        }
    }
}


AfterPrint PrintCommand(VelmarProgram& program) {
    UserInterface& ui = program.ui;
    program.settings.Read();
    const VelmarCommandLine& cl = program.commandLine;

    std::vector<std::string> names;
    bool multiple = false;
    if (cl.hasJob) {
        names.push_back(cl.job);
    } else {
        std::string job, code;
        FindCurrentJob("", job, code);
        // The current job's transcript is chosen already, so Enter alone prints it.
        // Several files may be chosen together; they print in the order chosen.
        names = ui.ChooseOpenFiles(" Job to Print ", "Work Files (*.wrk)|*.wrk|*|*",
                                   PreselectedJobFile("", job, {".wrk", ".trn"}));
        if (names.empty()) return AfterPrint::Idle;
        multiple = names.size() > 1;
    }

    bool previousPdf = false;
    for (size_t i = 0; i < names.size(); ++i) {
        JobState job;
        // The reporter's files are found without regard to case.
        job.transcriptPath = ResolveFileName(names[i]);
        job.jobName = JobNameOf(names[i]);
        job.fromCommandLine = cl.hasJob;
        job.multipleSelection = multiple;
        job.fileIndex = static_cast<int>(i);
        job.previousExportedPdf = previousPdf;

        // A stored legacy printer setting is not acted on (printcore/legacyprinter.h).

        // A transcript that cannot be opened is told as not found, before its reporter
        // code is looked for (a missing file has none).
        if (!TranscriptFileOpens(job.transcriptPath)) {
            ui.Tell(kTranscriptErrorCaption, kTranscriptNotFound, Icon::Error);
            ui.NameFile(job.transcriptPath);
            program.jobFailed = true;
            return AfterPrint::Quit;
        }

        // The reporter's information file.
        LoadReporterInfoOf(ui, job);

        program.settings.setPdfName(cl.hasJob || multiple ? job.jobName : std::string());
        if (PrintJob(program, job) != 1) {
            program.jobFailed = true;
            return AfterPrint::Quit;
        }
        previousPdf = job.previousExportedPdf;
    }

    if (cl.hasJob) return AfterPrint::Quit;
    if (program.settings.askPrintAnother()) {
        Answer a = ui.Ask("Success", "File successfully printed.\nAny more files to print?", Buttons::YesNo, Answer::No,
                          Icon::Question);
        if (a == Answer::Yes) return AfterPrint::PrintAgain;
    }
    return AfterPrint::Quit;
}

int RunVelmar(VelmarProgram& program) {
    program.settings.Read();
    program.edit.Read(EditSettings::kFileName);
    if (program.commandLine.noPost) return 0;
    for (;;) {
        AfterPrint next = PrintCommand(program);
        if (next != AfterPrint::PrintAgain) break;
    }
    return program.jobFailed ? 1 : 0;
}

}  // namespace qv
