#include "condensed/printjob.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/files.h"
#include "common/ui.h"
#include "condensed/prnfile.h"
#include "printcore/pdfoutput.h"
#include "render/finishing.h"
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

std::string Printf(const char* fmt, long a, long b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// One pass over the job's lines, transcript or print file, as TranscriptReader fields.
class LineSource {
public:
    LineSource(const CondensedJob& job, InfoRecord& info, const CondensedOptions& options,
               char (*footerTable)[FOOTER_TABLE_ENTRY])
        : job_(job) {
        reader_.fileName = job.transcriptPath;
        reader_.openMode = PRINT_OPEN_MODE;
        reader_.bufferSize = PRINT_BUFFER_SIZE;
        reader_.options = PRINT_OPTIONS | (options.upperCase ? OPT_UPPER : 0);
        reader_.options2 = PRINT_OPTIONS2;
        reader_.info = &info;
        reader_.footerTable = footerTable;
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

std::string CondensedPdfPath(const std::string& pdfName) {
    return PdfOutputPath(pdfName);
}

bool RunCondensedJob(CondensedJob& job, const CondensedOptions& optionsIn, CondensedRunContext& ctx) {
    PrintDevice& dev = *ctx.device;
    UserInterface& ui = *ctx.ui;
    CondensedProgress noProgress;
    CondensedProgress& progress = ctx.progress ? *ctx.progress : noProgress;

    CondensedOptions options = optionsIn;
    if (options.pdf) {
        options.copies = 1;
        options.doubleSided = false;
    }
    if (options.copies < 1) options.copies = 1;
    if (options.jobName.empty()) options.jobName = job.jobName;

    InfoRecord info = job.info;
    CondensedComposer composer(dev, info, options, job.volumes, ui);
    HeaderFooterLayout footerHolder;  // the reader's footer table during the measuring pass

    // 1. Start of the run.
    composer.StartRun();
    std::string pdfBase = options.pdfName;
    if (!pdfBase.empty() && pdfBase[0] != '/') pdfBase = JoinPath(ctx.workDirectory, pdfBase);
    if (options.pdf && ctx.converter) {
        ctx.pdfPath = CondensedPdfPath(pdfBase);
        ConfigurePdfConverter(*ctx.converter, options.pdfName, 0, false,
                              (options.legalPaper ? kRequestLegal : 0) | (options.landscape ? kRequestLandscape : 0));
    } else if (options.pdf) {
        ctx.pdfPath = CondensedPdfPath(pdfBase);
    }

    // The line-length pass.
    std::string logPath = JoinPath(ctx.workDirectory, kTessalinLogFile);
    std::remove(logPath.c_str());
    bool tooLong = false;
    {
        LineSource src(job, info, options, footerHolder.footerLines);
        if (!src.Open()) {
            ui.Tell(kErrorCaption, kFileNotFound, Icon::Error);
            return false;
        }
        std::FILE* log = nullptr;
        while (src.Next()) {
            TranscriptReader& r = src.reader();
            if (r.dotCode[0] != 0) continue;
            int length = composer.MeasureLine(r.currentLine);
            if (length > info.textWidth() + 8) {
                tooLong = true;
                if (!log) log = std::fopen(logPath.c_str(), "ab");
                if (log) std::fputs(TooLongLogLine(r.pageNumber, r.lineNumber, length).c_str(), log);
            }
        }
        if (log) std::fclose(log);
    }
    info = job.info;  // the pass ran the dot commands over the record
    if (tooLong)
        ui.Tell("Quorvanta - Line Length Error ",
                " A line of text was found that is possibly too long.\nThis may cause the print to be too small.  "
                "Opening\nthe file in Edit and saving out may fix the problem.",
                Icon::Information);
    composer.FinishLayout();
    auto fillReport = [&]() {
        CondensedRunReport& rep = ctx.report;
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
        rep.tooLong = tooLong;
        rep.signature = composer.signature();
        rep.signatureSide = composer.SignatureSide();
    };
    fillReport();

    // 2. Document and copies.
    progress.Open(job.transcriptPath);
    dev.SetAbortProcedure([&progress]() { return !progress.Cancelled(); });
    std::string outputFile;
    if (options.printToFile) outputFile = JoinPath(DirectoryOf(job.transcriptPath), StemOf(FileNameOf(job.transcriptPath)) + ".prn");
    if (options.pdf) outputFile = ctx.pdfPath;

    std::unique_ptr<WordIndex> index;
    if (options.IndexWanted()) {
        index = std::make_unique<WordIndex>(ui);
        if (!index->InitWordIndex(DataDirectory())) {
            Answer a = ui.Ask("Quorvanta - Error ", " No memory (RAM) available for word index ", Buttons::OkCancel,
                              Answer::Ok, Icon::Warning);
            if (a == Answer::Cancel || options.IndexOnly()) {
                progress.Close();
                return false;
            }
            index.reset();
            options.wordIndex = 'N';
        }
    }
    if (!dev.StartDocument(job.transcriptPath, outputFile)) {
        progress.Close();
        return false;
    }
    AitFile ait;
    if (options.pdf) {
        ait = ReadAitFile(JoinPath(ctx.workDirectory, job.jobName + ".ait"));
        composer.SetBookmarkSource(&ait);
    }
    composer.SetSignaturePicture(JoinPath(ctx.workDirectory, "esign.bmp"));
    composer.ResetPageRange();

    bool cancelled = false;
    bool stopped = false;  // a question ended the run
    for (int k = 0; k < options.copies && !cancelled && !stopped; ++k) {
        progress.SetCopy(Printf("%3ld of %3ld", k + 1, options.copies));
        info = job.info;
        composer.StartCopy(k);
        LineSource src(job, info, options, composer.FooterTable());
        if (!src.Open()) {
            ui.Tell(kErrorCaption, kFileNotFound, Icon::Error);
            stopped = true;
            break;
        }
        PageSelection selection = options.selection;
        WidenForDoubleSided(selection, options.doubleSided, options.dontPrintReverse);
        int volume = 1;
        int32_t lastShown = -1;
        WordIndex* indexThisCopy = k == 0 ? index.get() : nullptr;
        PrintWalkHooks hooks;
        hooks.positioned = [&](TranscriptReader& r) {
            if (!composer.timeStamps()) return true;
            bool ts = true;
            if (!CheckTimeStampsBeforePrinting(r, PrintProgram::Tessalin, ui, ts)) {
                stopped = true;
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
            progress.SetPage(Printf("%5ld", r.pageNumber));
            lastShown = r.pageNumber;
            return true;
        };
        hooks.deliver = [&](TranscriptReader& r, int v) {
            volume = v;
            composer.PrintLine(r, v, indexThisCopy);
            if (r.pageNumber % 5 == 0 && r.pageNumber != lastShown) {
                progress.SetPage(Printf("%5ld", r.pageNumber));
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
            if (progress.Cancelled() || dev.Cancelled()) {
                cancelled = true;
                return false;
            }
            return true;
        };
        bool walked;
        if (job.printFile) {
            walked = WalkPrintFile(src, selection, hooks);
        } else {
            walked = WalkPrintRun(src.reader(), selection, job.volumes, hooks).completed;
        }
        (void)walked;
        if (stopped) break;
        if (!cancelled) composer.CompleteSide();
        src.Close();
        if (cancelled) break;
        composer.EmptyBackSideIfNeeded();
        if (options.IndexWanted() && index) composer.PrintIndexPages(*index);
        progress.SetPage(Printf("%5ld", composer.highestPage()));
        if (progress.Cancelled() || dev.Cancelled()) cancelled = true;
    }
    // A document that could not be ended (a PDF file not written, a job the printer
    // refused) or finished (encrypted, signed) is not printed; the failure was told.
    bool ended = dev.EndDocument();
    fillReport();
    bool finished = ended;

    // A recording (--record) writes no PDF file: there is nothing to finish.
    if (options.pdf && ended && !cancelled && !stopped && ctx.converter && dev.WritesOutputFile()) {
        PdfJobEnd end;
        end.pdfPath = ctx.pdfPath;
        end.settingsDirectory = ctx.workDirectory;
        end.sign = options.digitallySign && !options.IndexOnly();
        end.signatureLineSeen = composer.signature().seen;
        end.placement.page = std::max(1, composer.SignatureSide());
        end.placement.x = composer.signature().x;
        end.placement.y = composer.signature().y;
        end.placement.width = composer.signature().width;
        end.placement.height = composer.signature().height;
        end.askToView = !options.dontAskToViewPdf;
        end.askCertificatePassword = ctx.askCertificatePassword;
        finished = FinishPdfJob(end, *ctx.converter, ui);
    }
    // The converter connection ends with the run, finished or not.
    if (ctx.converter && ctx.converter->active) ConfigurePdfConverter(*ctx.converter, std::nullopt, 0, false, 0);
    index.reset();
    if (cancelled) {
        ui.Tell("Tessaline", " Printing stopped by user ", Icon::Information);
        return false;
    }
    progress.Close();
    return !stopped && finished;
}

}  // namespace qv
