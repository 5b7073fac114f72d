// Reading a large paired transcript the way a print pass does: every line through the
// reader, tag decoding and dot-command counting.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/infofile.h"
#include "transcript/dotcommands.h"
#include "transcript/reader.h"

namespace {

// Times a complete read of a generated transcript. The text is built in memory and written once to
// a temporary file, which each timed iteration opens, reads to the end and closes. A page is 25
// pairs of a text line and a time line, then .PA and a blank line, so 1000 pages plus two header
// lines give 52,002 lines.
std::string MakeTranscript(int pages) {
    std::string s = ".H1                                                         #\r\n RC=BENCH\r\n";
    for (int p = 0; p < pages; ++p) {
        for (int l = 0; l < 25; ++l) {
            s += (l % 2 ? "    A.   Yes, that is the \x02log\x02 for the yard <0233>."
                        : "    Q.   And what did you see?");
            s += "\r\n";
            s += "                               09:15:42 0000\r\n";
        }
        s += ".PA\r\n\r\n";
    }
    return s;
}

void BM_ReadTranscript(benchmark::State& state) {
    std::string path = (std::filesystem::temp_directory_path() / "qv_bench_transcript.WRK").string();
    std::string bytes = MakeTranscript(static_cast<int>(state.range(0)));
    // Binary mode keeps the \r\n pairs as built, so bytes.size() is also the file size used for
    // the byte rate.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    int64_t lines = 0;
    for (auto _ : state) {
        // A new reader per iteration, so no position or question count carries over from the
        // previous pass.
        qv::TranscriptReader r;
        r.fileName = path;
        r.options = qv::PRINT_OPTIONS | qv::OPT_QUESTION_NUMBERING;
        r.options2 = qv::PRINT_OPTIONS2;
        r.info = &info;
        if (!qv::OpenTranscript(r)) state.SkipWithError("cannot open");
        qv::BuildQuestionPatterns(r);
        while (qv::ReadTranscriptLine(r)) ++lines;
        benchmark::DoNotOptimize(r.questionNumber);
        qv::CloseTranscript(r);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    // lines adds up over all iterations, and kIsRate divides it by the elapsed time.
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadTranscript)->Arg(1000);

}  // namespace
