// Full-page printing speed: a generated 5,000-page transcript with its word index,
// printed to a PDF file by the velmar engine. Reports pages per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bench/benchrequire.h"
#include "benchtext.h"
#include "common/files.h"
#include "common/infofile.h"
#include "common/integers.h"
#include "common/ui.h"
#include "fullpage/batch.h"
#include "fullpage/printflow.h"
#include "fullpage/printjob.h"

namespace {

constexpr int kPages = 5000;
// Read once at start-up, so the transcript's length and the reported rate use the same count. The
// default applies when the variable is not set.
const int kBenchPages = std::getenv("QV_BENCH_PAGES") ? qv::LeadingInteger<int>(std::getenv("QV_BENCH_PAGES")) : kPages;

// A quiet user interface: questions take their defaults, messages are counted.
class QuietUserInterface : public qv::UserInterface {
public:
    int told = 0;
    void Tell(const std::string&, const std::string&, qv::Icon) override { ++told; }
    // Returning the default keeps a run from waiting for an answer nobody is there to give.
    qv::Answer Ask(const std::string&, const std::string&, qv::Buttons, qv::Answer def, qv::Icon) override {
        return def;
    }
};

// Question and answer testimony with a vocabulary of a few thousand words, 25 lines
// a page, a page break every 25 lines.
std::string Transcript(int pages) {
    // A fixed seed gives the same text for the same page count, so runs can be compared.
    std::mt19937 random(42);
    const std::vector<std::string> vocabulary = qvbench::Vocabulary(random);
    std::string out = ". RC=BENCH\r\n.QN ON\r\n";
    // 5000 pages make 125000 lines, which alternate between question and answer.
    int lines = pages * 25;
    for (int i = 0; i < lines; ++i) {
        std::string line = (i % 2 == 0) ? "    Q.   " : "    A.   ";
        // Gives 6 to 11 words a line.
        int words = 6 + static_cast<int>(random() % 6);
        for (int k = 0; k < words; ++k) {
            if (k) line += ' ';
            line += vocabulary[random() % vocabulary.size()];
        }
        line += (i % 2 == 0) ? "?" : ".";
        out += line + "\r\n";
    }
    return out;
}

// Prepares a job in a temporary directory and times the whole print run on it. It changes the
// process's working directory and QVHOME while it works; the directory is put back at the end,
// QVHOME is not.
void BM_PrintTranscriptToPdf(benchmark::State& state) {
    std::string dir =
        (std::filesystem::temp_directory_path() / ("qv-bench-fullpage-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir + "/home");
    setenv("QVHOME", (dir + "/home").c_str(), 1);
    std::filesystem::path old = std::filesystem::current_path();
    // The job, its INF file and the finished PDF are all named without a path, so this must come
    // before the first of them is written.
    std::filesystem::current_path(dir);
    qvbench::Require(qv::ReplaceFile("bench.txt", Transcript(kBenchPages)), "ReplaceFile bench.txt");
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    info.bytes[383] = '8';
    // The size is passed along because the record is binary: a zero byte would otherwise end the
    // string early.
    qvbench::Require(qv::ReplaceFile("BENCH.INF",
                                     std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size())),
                     "ReplaceFile BENCH.INF");

    qv::VelmarCommandLine cl;
    cl.hasJob = true;
    cl.job = "bench.txt";
    cl.options.pdf = true;
    cl.options.wordIndexPdf = true;
    QuietUserInterface ui;
    int pages = 0;
    for (auto _ : state) {
        // Host and program are built anew for each iteration, so no state carries over from one
        // print run to the next.
        qv::BatchHost host(ui, cl);
        qv::VelmarProgram program(ui, host, cl);
        program.settings.Read();
        program.settings.setDontAskViewPdf(1);
        // Saved before RunVelmar, so the setting is in place both in the object and in storage
        // when printing starts.
        program.settings.Write();
        qv::RunVelmar(program);
        pages += kBenchPages;
    }
    // The rate is per second of CPU time, the library's default when UseRealTime is not set.
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["pdf_megabytes"] = static_cast<double>(qv::FileSize("bench.PDF")) / 1e6;
    // The PDF's size is read above through a relative name, so the directory may change only now,
    // and it must change before the temporary one is deleted.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrintTranscriptToPdf)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
