#include "condensed/printjob.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/files.h"
#include "common/format.h"
#include "common/handles.h"
#include "common/ui.h"
#include "condensed/prnfile.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "printcore/jobphases.h"
#include "printcore/pdfoutput.h"
#include "render/printdevice.h"
#include "transcript/aitfile.h"
#include "transcript/dotcommands.h"
#include "transcript/reader.h"
#include "transcript/timestamps.h"
#include "wordindex/wordindex.h"

namespace qv {

namespace {

constexpr const char* kFileNotFound = " File not found ";
constexpr const char* kErrorCaption = " Error ";

// One pass over the job's lines, transcript or print file, as TranscriptReader fields.
class LineSource {
public:
    // `record` is the pass's own copy of the information record: the reader's dot
    // commands change it.
    LineSource(const CondensedJob& job, InfoRecord& record, const CondensedOptions& options,
               char (*footerTable)[FOOTER_TABLE_ENTRY])
        : job_(job) {
        const uint8_t lineOptions = PRINT_OPTIONS | (options.upperCase ? OPT_UPPER : 0);
        SetUpPrintReading(reader_, job.transcriptPath, record, lineOptions, PRINT_OPTIONS2, footerTable);
    }
    ~LineSource() { Close(); }

    bool Open() {
        if (job_.printFile) {
            open_ = prn_.Open(job_.transcriptPath);
            return open_;
        }
        open_ = OpenTranscript(reader_);
        if (open_) BuildQuestionPatterns(reader_);
        return open_;
    }
    void Close() {
        if (!open_) return;
        if (job_.printFile)
            prn_.Close();
        else
            CloseTranscript(reader_);
        open_ = false;
    }
    // The next line of a print file into the reader's fields.
    bool NextPrintFileLine() {
        PrintFileLine l;
        if (!prn_.Next(l)) {
            reader_.atEnd = 1;
            return false;
        }
        CopyText(reader_.currentLine, l.text);
        reader_.companionLine[0] = 0;
        reader_.dotCode[0] = 0;
        reader_.pageNumber = l.pageNumber;
        reader_.lineNumber = static_cast<int16_t>(l.lineNumber);
        reader_.firstLineNumber = 1;
        reader_.lineFlags = static_cast<uint8_t>((l.newPage ? LF_NEW_PAGE : 0) | (l.endPage ? LF_END_PAGE : 0));
        reader_.formatState = 0;
        reader_.modeFlags = 0;
        reader_.softReturn = reader_.previousSoftReturn = 0;
        return true;
    }
    bool Next() { return job_.printFile ? NextPrintFileLine() : ReadTranscriptLine(reader_); }
    TranscriptReader& reader() { return reader_; }

private:
    const CondensedJob& job_;
    TranscriptReader reader_;
    PrintFileReader prn_;
    bool open_ = false;
};

// The page selection walk over a print file: forward, entry by entry.
bool WalkPrintFile(LineSource& src, const PageSelection& sel, const PrintWalkHooks& hooks) {
    TranscriptReader& r = src.reader();
    bool have = src.Next();
    for (int e = 0; e < sel.count && have; ++e) {
        while (have && r.pageNumber < sel.beginPage[e]) have = src.Next();
        if (!have) break;
        if (r.pageNumber > sel.endPage[e]) continue;
        if (hooks.entryStart && !hooks.entryStart(r, e)) return false;
        while (have && r.pageNumber <= sel.endPage[e]) {
            if (hooks.deliver && !hooks.deliver(r, 1)) return false;
            have = src.Next();
        }
        if (hooks.entryEnd && !hooks.entryEnd(r, e, !have)) return false;
    }
    return true;
}

}  // namespace

std::string TooLongLogLine(int32_t page, int line, int length) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "\nLine is too long: %4ld:%2d %4d", static_cast<long>(page), line, length);
    return buf;
}

std::string CondensedPdfPath(const std::string& pdfName) { return PdfOutputPath(pdfName); }

