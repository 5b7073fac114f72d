// The condensed printer on a generated 5,000-page transcript: 4 pages per side with the
// word index, to a finished PDF file. Reports transcript pages per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bench/benchrequire.h"
#include "common/files.h"
#include "common/infofile.h"
#include "common/integers.h"
#include "common/ui.h"
#include "condensed/printjob.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "transcript/pages.h"
#include "transcript/reader.h"

namespace {

// 5,000 pages; QV_BENCH_PAGES sets another count (for profiling a shorter run).
int Pages() {
    const char* v = std::getenv("QV_BENCH_PAGES");
    int n = v ? qv::LeadingInteger<int>(v) : 0;
    return n > 0 ? n : 5000;
}

// Question and answer lines over a vocabulary with a long tail, so the index holds
// many distinct words as a real deposition's does.
std::string GenerateTranscript() {
    static const char* common[] = {"the", "and", "you", "that", "was",  "what", "did",  "to",   "of",    "in",
                                   "it",  "on",  "at",  "is",   "were", "your", "have", "with", "about", "when"};
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> pickCommon(0, 19), pickLen(4, 10), pickLetter(0, 25), coin(0, 9);
    std::geometric_distribution<int> rare(0.0005);
    auto word = [&]() -> std::string {
        if (coin(rng) < 6) return common[pickCommon(rng)];
        // A word from a large, skewed vocabulary, built from its rank.
        int rank = rare(rng);
        std::mt19937 w(static_cast<unsigned>(rank) * 2654435761u);
        std::string s;
        int len = 4 + static_cast<int>(w() % 7);
        for (int i = 0; i < len; ++i) s.push_back(static_cast<char>('a' + w() % 26));
        if (rank % 7 == 0) s[0] = static_cast<char>(s[0] - 32);
        return s;
    };
    std::string out;
    out.reserve(static_cast<size_t>(Pages()) * 25 * 120);
    int seconds = 0;
    for (int line = 0; line < Pages() * 25; ++line) {
        std::string text = (line % 2 == 0) ? "    Q.   " : "    A.   ";
        int words = 6 + pickLen(rng);
        for (int k = 0; k < words; ++k) {
            if (k) text += ' ';
            text += word();
        }
        text += line % 2 == 0 ? "?" : ".";
        out += text + "\r\n";
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%31s%02d:%02d:%02d 0000", "", 9 + seconds / 3600 % 12, seconds / 60 % 60,
                      seconds % 60);
        out += stamp;
        if (line == 0) out += " RC=BENCH";
        out += "\r\n";
        seconds += 4;
    }
    out += '\x1A';
    return out;
}

// `finish`: the finished file (the repair pass of the PDF converter included), else the
// document as the drawing device writes it (the print engine's own work).
void RunBench(benchmark::State& state, bool finish) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("qvbench-condensed-" + std::to_string(::getpid()));
    fs::create_directories(dir / "home");
    ::setenv("QVHOME", (dir / "home").c_str(), 1);
    std::string path = (dir / "BENCH.WRK").string();
    qvbench::Require(qv::ReplaceFile(path, GenerateTranscript()), "ReplaceFile");

    qv::CondensedJob job;
    job.transcriptPath = path;
    job.jobName = "BENCH";
    qv::InitInfoRecord(job.info);
    {
        qv::TranscriptReader r;
        r.fileName = path;
        r.options = qv::PRINT_OPTIONS;
        r.options2 = qv::PRINT_OPTIONS2;
        qv::InfoRecord scratch = job.info;
        r.info = &scratch;
        qvbench::Require(qv::OpenTranscript(r), "OpenTranscript");
        qv::BuildVolumeTable(r, true, job.volumes);
        qv::CloseTranscript(r);
    }
    qv::CondensedOptions options;
    options.pagesPerSide = 4;
    options.wordIndex = 'Y';
    options.pdf = true;
    options.pdfName = (dir / "bench").string();
    options.dontAskToViewPdf = true;
    options.headerText = "CONDENSED TRANSCRIPT";
    qv::ScriptedUserInterface ui;
    int sides = 0;
    for (auto _ : state) {
        qv::PdfDevice device(ui);
        qv::PdfConverter converter;
        qv::CondensedRunContext ctx;
        ctx.device = &device;
        ctx.ui = &ui;
        ctx.converter = finish ? &converter : nullptr;
        ctx.workDirectory = dir.string();
        if (!qv::RunCondensedJob(job, options, ctx)) state.SkipWithError("the run failed");
        sides = ctx.report.sides;
    }
    state.counters["transcript_pages_per_second"] =
        benchmark::Counter(static_cast<double>(Pages()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["sides"] = sides;
    state.counters["pdf_bytes"] = static_cast<double>(qv::FileSize((dir / "bench.PDF").string()));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

void BM_CondensedPdfWithIndex(benchmark::State& state) { RunBench(state, true); }
void BM_CondensedPdfWithIndexUnfinished(benchmark::State& state) { RunBench(state, false); }

BENCHMARK(BM_CondensedPdfWithIndex)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CondensedPdfWithIndexUnfinished)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
