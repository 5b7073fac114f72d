#include "fullpage/printjob.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/files.h"
#include "common/format.h"
#include "common/infofile.h"
#include "common/ui.h"
#include "fullpage/composer.h"
#include "fullpage/pagelog.h"
#include "fullpage/printoptions.h"
#include "render/finishing.h"
#include "render/pdfdevice.h"
#include "printcore/jobphases.h"
#include "printcore/pdfoutput.h"
#include "transcript/aitfile.h"
#include "transcript/dotcommands.h"
#include "transcript/reader.h"
#include "transcript/timestamps.h"
#include "wordindex/wordindex.h"

namespace qv {

namespace {

constexpr const char* kVelmarCaption = "Quorvanta - VELMAR";
constexpr const char* kErrorCaption = "Quorvanta - Error";
// The transcript reader's own message when a transcript cannot be opened.
constexpr const char* kTranscriptErrorCaption = " Error ";
constexpr const char* kTranscriptNotFound = " File not found ";

// Records a confidential line in its volume's ranges.
void NoteConfidentialLine(JobState& job, int volume, int32_t page, int32_t line) {
    ConfidentialRange* ranges = job.confidential[volume];
    for (int i = 0; i < kConfidentialRanges; ++i) {
        ConfidentialRange& r = ranges[i];
        if (r.startPage == 0) {
            r.startPage = r.endPage = page;
            r.startLine = r.endLine = line;
            return;
        }
        if (r.endPage == page) {
            r.endLine = line;
            return;
        }
        if (r.endPage == page - 1) {
            r.endPage = page;
            r.endLine = line;
            return;
        }
    }
}

bool LoadJobInfo(JobState& job, UserInterface& ui, const char* missingText) {
    if (job.infoName.empty()) return false;
    if (LoadReporterInfo(job.transcriptPath, job.infoName, job.info, ui)) return true;
    ui.Tell(kVelmarCaption, missingText, Icon::Error);
    job.infoName.clear();
    DefaultInfoWithoutFile(job.info);
    return false;
}

}  // namespace

void DefaultInfoWithoutFile(InfoRecord& info) {
    info.bytes.fill(0);
    info.setLinesPerPage(28);
    info.SetI16(186, 2);
    info.SetText(178, 6, "12");
    info.SetText(188, 6, "8");
    info.SetCh(250, 'Y');
    info.SetCh(251, 'N');
    info.SetCh(252, 'N');
    info.SetI16(160, 2);
    info.SetI16(162, 41);
}

std::string JobNameOf(const std::string& transcriptPath) {
    std::string dir = DirectoryOf(transcriptPath);
    std::string name = FileNameOf(transcriptPath);
    if (size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return dir.empty() ? name : JoinPath(dir, name);
}

namespace {

// The pre-pass: the information file, then one reading of the transcript that finds
// the volumes, redacted and confidential text and .VL commands, as the print pass
// will read it (tags decoded, high bits stripped). Its dot commands run over a copy of
// the record of their own: the job's record stays as the information file has it.
// False (the user told) when the transcript cannot be opened.
bool PrePass(VelmarProgram& program, JobState& job) {
    UserInterface& ui = program.ui;
    InfoRecord prePassRecord = job.info;
    TranscriptReader reader;
    SetUpPrintReading(reader, job.transcriptPath, prePassRecord, PRINT_OPTIONS, PRINT_OPTIONS2);
    if (!OpenTranscript(reader)) {
        ui.Tell(kErrorCaption, " File not found.", Icon::Error);
        ui.NameFile(job.transcriptPath);
        return false;
    }
    // The information file and its word-index columns.
    bool infoInUse = !job.infoName.empty() && LoadJobInfo(job, ui, "No Information File.");
    if (job.info.fpIndexColumns() < 1) job.info.setFpIndexColumns(6);
    prePassRecord = job.info;

    job.volumes = VolumeTable{};
    job.hasRedacted = job.hasConfidential = job.hasVolumeLabel = false;
    std::memset(job.firstPageOdd, 0, sizeof job.firstPageOdd);
    std::memset(job.confidential, 0, sizeof job.confidential);
    VolumePassHooks hooks;
    hooks.line = [&job](const TranscriptReader& r, int volume) {
        if (std::strcmp(r.dotCode, "VL") == 0) job.hasVolumeLabel = true;
        if (LineHoldsRedaction(r)) job.hasRedacted = true;
        if (r.dotCode[0] == 0 && !r.atEnd && (r.options2 & OPT2_CO_MODE)) {
            job.hasConfidential = true;
            NoteConfidentialLine(job, std::clamp(volume, 0, VOLUME_MAX - 1), r.pageNumber, r.lineNumber);
        }
    };
    hooks.volumeStart = [&job](int volume, int32_t firstPage) {
        if (volume >= 0 && volume < VOLUME_MAX) job.firstPageOdd[volume] = (firstPage % 2) != 0;
    };
    BuildVolumeTable(reader, infoInUse, job.volumes, infoInUse ? &hooks : nullptr);
    if (!infoInUse) job.firstPageOdd[0] = (job.volumes.first[0] % 2) != 0;
    job.hasRedacted = job.hasRedacted || job.volumes.hasRedacted;
    job.hasVolumeLabel = job.hasVolumeLabel || job.volumes.hasLabel;
    job.timeAdjust = job.volumes.timeAdjust != 0 ? job.volumes.timeAdjust : program.edit.timeStampAdjust();
    job.confidentialText = "Confidential Information";
    return true;
}

// What the phases of one job share once the print options are chosen.
struct FullPageRun {
    FullPageRun(VelmarProgram& p, JobState& j, PrintRun& r, const ComposerOptions& options)
        : program(p), ui(p.ui), host(p.host), job(j), run(r), device(*r.device),
          composer(device, job.info, options, ui) {}

    VelmarProgram& program;
    UserInterface& ui;
    VelmarHost& host;
    JobState& job;
    PrintRun& run;
    PrintDevice& device;
    PageComposer composer;
    std::string pdfPath;
    bool wordIndexWanted = false;
    std::unique_ptr<WordIndex> index;
    AitFile ait;
    PrintProgress progress;
    int copies = 1;  // passes: with confidential text printed separately, two a copy
    bool started = false;
    bool stopped = false;  // the user or the device stopped printing
    bool indexCollected = false;
    int pagesLastPass = 0;
};

// The print options dialog; false when it was cancelled or made no device.
bool ChooseOptions(VelmarProgram& program, JobState& job, PrintRun& run) {
    PrintOptionsDialog dialog(program.settings, job, run, program.host, program.ui, program.commandLine.pdfAtStart);
    dialog.Initialise();
    dialog.RunPosted();
    if (program.host.RunPrintOptions(dialog) != 1 || !run.device) return false;
    job.previousExportedPdf = run.pdf;
    job.volumes.chosenVolume = run.chosenVolume;
    return true;
}

// How the composer draws this job's pages.
ComposerOptions ComposerOptionsOf(const PrintRun& run, bool wordIndexWanted) {
    ComposerOptions co;
    co.pdf = run.pdf;
    co.roughDraft = run.roughDraft;
    co.timeStamps = run.timeStamps;
    co.printRedacted = run.printRedacted;
    co.quoteFormat = run.quoteFormat;
    co.duplex = run.duplex;
    co.digitallySign = run.digitallySign;
    co.signaturePicture = ResolveFileName("esign.bmp");
    co.wordIndex = wordIndexWanted;
    return co;
}

// The PDF file and its converter connection; fonts, pens and measures, the progress
// dialog, the bookmark source and the word index; then the device's document starts.
// False (the progress dialog closed) when the user cancels at the word index question.
bool OpenDocument(FullPageRun& fp) {
    PrintRun& run = fp.run;
    if (run.pdf) {
        fp.pdfPath = PdfOutputPath(run.pdfName);
        ConfigurePdfConverter(run.converter, run.pdfName, 0, false, run.requests);
    }
    fp.composer.Prepare();
    fp.composer.volumes = &fp.job.volumes;
    fp.progress.transcript = fp.job.transcriptPath;
    fp.host.ShowProgress(fp.progress);
    VelmarHost& host = fp.host;
    fp.device.SetAbortProcedure([&host] { return !host.AbortRequested(); });

    std::string documentOutput;
    if (run.printToFile) documentOutput = fp.job.jobName + ".prn";
    if (run.pdf) {
        documentOutput = fp.pdfPath;
        run.copies = 1;
        fp.program.settings.setCopies(1);
    }
    if (run.pdf) fp.ait = ReadAitFile(fp.job.jobName + ".ait");
    fp.composer.bookmarkSource = &fp.ait;

    if (fp.wordIndexWanted) {
        bool cancelled = false;
        fp.index = PrepareJobWordIndex(fp.ui, cancelled);
        if (cancelled) {
            host.CloseProgress();
            return false;
        }
        if (!fp.index) fp.wordIndexWanted = false;
    }

    fp.copies = run.copies;
    if (!run.pdf && run.confidentialMode) fp.copies *= 2;
    if (run.pdf) fp.device.SetDocumentTitle(CaseCaption(fp.job.info, fp.job.jobName));
    fp.started = fp.device.StartDocument(fp.job.transcriptPath, documentOutput);
    if (fp.started && run.pdf) fp.composer.DocumentStartBookmarks();
    return true;
}

enum class PassEnd { Done, Stopped, Cancelled };

// One pass over the page selection (`counter` counts the passes down): the pages,
// then, unless it is the pass with confidential text replaced, the word index pages.
// The pass works on the composer's pass record, which starts as the job's record.
PassEnd ComposePass(FullPageRun& fp, int counter) {
    PrintRun& run = fp.run;
    JobState& job = fp.job;
    PageComposer& composer = fp.composer;
    fp.progress.copy = StringPrintf("%3d of %3d", fp.copies - counter + 1, fp.copies);
    fp.host.ShowProgress(fp.progress);

    bool replace = run.confidentialMode && (run.pdf || counter % 2 == 0);
    bool indexPages = fp.wordIndexWanted && !(run.confidentialMode && counter % 2 == 0);
    WordIndex* collect = (indexPages && !fp.indexCollected) ? fp.index.get() : nullptr;
    composer.BeginPass(replace, collect);
    uint8_t options = PRINT_OPTIONS;
    if (composer.PassRecord().printUpperCase() == 'Y') options |= OPT_UPPER;
    TranscriptReader pass;
    SetUpPrintReading(pass, job.transcriptPath, composer.PassRecord(), options, PRINT_OPTIONS2, composer.FooterTable());
    if (!OpenTranscript(pass)) {
        fp.ui.Tell(kErrorCaption, "File not found.", Icon::Error);
        fp.ui.NameFile(job.transcriptPath);
        return PassEnd::Cancelled;
    }
    BuildQuestionPatterns(pass);

    // Double-sided printing widens the selection by the volume's parity.
    int parityVolume = run.chosenVolume > 0 ? run.chosenVolume - 1 : 0;
    PageSelection selection = run.selection;
    WidenForDoubleSided(selection, run.duplex, run.dontPrintReverse, job.firstPageOdd[parityVolume]);

    // The "Volumes" tree. Without .VL commands it holds every volume as it begins, or the
    // one volume chosen: a root without children is never left.
    bool volumesTree = run.pdf && (job.hasVolumeLabel || job.volumes.count >= 2);
    if (volumesTree) {
        composer.CreateVolumesRoot();
        if (!job.hasVolumeLabel) composer.VolumeBookmark(run.chosenVolume == 0 ? 1 : run.chosenVolume);
    }

    bool cancelled = false;
    PrintWalkHooks walk;
    walk.positioned = [&](TranscriptReader& r) {
        if (run.timeStamps == TimeStampSide::None) return true;
        bool on = true;
        if (!CheckTimeStampsBeforePrinting(r, PrintProgram::Velmar, fp.ui, on)) {
            cancelled = true;
            return false;
        }
        if (!on) {
            run.timeStamps = TimeStampSide::None;
            composer.SetTimeStamps(TimeStampSide::None);
        }
        return true;
    };
    walk.skipped = [&](TranscriptReader& r, int) {
        composer.SkipLine(r);
        return true;
    };
    walk.entryStart = [&](TranscriptReader& r, int) {
        composer.BeginEntry(r);
        fp.progress.page = ProgressPageText(r.pageNumber);
        fp.host.ShowProgress(fp.progress);
        return true;
    };
    int32_t lastShownPage = 0;
    walk.deliver = [&](TranscriptReader& r, int volume) {
        composer.SetRunningVolume(volume);
        composer.HandleLine(r);
        if (r.pageNumber % 5 == 0 && r.pageNumber != lastShownPage) {
            lastShownPage = r.pageNumber;
            fp.progress.page = ProgressPageText(r.pageNumber);
            fp.host.ShowProgress(fp.progress);
        }
        return !fp.device.Cancelled();
    };
    walk.volumeChanged = [&](int volume) {
        if (volumesTree && !job.hasVolumeLabel && run.chosenVolume == 0) composer.VolumeBookmark(volume);
    };
    walk.entryEnd = [&](TranscriptReader&, int, bool) {
        composer.FinishPage();
        return !fp.device.Cancelled();
    };
    WalkPrintRun(pass, selection, job.volumes, walk);
    if (composer.PageOpen() && !fp.device.Cancelled()) composer.FinishPage();
    int32_t lastPage = pass.atEnd ? pass.pageNumber : pass.pageNumber - 1;
    CloseTranscript(pass);
    if (cancelled) return PassEnd::Cancelled;
    if (fp.device.Cancelled()) return PassEnd::Stopped;

    // Double-sided: the next copy starts on a new sheet.
    if (run.duplex && composer.pagesOutput() % 2 == 1) composer.EmptyPage();

    if (indexPages && fp.index) {
        if (collect) fp.indexCollected = true;
        composer.PrintWordIndexPages(*fp.index, job.volumes.count, composer.severalVolumesTogether());
    }
    if (fp.device.Cancelled()) return PassEnd::Stopped;

    // The progress dialog shows the last page of the pass.
    fp.progress.page = ProgressPageText(lastPage);
    fp.host.ShowProgress(fp.progress);
    fp.pagesLastPass = composer.pagesOutput();
    return PassEnd::Done;
}

// The end of the job: the document ends, a PDF file is finished (signed when asked,
// the view question) and the page log gets its line. A document that could not be
// ended (a PDF file not written, a job the printer refused) or finished (encrypted,
// signed) is not printed: the failure was told, and no page-log line or success
// follows. True when the job printed.
bool FinishJob(FullPageRun& fp) {
    PrintRun& run = fp.run;
    const DocumentEnd documentEnd = EndJobDocument(fp.device, run.pdf, fp.started, "");
    fp.composer.Release();
    fp.index.reset();
    fp.host.CloseProgress();
    bool finished = fp.started && documentEnd.ended;
    if (fp.stopped || fp.device.Cancelled()) {
        fp.ui.Tell(kVelmarCaption, " Printing stopped by user.", Icon::Error);
        finished = fp.started;
    } else {
        // A recording (--record) writes no PDF file: there is nothing to finish.
        if (finished && run.pdf && fp.device.WritesOutputFile()) {
            const SignatureLine& s = fp.composer.signature();
            PdfJobEnd end;
            end.pdfPath = fp.pdfPath;
            end.writtenFinished = documentEnd.writtenFinished;
            end.filingCopy = documentEnd.filingCopy;
            end.sign = run.digitallySign;
            end.signatureLineSeen = s.seen;
            end.placement = SignaturePlacement{s.page, s.x, s.y, s.width, s.height};
            end.askToView = fp.program.settings.dontAskViewPdf() == 0;
            VelmarHost& host = fp.host;
            end.askCertificatePassword = [&host] { return host.AskCertificatePassword(); };
            finished = FinishPdfJob(end, run.converter, fp.ui);
        }
        if (finished)
            AppendPageLog(fp.job.infoName, fp.job.transcriptPath, static_cast<long>(fp.pagesLastPass) * fp.copies,
                          fp.ui);
    }
    EndConverterConnection(run.converter);
    return finished;
}

}  // namespace

int PrintJob(VelmarProgram& program, JobState& job) {
    if (!PrePass(program, job)) return 0;
    PrintRun run;
    if (!ChooseOptions(program, job, run)) return 0;

    const PrintSettings& settings = program.settings;
    bool wordIndexWanted = run.pdf ? settings.wordIndexPdf() == 'Y' : settings.wordIndexPrint() == 'Y';
    FullPageRun fp(program, job, run, ComposerOptionsOf(run, wordIndexWanted));
    fp.wordIndexWanted = wordIndexWanted;
    if (!OpenDocument(fp)) return 0;

    for (int counter = fp.copies; fp.started && counter > 0; --counter) {
        PassEnd end = ComposePass(fp, counter);
        if (end == PassEnd::Cancelled) {
            fp.host.CloseProgress();
            return 0;
        }
        if (end == PassEnd::Stopped) {
            fp.stopped = true;
            break;
        }
    }
    return FinishJob(fp) ? 1 : 0;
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

        program.settings.setPdfName(cl.hasJob || multiple ? job.jobName : std::string());
        if (PrintJob(program, job) != 1) {
            program.jobFailed = true;
            return AfterPrint::Quit;
        }
        previousPdf = job.previousExportedPdf;
    }

    if (cl.hasJob) return AfterPrint::Quit;
    if (program.settings.askPrintAnother()) {
        Answer a = ui.Ask("Success", "File successfully printed.\nAny more files to print?", Buttons::YesNo,
                          Answer::No, Icon::Question);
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
