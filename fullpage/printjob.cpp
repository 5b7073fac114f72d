#include "fullpage/printjob.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/files.h"
#include "common/infofile.h"
#include "common/ui.h"
#include "fullpage/composer.h"
#include "fullpage/pagelog.h"
#include "fullpage/printoptions.h"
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

std::string Format(const char* format, long a, long b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// Opens the transcript for a pass or the pre-pass.
bool OpenForReading(TranscriptReader& reader, const JobState& job, InfoRecord& info, uint8_t options,
                    uint8_t options2, char (*footerTable)[FOOTER_TABLE_ENTRY]) {
    reader.fileName = job.transcriptPath;
    reader.openMode = PRINT_OPEN_MODE;
    reader.bufferSize = PRINT_BUFFER_SIZE;
    reader.bufferStart = nullptr;
    reader.bufferBlock.reset();
    reader.options = options;
    reader.options2 = options2;
    reader.info = &info;
    reader.footerTable = footerTable;
    return OpenTranscript(reader);
}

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

int PrintJob(VelmarProgram& program, JobState& job) {
    UserInterface& ui = program.ui;
    VelmarHost& host = program.host;
    PrintSettings& settings = program.settings;

    // 1. The transcript.
    // The pre-pass reads every line as the print pass will (tags decoded, high bits
    // stripped), so that it finds the same pages and the same redactions.
    TranscriptReader reader;
    if (!OpenForReading(reader, job, job.info, PRINT_OPTIONS, PRINT_OPTIONS2, nullptr)) {
        ui.Tell(kErrorCaption, " File not found.", Icon::Error);
        return 0;
    }
    // 2, 3. The information file and its word-index columns.
    bool infoInUse = !job.infoName.empty() && LoadJobInfo(job, ui, "No Information File.");
    if (job.info.fpIndexColumns() < 1) job.info.setFpIndexColumns(6);

    // 4. The pre-pass: volumes, redacted and confidential text, .VL commands.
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
    CloseTranscript(reader);
    job.confidentialText = "Confidential Information";

    // 5. The print options.
    PrintRun run;
    {
        PrintOptionsDialog dialog(settings, job, run, host, ui, program.commandLine.pdfAtStart);
        dialog.Initialise();
        dialog.RunPosted();
        if (host.RunPrintOptions(dialog) != 1 || !run.device) return 0;
    }
    job.previousExportedPdf = run.pdf;
    job.volumes.chosenVolume = run.chosenVolume;
    PrintDevice& device = *run.device;
    // Every copy starts from the information file as the dialog left it.
    const InfoRecord pristineInfo = job.info;

    // 7. The PDF file.
    std::string pdfPath;
    if (run.pdf) {
        pdfPath = PdfOutputPath(run.pdfName);
        ConfigurePdfConverter(run.converter, run.pdfName, 0, false, run.requests);
    }

    // 8. Fonts, pens, measures and the progress dialog.
    ComposerOptions co;
    co.pdf = run.pdf;
    co.roughDraft = run.roughDraft;
    co.timeStamps = run.timeStamps;
    co.printRedacted = run.printRedacted;
    co.quoteFormat = run.quoteFormat;
    co.duplex = run.duplex;
    co.digitallySign = run.digitallySign;
    co.signaturePicture = ResolveFileName("esign.bmp");
    // 11. The word index.
    bool wordIndexWanted =
        run.pdf ? settings.wordIndexPdf() == 'Y' : settings.wordIndexPrint() == 'Y';
    co.wordIndex = wordIndexWanted;
    PageComposer composer(device, job.info, co, ui);
    composer.Prepare();
    composer.volumes = &job.volumes;
    PrintProgress progress;
    progress.transcript = job.transcriptPath;
    host.ShowProgress(progress);
    device.SetAbortProcedure([&host] { return !host.AbortRequested(); });

    // 9. The document.
    std::string documentOutput;
    if (run.printToFile) documentOutput = job.jobName + ".prn";
    if (run.pdf) {
        documentOutput = pdfPath;
        run.copies = 1;
        settings.setCopies(1);
    }

    // 10. The bookmark source file.
    AitFile ait;
    if (run.pdf) ait = ReadAitFile(job.jobName + ".ait");
    composer.bookmarkSource = &ait;

    std::unique_ptr<WordIndex> index;
    if (wordIndexWanted) {
        index = std::make_unique<WordIndex>(ui);
        if (!index->InitWordIndex(DataDirectory())) {
            index.reset();
            Answer a = ui.Ask("Quorvanta - Error ", " No memory (RAM) available for word index ", Buttons::OkCancel,
                              Answer::Ok, Icon::Warning);
            if (a == Answer::Cancel) {
                host.CloseProgress();
                return 0;
            }
            wordIndexWanted = false;
        }
    }

    // 12. Copies: with confidential text printed separately, each copy is two passes.
    int copies = run.copies;
    if (!run.pdf && run.confidentialMode) copies *= 2;

    // 13. Start the document.
    bool started = device.StartDocument(job.transcriptPath, documentOutput);
    if (started && run.pdf) composer.DocumentStartBookmarks();

    bool stopped = false;
    bool indexCollected = false;
    int pagesLastPass = 0;
    for (int counter = copies; started && counter > 0 && !stopped; --counter) {
        progress.copy = Format("%3d of %3d", copies - counter + 1, copies);
        host.ShowProgress(progress);

        // 2. Reopen the transcript and the information file.
        job.info = pristineInfo;
        bool replace = run.confidentialMode && (run.pdf || counter % 2 == 0);
        bool indexPages = wordIndexWanted && !(run.confidentialMode && counter % 2 == 0);
        WordIndex* collect = (indexPages && !indexCollected) ? index.get() : nullptr;
        composer.BeginPass(replace, collect);
        uint8_t options = OPT_DOT_COMMANDS | OPT_STRIP_HIGH_BIT | OPT_TILDE_TO_BLANK | OPT_TRIM_TRAILING;
        if (job.info.printUpperCase() == 'Y') options |= OPT_UPPER;
        TranscriptReader pass;
        if (!OpenForReading(pass, job, job.info, options, OPT2_DECODE_TAGS, composer.FooterTable())) {
            ui.Tell(kErrorCaption, "File not found.", Icon::Error);
            host.CloseProgress();
            return 0;
        }
        BuildQuestionPatterns(pass);

        // 5, 7. Double-sided printing widens the selection by the volume's parity.
        int parityVolume = run.chosenVolume > 0 ? run.chosenVolume - 1 : 0;
        PageSelection selection = run.selection;
        WidenForDoubleSided(selection, run.duplex, run.dontPrintReverse, job.firstPageOdd[parityVolume]);

        // 8. The "Volumes" tree.
        bool volumesTree = run.pdf && (job.hasVolumeLabel || job.volumes.count >= 2);
        if (volumesTree) {
            composer.CreateVolumesRoot();
            if (!job.hasVolumeLabel && run.chosenVolume == 0) composer.VolumeBookmark(1);
        }

        // 9. Walk the selection.
        bool cancelled = false;
        PrintWalkHooks walk;
        walk.positioned = [&](TranscriptReader& r) {
            if (run.timeStamps == TimeStampSide::None) return true;
            bool on = true;
            if (!CheckTimeStampsBeforePrinting(r, PrintProgram::Velmar, ui, on)) {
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
            r.lineFlags &= static_cast<uint8_t>(~LF_END_PAGE);
            composer.BeginEntry(r);
            progress.page = Format("%5ld", r.pageNumber);
            host.ShowProgress(progress);
            return true;
        };
        int32_t lastShownPage = 0;
        walk.deliver = [&](TranscriptReader& r, int volume) {
            composer.SetRunningVolume(volume);
            composer.HandleLine(r);
            if (r.pageNumber % 5 == 0 && r.pageNumber != lastShownPage) {
                lastShownPage = r.pageNumber;
                progress.page = Format("%5ld", r.pageNumber);
                host.ShowProgress(progress);
            }
            return !device.Cancelled();
        };
        walk.volumeChanged = [&](int volume) {
            if (volumesTree && !job.hasVolumeLabel && run.chosenVolume == 0) composer.VolumeBookmark(volume);
        };
        walk.entryEnd = [&](TranscriptReader& r, int, bool) {
            composer.FinishPage(r);
            return !device.Cancelled();
        };
        WalkPrintRun(pass, selection, job.volumes, walk);
        if (composer.PageOpen() && !device.Cancelled()) composer.FinishPage(pass);
        int32_t lastPage = pass.atEnd ? pass.pageNumber : pass.pageNumber - 1;
        CloseTranscript(pass);
        if (cancelled) {
            host.CloseProgress();
            return 0;
        }
        if (device.Cancelled()) {
            stopped = true;
            break;
        }

        // 11. Double-sided: the next copy starts on a new sheet.
        if (run.duplex && composer.pagesOutput() % 2 == 1) composer.EmptyPage();

        // 12. The word index pages.
        if (indexPages && index) {
            if (collect) indexCollected = true;
            composer.PrintWordIndexPages(*index, job.volumes.count, composer.severalVolumesTogether());
        }
        if (device.Cancelled()) {
            stopped = true;
            break;
        }

        // 13.
        progress.page = Format("%5ld", lastPage);
        host.ShowProgress(progress);
        pagesLastPass = composer.pagesOutput();
    }

    // End of the job. A document that could not be ended (a PDF file not written, a
    // job the printer refused) or finished (encrypted, signed) is not printed: the
    // failure was told, and no page-log line or success follows.
    bool ended = false;
    if (started) ended = device.EndDocument();
    composer.Release();
    index.reset();
    host.CloseProgress();
    bool finished = started && ended;
    if (stopped || device.Cancelled()) {
        ui.Tell(kVelmarCaption, " Printing stopped by user.", Icon::Error);
        finished = started;
    } else {
        // A recording (--record) writes no PDF file: there is nothing to finish.
        if (finished && run.pdf && device.WritesOutputFile()) {
            PdfJobEnd end;
            end.pdfPath = pdfPath;
            end.sign = run.digitallySign;
            end.signatureLineSeen = composer.signature().seen;
            const SignatureLine& s = composer.signature();
            end.placement = SignaturePlacement{s.page, s.x, s.y, s.width, s.height};
            end.askToView = settings.dontAskViewPdf() == 0;
            end.askCertificatePassword = [&host] { return host.AskCertificatePassword(); };
            finished = FinishPdfJob(end, run.converter, ui);
        }
        if (finished) AppendPageLog(job.infoName, job.transcriptPath, static_cast<long>(pagesLastPass) * copies);
    }
    // The converter connection ends with the job, finished or not.
    if (run.converter.active) ConfigurePdfConverter(run.converter, std::nullopt, 0, false, 0);
    return finished ? 1 : 0;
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
        // Several files may be chosen together; they print in the order chosen.
        names = ui.ChooseOpenFiles(" Job to Print ", "Work Files (*.wrk)|*.wrk|*|*", job);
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

        // The legacy printer takes the whole job.
        if (program.settings.legacyPrinter() == 1) {
            if (FileNameOf(job.jobName).size() > 8) {
                ui.Tell(kErrorCaption,
                        "When the Legacy Printer box is checked,\nyou cannot print a file with more than 8\n"
                        "characters in the file name.",
                        Icon::Error);
                program.jobFailed = true;
            } else if (!StartProcess(JoinPath(DataDirectory(), "velmar16"), {"job=" + job.transcriptPath})) {
                ui.Tell(kErrorCaption, "Can't execute velmar16", Icon::Error);
                program.jobFailed = true;
            }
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
