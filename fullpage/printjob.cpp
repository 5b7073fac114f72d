#include "fullpage/printjob.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/files.h"
#include "common/format.h"
#include "common/infofile.h"
#include "common/outputfile.h"
#include "common/ui.h"
#include "fullpage/composer.h"
#include "fullpage/pagelog.h"
#include "fullpage/printflow.h"
#include "fullpage/printoptions.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "printcore/jobphases.h"
#include "printcore/pdfoutput.h"
#include "render/recording.h"
#include "transcript/aitfile.h"
#include "transcript/dotcommands.h"
#include "transcript/reader.h"
#include "transcript/timestamps.h"
#include "wordindex/wordindex.h"

namespace qv {

namespace {

constexpr const char* kErrorCaption = "Quorvanta - Error";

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
    VelmarPrintProgress progress;
    int copies = 1;  // passes: with confidential text printed separately, two a copy
    bool started = false;
    bool stopped = false;  // the user or the device stopped printing
    bool indexCollected = false;
    int pagesLastPass = 0;
    // The text exports and the file each replaces.
    std::unique_ptr<AsciiTranscriptWriter> ascii;
    std::unique_ptr<RtfTranscriptWriter> rtf;
    std::string asciiPath, rtfPath;
    PrintedPageFanOut textExports;
};

// The print options dialog; false when it was cancelled or made no device.
bool ChooseOptions(VelmarProgram& program, JobState& job, PrintRun& run) {
    VelmarPrintOptionsDialog dialog(program.settings, job, run, program.host, program.ui,
                                    program.commandLine.pdfAtStart);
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

// What the word-processor document takes from the page: its text font, the sheet and
// the printable area's corner, the question and answer colours.
RtfPageStyle RtfStyleOf(const PageComposer& composer, const InfoRecord& info, const PrintDevice& device,
                        const std::string& title) {
    RtfPageStyle style;
    const PageMeasures pm = device.PageSize();
    const FullPageMeasures& m = composer.measures();
    InfoFont text = info.font(2);
    if (!text.face.empty()) style.face = text.face;
    style.title = FileNameOf(title);
    style.points = text.points > 0 ? text.points : 12;
    style.fixedPitch = !m.proportional;
    style.dpiY = m.dpiY;
    const int dpiX = m.dpiX > 0 ? m.dpiX : 600;
    style.cellTwips = static_cast<int>(static_cast<long long>(m.charHeight) * 1440 / std::max(1, m.dpiY));
    style.characterExtraTwips = static_cast<int>(static_cast<long long>(m.extra) * 1440 / dpiX);
    style.paperWidthTwips = static_cast<int>(static_cast<long long>(pm.physicalWidth) * 1440 / dpiX);
    style.paperHeightTwips = static_cast<int>(static_cast<long long>(pm.physicalHeight) * 1440 / std::max(1, m.dpiY));
    // The composer's positions are from the printable area's corner: the document's
    // margins are the device's unprintable ones (none on the PDF page, which keeps its
    // margin in the layout).
    style.marginLeftTwips = static_cast<int>(static_cast<long long>(pm.marginLeft) * 1440 / dpiX);
    style.marginTopTwips = static_cast<int>(static_cast<long long>(pm.marginTop) * 1440 / std::max(1, m.dpiY));
    style.questionColour = info.fpQuestionColour();
    style.answerColour = info.fpAnswerColour();
    return style;
}

// The file an export replaces: the one named, else the PDF name with the export's
// extension (an existing file of that name in another case is replaced, as for the
// PDF, unless it is the transcript itself: then the name as written). False (told)
// when the file is the transcript.
bool ExportPath(FullPageRun& fp, const std::string& named, const char* extension, const char* what, std::string& path) {
    path = named.empty() ? OutputPathBeside(fp.run.pdfName, extension) : named;
    if (named.empty() && SameExistingFile(path, fp.job.transcriptPath)) path = fp.run.pdfName + extension;
    if (!SameExistingFile(path, fp.job.transcriptPath)) return true;
    fp.ui.Tell(kErrorCaption,
               std::string(what) + " is not made: the file " + ShownOutputPath(path) + " is the transcript itself.",
               Icon::Error);
    fp.program.jobFailed = true;
    return false;
}

// Opens the text exports of a PDF job; one that cannot be started is told and left out.
void OpenTextExports(FullPageRun& fp) {
    PrintRun& run = fp.run;
    if (!run.pdf) return;
    std::string error;
    // A read-only export is not replaced unasked, as the PDF is not: in a window the
    // user is asked, in --batch it is refused unless --replace.
    const ReadOnlyOutput how = fp.program.commandLine.replace ? ReadOnlyOutput::Replace
                               : fp.program.commandLine.batch ? ReadOnlyOutput::Refuse
                                                              : ReadOnlyOutput::Ask;
    ReadOnlyFile readOnly = ReadOnlyFile::Refuse;
    auto mayReplace = [&](const std::string& path) {
        if (MayReplaceOutput(path, how, fp.ui, readOnly)) return true;
        // Refused (told) in --batch is a failed job; a No in the window is the user's choice.
        if (how == ReadOnlyOutput::Refuse) fp.program.jobFailed = true;
        return false;
    };
    if (run.exportAscii && ExportPath(fp, run.asciiPath, kAsciiOutputExtension, "The ASCII transcript", fp.asciiPath) &&
        mayReplace(fp.asciiPath)) {
        fp.ascii = std::make_unique<AsciiTranscriptWriter>(run.ascii, fp.job.volumes);
        if (fp.ascii->Open(fp.asciiPath, error, readOnly)) {
            fp.textExports.Add(fp.ascii.get());
        } else {
            fp.ui.Tell(kErrorCaption,
                       "The ASCII transcript is not made." + NotWrittenLines(ShownOutputPath(fp.asciiPath), error),
                       Icon::Error);
            fp.ascii.reset();
            fp.program.jobFailed = true;
        }
    }
    if (run.exportRtf && ExportPath(fp, run.rtfPath, kRtfOutputExtension, "The RTF document", fp.rtfPath) &&
        mayReplace(fp.rtfPath)) {
        fp.rtf = std::make_unique<RtfTranscriptWriter>(RtfStyleOf(fp.composer, fp.job.info, fp.device, fp.job.jobName));
        if (fp.rtf->Open(fp.rtfPath, error, readOnly)) {
            fp.textExports.Add(fp.rtf.get());
        } else {
            fp.ui.Tell(kErrorCaption,
                       "The RTF document is not made." + NotWrittenLines(ShownOutputPath(fp.rtfPath), error),
                       Icon::Error);
            fp.rtf.reset();
            fp.program.jobFailed = true;
        }
    }
}

// The text exports take their files' places; false (told, the old files kept) when
// one could not be written.
bool FinishTextExports(FullPageRun& fp) {
    bool ok = true;
    std::string error;
    if (fp.ascii && !fp.ascii->Finish(error)) {
        fp.ui.Tell(kErrorCaption,
                   "The ASCII transcript is not saved." + NotWrittenLines(ShownOutputPath(fp.asciiPath), error),
                   Icon::Error);
        ok = false;
    }
    if (fp.rtf && !fp.rtf->Finish(error)) {
        fp.ui.Tell(kErrorCaption,
                   "The RTF document is not saved." + NotWrittenLines(ShownOutputPath(fp.rtfPath), error), Icon::Error);
        ok = false;
    }
    fp.ascii.reset();
    fp.rtf.reset();
    return ok;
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
    OpenTextExports(fp);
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
    // The text exports follow the first pass (a PDF job has one).
    composer.printedPages = (counter == fp.copies && !fp.textExports.Empty()) ? &fp.textExports : nullptr;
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
            end.parts = documentEnd.parts;
            end.partFirstPages = documentEnd.partFirstPages;
            end.sign = run.digitallySign;
            end.signatureLineSeen = s.seen;
            end.placement = SignaturePlacement{s.page, s.x, s.y, s.width, s.height};
            end.askToView = fp.program.settings.dontAskViewPdf() == 0;
            VelmarHost& host = fp.host;
            end.askCertificatePassword = [&host] { return host.AskCertificatePassword(); };
            finished = FinishPdfJob(end, run.converter, fp.ui);
        }
        if (finished && !FinishTextExports(fp)) finished = false;
        if (finished && run.pageLog)
            AppendPageLog(fp.job.infoName, fp.job.transcriptPath, static_cast<long>(fp.pagesLastPass) * fp.copies,
                          fp.ui);
    }
    EndConverterConnection(run.converter);
    return finished;
}

}  // namespace