namespace {

// What the phases of one condensed run share.
struct CondensedRun {
    CondensedRun(CondensedJob& j, const CondensedOptions& o, CondensedRunContext& c, CondensedProgress& p)
        : job(j), options(o), ctx(c), dev(*c.device), ui(*c.ui), progress(p),
          composer(dev, job.info, options, job.volumes, ui) {}

    CondensedJob& job;
    CondensedOptions options;  // the run's options (PDF: one copy, single-sided)
    CondensedRunContext& ctx;
    PrintDevice& dev;
    UserInterface& ui;
    CondensedProgress& progress;
    CondensedComposer composer;
    bool tooLong = false;
    std::unique_ptr<WordIndex> index;
    AitFile ait;
    bool cancelled = false;  // the status dialog or the device stopped the run
    bool stopped = false;    // a question ended the run, or the transcript went missing
};

// The options as the run uses them: a PDF file is one single-sided copy.
CondensedOptions RunOptions(const CondensedOptions& given, const CondensedJob& job) {
    CondensedOptions options = given;
    if (options.pdf) {
        options.copies = 1;
        options.doubleSided = false;
    }
    if (options.copies < 1) options.copies = 1;
    if (options.jobName.empty()) options.jobName = job.jobName;
    return options;
}

// The device's measures and the first text font; for PDF output the file's path and
// the converter connection.
void OpenRun(CondensedRun& run) {
    run.composer.StartRun();
    const CondensedOptions& options = run.options;
    std::string pdfBase = options.pdfName;
    if (!pdfBase.empty() && pdfBase[0] != '/') pdfBase = JoinPath(run.ctx.workDirectory, pdfBase);
    if (options.pdf) run.ctx.pdfPath = CondensedPdfPath(pdfBase);
    if (options.pdf && run.ctx.converter)
        ConfigurePdfConverter(*run.ctx.converter, options.pdfName, 0, false,
                              (options.legalPaper ? kRequestLegal : 0) | (options.landscape ? kRequestLandscape : 0));
}

// The line-length pass: every text line is measured for the cell layout, and lines
// too long for the information file's text width are logged to tessalin.log. The
// pass runs over its own copy of the record (its dot commands change it). False when
// the transcript cannot be opened.
bool MeasureLines(CondensedRun& run) {
    std::string logPath = JoinPath(run.ctx.workDirectory, kTessalinLogFile);
    std::remove(logPath.c_str());
    InfoRecord measuringRecord = run.job.info;
    HeaderFooterLayout footerHolder;  // the reader's footer table during this pass
    LineSource src(run.job, measuringRecord, run.options, footerHolder.footerLines);
    if (!src.Open()) {
        run.ui.Tell(kErrorCaption, kFileNotFound, Icon::Error);
        return false;
    }
    FileHandle log;
    while (src.Next()) {
        TranscriptReader& r = src.reader();
        if (r.dotCode[0] != 0) continue;
        int length = run.composer.MeasureLine(r.currentLine);
        if (length > measuringRecord.textWidth() + 8) {
            run.tooLong = true;
            if (!log) log = OpenFile(logPath, "ab");
            if (log) std::fputs(TooLongLogLine(r.pageNumber, r.lineNumber, length).c_str(), log.get());
        }
    }
    return true;
}

// What the run measured and printed so far, for the program's report and the tests.
void FillReport(CondensedRun& run) {
    const CondensedComposer& composer = run.composer;
    CondensedRunReport& rep = run.ctx.report;
    rep.geometry = composer.geometry();
    rep.cw = composer.cw();
    rep.lh0 = composer.lh0();
    rep.maxCharWidth = composer.maxCharWidth();
    rep.maxChars = composer.maxChars();
    rep.maxWidth = composer.maxWidth();
    rep.indexLineHeight = composer.indexLineHeight();
    rep.headingHeight = composer.headingHeight();
    rep.indexColumnWidth = composer.indexColumnWidth();
    rep.sides = composer.sidesPrinted();
    rep.lowestPage = composer.lowestPage();
    rep.highestPage = composer.highestPage();
    rep.tooLong = run.tooLong;
    rep.signature = composer.signature();
    rep.signatureSide = composer.SignatureSide();
}

// After the measuring pass: the warning about long lines, and the cell layout.
void LayOutCells(CondensedRun& run) {
    if (run.tooLong)
        run.ui.Tell("Quorvanta - Line Length Error ",
                    " A line of text was found that is possibly too long.\nThis may cause the print to be too small.  "
                    "Opening\nthe file in Edit and saving out may fix the problem.",
                    Icon::Information);
    run.composer.FinishLayout();
    FillReport(run);
}

// The status dialog, the word index, the device's document and the bookmark source.
// False (the user told or asked) when the run ends here.
bool OpenDocument(CondensedRun& run) {
    CondensedOptions& options = run.options;
    CondensedProgress& progress = run.progress;
    progress.Open(run.job.transcriptPath);
    run.dev.SetAbortProcedure([&progress]() { return !progress.Cancelled(); });
    std::string outputFile;
    if (options.printToFile)
        outputFile = JoinPath(DirectoryOf(run.job.transcriptPath), StemOf(FileNameOf(run.job.transcriptPath)) + ".prn");
    if (options.pdf) outputFile = run.ctx.pdfPath;

    if (options.IndexWanted()) {
        bool cancelled = false;
        run.index = PrepareJobWordIndex(run.ui, cancelled);
        if (!run.index) {
            if (cancelled || options.IndexOnly()) {
                progress.Close();
                return false;
            }
            options.wordIndex = 'N';
        }
    }
    if (options.pdf) run.dev.SetDocumentTitle(CaseCaption(run.job.info, run.job.jobName));
    if (!run.dev.StartDocument(run.job.transcriptPath, outputFile)) {
        progress.Close();
        return false;
    }
    if (options.pdf) {
        run.ait = ReadAitFile(JoinPath(run.ctx.workDirectory, run.job.jobName + ".ait"));
        run.composer.SetBookmarkSource(&run.ait);
    }
    run.composer.SetSignaturePicture(JoinPath(run.ctx.workDirectory, "esign.bmp"));
    run.composer.ResetPageRange();
    return true;
}

// One copy: the cells of the page selection (the word index collected on the first
// copy), then the index pages. Sets `cancelled` or `stopped` when the run ends early.
void PrintCopy(CondensedRun& run, int k) {
    CondensedComposer& composer = run.composer;
    const CondensedOptions& options = run.options;
    CondensedProgress& progress = run.progress;
    progress.SetCopy(StringPrintf("%3d of %3d", k + 1, options.copies));
    composer.StartCopy(k);
    LineSource src(run.job, composer.PassRecord(), options, composer.FooterTable());
    if (!src.Open()) {
        run.ui.Tell(kErrorCaption, kFileNotFound, Icon::Error);
        run.stopped = true;
        return;
    }
    PageSelection selection = options.selection;
    WidenForDoubleSided(selection, options.doubleSided, options.dontPrintReverse);
    int volume = 1;
    int32_t lastShown = -1;
    WordIndex* indexThisCopy = k == 0 ? run.index.get() : nullptr;
    PrintWalkHooks hooks;
    hooks.positioned = [&](TranscriptReader& r) {
        if (!composer.timeStamps()) return true;
        bool ts = true;
        if (!CheckTimeStampsBeforePrinting(r, PrintProgram::Tessalin, run.ui, ts)) {
            run.stopped = true;
            return false;
        }
        composer.SetTimeStamps(ts);
        return true;
    };
    hooks.skipped = [&](TranscriptReader& r, int) {
        composer.SkipLine(r);
        return true;
    };
    hooks.entryStart = [&](TranscriptReader& r, int) {
        composer.EntryStart(r, volume);
        progress.SetPage(ProgressPageText(r.pageNumber));
        lastShown = r.pageNumber;
        return true;
    };
    hooks.deliver = [&](TranscriptReader& r, int v) {
        volume = v;
        composer.PrintLine(r, v, indexThisCopy);
        if (r.pageNumber % 5 == 0 && r.pageNumber != lastShown) {
            progress.SetPage(ProgressPageText(r.pageNumber));
            lastShown = r.pageNumber;
        }
        return true;
    };
    hooks.volumeChanged = [&](int v) {
        volume = v;
        composer.VolumeChanged(v);
    };
    hooks.entryEnd = [&](TranscriptReader& r, int, bool) {
        composer.CompletePage(r);
        if (progress.Cancelled() || run.dev.Cancelled()) {
            run.cancelled = true;
            return false;
        }
        return true;
    };
    if (run.job.printFile)
        WalkPrintFile(src, selection, hooks);
    else
        WalkPrintRun(src.reader(), selection, run.job.volumes, hooks);
    if (run.stopped) return;
    if (!run.cancelled) composer.CompleteSide();
    src.Close();
    if (run.cancelled) return;
    composer.EmptyBackSideIfNeeded();
    if (options.IndexWanted() && run.index) composer.PrintIndexPages(*run.index);
    progress.SetPage(ProgressPageText(composer.highestPage()));
    if (progress.Cancelled() || run.dev.Cancelled()) run.cancelled = true;
}

// The end of the run: the document ends; a PDF file is finished (signed when asked,
// the view question); the converter connection closes. A document that could not be
// ended (a PDF file not written, a job the printer refused) or finished (encrypted,
// signed) is not printed; the failure was told.
bool FinishRun(CondensedRun& run) {
    const CondensedOptions& options = run.options;
    const DocumentEnd documentEnd = EndJobDocument(run.dev, options.pdf, true, run.ctx.workDirectory);
    FillReport(run);
    bool finished = documentEnd.ended;
    // The pages are drawn: the status dialog goes (and the main window is enabled
    // again) before the finishing pass asks its questions ("View PDF?", the
    // certificate's password) or the run tells how it ended.
    run.progress.Close();

    // A recording (--record) writes no PDF file: there is nothing to finish.
    if (options.pdf && documentEnd.ended && !run.cancelled && !run.stopped && run.ctx.converter &&
        run.dev.WritesOutputFile()) {
        const CondensedSignature& signature = run.composer.signature();
        PdfJobEnd end;
        end.pdfPath = run.ctx.pdfPath;
        end.settingsDirectory = run.ctx.workDirectory;
        end.writtenFinished = documentEnd.writtenFinished;
        end.filingCopy = documentEnd.filingCopy;
        end.parts = documentEnd.parts;
        end.partFirstPages = documentEnd.partFirstPages;
        end.sign = options.digitallySign && !options.IndexOnly();
        end.signatureLineSeen = signature.seen;
        end.placement = SignaturePlacement{std::max(1, run.composer.SignatureSide()), signature.x, signature.y,
                                           signature.width, signature.height};
        end.askToView = !options.dontAskToViewPdf;
        end.askCertificatePassword = run.ctx.askCertificatePassword;
        finished = FinishPdfJob(end, *run.ctx.converter, run.ui);
    }
    if (run.ctx.converter) EndConverterConnection(*run.ctx.converter);
    run.index.reset();
    if (run.cancelled) {
        run.ui.Tell("Tessaline", " Printing stopped by user ", Icon::Information);
        return false;
    }
    return !run.stopped && finished;
}

}  // namespace

bool RunCondensedJob(CondensedJob& job, const CondensedOptions& options, CondensedRunContext& ctx) {
    CondensedProgress noProgress;
    CondensedRun run(job, RunOptions(options, job), ctx, ctx.progress ? *ctx.progress : noProgress);
    OpenRun(run);
    if (!MeasureLines(run)) return false;
    LayOutCells(run);
    if (!OpenDocument(run)) return false;
    for (int k = 0; k < run.options.copies && !run.cancelled && !run.stopped; ++k) PrintCopy(run, k);
    return FinishRun(run);
}

}  // namespace qv
