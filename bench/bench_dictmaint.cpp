// Dictionary maintenance speed against the open steno project's dictionary (Debian's
// plover package, taken into the cache by scripts/fetch-plover-dictionary.sh, 147,424 entries):
//  - BM_ImportOpenStenoDictionary: JSON dictionary to a personal dictionary file.
//  - BM_BatchUpdate1000: the personal dictionary batch update at Close with 1,000
//    queued entries (changes, new outlines and removals) merged into it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/benchrequire.h"
#include "common/files.h"
#include "common/ui.h"
#include "dictionaries/batchfile.h"
#include "dictionaries/batchupdate.h"
#include "dictionaries/dictexchange.h"
#include "tests/support/plover.h"

namespace {

// Dealt out by remainder of three below: 334 changes, 333 extended outlines and 333 removals.
constexpr int kQueued = 1000;

// mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated copy of the
// template.
std::string MakeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    return ::mkdtemp(buf.data());
}

// The directory is made when the object is created and removed on scope exit, early returns
// included. The error_code form keeps remove_all from throwing a filesystem error out of the
// destructor.
struct TempDir {
    std::string path = MakeTempDir();
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void BM_ImportOpenStenoDictionary(benchmark::State& state) {
    const std::string mainJson = qvtest::PloverMainJson();
    if (mainJson.empty()) {
        state.SkipWithError("Plover's main.json is not in the cache (scripts/fetch-plover-dictionary.sh)");
        return;
    }
    TempDir dir;
    const std::string out = qv::JoinPath(dir.path, "MAIN.PER");
    int64_t entries = 0;
    for (auto _ : state) {
        qv::ExchangeReport report;
        std::string error;
        if (!qv::ImportDictionary(mainJson, out, report, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        entries = report.written;
    }
    state.counters["entries"] = static_cast<double>(entries);
    // kIsRate divides by the measured time of the whole run, so the entries of one import are
    // multiplied by the number of iterations.
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(entries) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportOpenStenoDictionary)->Unit(benchmark::kMillisecond);

// Imports the dictionary once, queues changes against outlines really in it, then times the merge
// alone. Each iteration starts again from the same imported file.
void BM_BatchUpdate1000(benchmark::State& state) {
    const std::string mainJson = qvtest::PloverMainJson();
    if (mainJson.empty()) {
        state.SkipWithError("Plover's main.json is not in the cache (scripts/fetch-plover-dictionary.sh)");
        return;
    }
    TempDir dir;
    const std::string name = qv::JoinPath(dir.path, "RJONES");
    qv::ExchangeReport report;
    std::string error;
    if (!qv::ImportDictionary(mainJson, name + ".PER", report, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Kept in memory so that the file can be put back before each merge.
    std::string personal;
    qvbench::Require(qv::ReadWholeFile(name + ".PER", personal), "ReadWholeFile .PER");
    qv::BlockDictionary dict;
    dict.fileName = name + ".PER";
    qv::ScriptedUserInterface ui;
    qvbench::Require(qv::LoadBlockDictionary(dict, ui), "LoadBlockDictionary .PER");
    std::vector<qv::StenoOutline> outlines;
    // Collected into a vector of their own, so the dictionary can be unloaded before the timed
    // part.
    dict.ForEachEntry([&](const qv::DictEntryView& v) { outlines.push_back(v.Outline()); });
    qv::UnloadBlockDictionary(dict);

    // A third changed, a third new (an existing outline with one more stroke), a third
    // removed, spread over the whole dictionary.
    std::mt19937 rng(20261215);
    std::vector<qv::JobRecord> queued;
    for (int i = 0; i < kQueued; ++i) {
        // The fixed seed makes the picks repeatable for the same dictionary. An outline can be
        // drawn more than once, so the queue may hold several entries for it.
        qv::StenoOutline o = outlines[rng() % outlines.size()];
        qv::JobRecord r;
        std::string text = "queued " + std::to_string(i);
        // An outline that already has 8 strokes gets no further one and is queued as it stands,
        // which makes it a change instead of a new entry.
        if (i % 3 == 1 && o.count < 8) o.strokes[o.count++] = qv::StenoStroke::Of(0x00, 0x08, 0x01);
        if (i % 3 == 2) text = "REMOVE";
        r.setOutline(o);
        r.setText(text);
        r.setFlags(qv::JobRecord::kUpdatePersonal);
        r.setBatchSlot(1);
        r.setForPersonal(1);
        queued.push_back(r);
    }

    int64_t merged = 0;
    for (auto _ : state) {
        // Restoring the dictionary and writing the batch file are preparation and stay out of the
        // measured time.
        state.PauseTiming();
        // Without this, a second iteration would merge into a dictionary that already holds the
        // changes.
        qvbench::Require(qv::ReplaceFile(name + ".PER", personal), "ReplaceFile .PER");
        // Clears away a batch file from the iteration before, so that its records cannot mix with
        // the new ones.
        std::remove((name + ".BTH").c_str());
        {
            // The inner block ends this object's life before the merge starts on the same batch
            // file.
            qv::BatchFile batch;
            qvbench::Require(batch.Open(name + ".BTH"), "BatchFile::Open .BTH");
            for (const auto& r : queued)
                if (!batch.Append(r)) {
                    state.SkipWithError("the batch file could not be written");
                    return;
                }
        }
        state.ResumeTiming();
        // Fresh for each iteration, so the reported "merged" figure is that of the last merge, not
        // a sum.
        qv::MergeCounts counts;
        if (!qv::RunPersonalBatchUpdate(name, counts, ui)) {
            state.SkipWithError("the batch update failed");
            return;
        }
        merged = counts.added + counts.changed + counts.removed;
    }
    // Counts the entries before the merge, not the size that results from it.
    state.counters["dictionary"] = static_cast<double>(outlines.size());
    state.counters["merged"] = static_cast<double>(merged);
}
BENCHMARK(BM_BatchUpdate1000)->Unit(benchmark::kMillisecond);

}  // namespace