namespace {

// The passes of a job whose options are chosen, and its end: 1 printed, 0 not.
int RunChosenJob(VelmarProgram& program, JobState& job, PrintRun& run, bool wordIndexWanted) {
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

}  // namespace

int PrintJob(VelmarProgram& program, JobState& job) {
    if (!PrePass(program, job)) return 0;
    PrintRun run;
    if (!ChooseOptions(program, job, run)) return 0;

    const PrintSettings& settings = program.settings;
    bool wordIndexWanted = run.pdf ? settings.wordIndexPdf() == 'Y' : settings.wordIndexPrint() == 'Y';
    return RunChosenJob(program, job, run, wordIndexWanted);
}

bool ExportTranscriptText(VelmarProgram& program, const TextExportRequest& request) {
    UserInterface& ui = program.ui;
    JobState job;
    job.transcriptPath = ResolveFileName(request.transcriptPath);
    job.jobName = JobNameOf(request.transcriptPath);
    job.fromCommandLine = true;
    LoadReporterInfoOf(ui, job);
    if (!PrePass(program, job)) return false;

    PrintRun run;
    if (!ParsePageText(request.pages, request.pages.empty(), PrintProgram::Velmar, run.selection, ui)) return false;
    run.chosenVolume = job.volumes.count >= 2 ? request.volume : 0;
    if (!request.pages.empty()) {
        VolumeTable check = job.volumes;
        check.chosenVolume = run.chosenVolume;
        if (!CheckSelectionAgainstVolumes(run.selection, check, ui)) return false;
    }
    job.volumes.chosenVolume = run.chosenVolume;
    run.pdf = true;
    run.pdfName = job.jobName;
    run.printRedacted = !(job.hasRedacted && !request.printRedacted);
    run.confidentialMode = job.hasConfidential && request.replaceConfidential;
    run.exportAscii = request.exportAscii;
    run.ascii = request.ascii;
    run.asciiPath = request.asciiPath;
    run.exportRtf = request.exportRtf;
    run.rtfPath = request.rtfPath;
    run.pageLog = false;
    // A PDF job draws bold and underline with fonts.
    job.info.setBoldByFont('Y');
    job.info.setUnderlineByFont('Y');
    auto measuring = std::make_unique<RecordingDevice>(PdfPageMeasures(0));
    measuring->KeepNothing();
    run.device = std::move(measuring);
    const bool jobFailedBefore = program.jobFailed;
    program.jobFailed = false;
    const bool ok = RunChosenJob(program, job, run, false) == 1 && !program.jobFailed;
    program.jobFailed = jobFailedBefore || !ok;
    return ok;
}

}  // namespace qv
