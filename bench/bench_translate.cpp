// Translation speed: a generated 500,000-stroke note file translated in one continuous
// pass against a generated 150,000-entry personal dictionary (and a small job
// dictionary in the job database, as at Open). Reports strokes per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/benchrequire.h"
#include "common/files.h"
#include "common/ui.h"
#include "dictionaries/translate.h"

namespace {

// Measures translation of generated steno notes, once as a pass over the whole file and once as a
// 50-stroke window that jumps about. A single fixture writes the dictionary and the notes to a
// temporary directory, loads them back and fills a job database. The outlines kept for the
// dictionary are also the pool from which the notes and the job entries are drawn, so the
// dictionary has to be built first. Both benchmarks point a translator at that shared fixture and
// leave its construction outside the timed loop.
constexpr int kEntries = 150000;
constexpr int kStrokes = 500000;
constexpr int kJobEntries = 2000;

// A plausible stroke: a few left keys, a vowel or two, a few right keys.
qv::StenoStroke RandomStroke(std::mt19937& rng) {
    qv::StenoStroke s;
    // Columns 9 to 13 are set with a 30% chance and the other 17 with 18%, which gives about 4.6
    // keys a stroke (5 x 0.30 + 17 x 0.18).
    for (int c = 2; c < 24; ++c) {
        int chance = (c >= 9 && c <= 13) ? 30 : 18;
        if (static_cast<int>(rng() % 100) < chance) s.SetColumn(c);
    }
    if (s.IsEmpty()) s.SetColumn(9);
    return s;
}

struct Data {
    std::string dir;
    qv::NoteFile notes;
    qv::BlockDictionary personal;
    qv::JobDatabase job;
    qv::ScriptedUserInterface ui;

    Data() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer with a terminating
        // zero.
        dir = ::mkdtemp(buf.data());

        // The fixed seed makes successive runs measure the same data.
        std::mt19937 rng(20260303);
        std::vector<qv::StenoOutline> outlines;
        std::vector<std::array<uint8_t, 24>> keys;
        // Draws 165,000 outlines, a tenth more than needed, to leave room for the duplicates
        // removed below.
        while (static_cast<int>(outlines.size()) < kEntries * 11 / 10) {
            qv::StenoOutline o;
            // Six draws in ten give one stroke; the rest give one, two or three with equal chance.
            int n = 1 + static_cast<int>(rng() % 10 < 6 ? 0 : rng() % 3);
            for (int i = 0; i < n; ++i) o.strokes[o.count++] = RandomStroke(rng);
            outlines.push_back(o);
        }
        // Unique keys in descending order, then the first 150,000.
        std::vector<std::pair<std::array<uint8_t, 24>, size_t>> order;
        for (size_t i = 0; i < outlines.size(); ++i) {
            std::array<uint8_t, 24> k{};
            outlines[i].Key(k.data());
            order.push_back({k, i});
        }
        // std::unique drops only neighbours that are equal, so the sort must come first. The index
        // stays with its key to find the outline again.
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        order.erase(std::unique(order.begin(), order.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    order.end());
        order.resize(std::min<size_t>(order.size(), kEntries));

        std::string image = qv::NewDictHeader();
        qv::BlockPacker packer(image);
        std::vector<qv::StenoOutline> known;
        for (const auto& [k, i] : order) {
            qv::DictEntry e;
            e.outline = outlines[i];
            e.text = "word" + std::to_string(i);
            packer.Add(e);
            // Holds just the outlines that survived the cut, so whatever is drawn from it has a
            // personal dictionary entry.
            known.push_back(outlines[i]);
        }
        packer.Finish(true);
        qvbench::Require(qv::ReplaceFile(qv::JoinPath(dir, "BENCH.PER"), image), "ReplaceFile BENCH.PER");
        personal.fileName = qv::JoinPath(dir, "BENCH.PER");
        qvbench::Require(qv::LoadBlockDictionary(personal, ui), "LoadBlockDictionary BENCH.PER");

        // Notes: mostly outlines from the dictionary, some strokes nobody defined.
        std::string notesImage(qv::kNoteHeaderSize, '\0');
        notesImage.replace(0, 5, "BENCH");
        int written = 0;
        while (written < kStrokes) {
            // One draw in ten, not one stroke in ten: the other draws may add up to three strokes
            // each.
            if (rng() % 10 == 0) {
                qv::StenoStroke s = RandomStroke(rng);
                notesImage.append(reinterpret_cast<const char*>(s.bytes), 3);
                notesImage.push_back('\0');
                ++written;
                continue;
            }
            const auto& o = known[rng() % known.size()];
            // The second condition cuts the last outline short if need be, so the file ends at
            // exactly kStrokes strokes.
            for (int i = 0; i < o.count && written < kStrokes; ++i, ++written) {
                notesImage.append(reinterpret_cast<const char*>(o.strokes[i].bytes), 3);
                notesImage.push_back('\0');
            }
        }
        qvbench::Require(qv::ReplaceFile(qv::JoinPath(dir, "BENCH.NOT"), notesImage), "ReplaceFile BENCH.NOT");
        qvbench::Require(qv::LoadNoteFile(notes, dir, "BENCH", '1', ui), "LoadNoteFile BENCH");

        job.Create(qv::JoinPath(dir, "BENCH"), ui);
        job.file().BeginBulk();
        for (int i = 0; i < kJobEntries; ++i) {
            qv::JobRecord r;
            // These outlines are in the personal dictionary too, under a different text, and the
            // same one may be drawn twice.
            r.setOutline(known[rng() % known.size()]);
            r.setText("job entry " + std::to_string(i));
            job.Store(r, ui);
        }
        if (!job.file().EndBulk()) std::abort();  // a fixture that cannot be made measures nothing
    }

    ~Data() {
        // The database is closed before its directory is deleted. The error_code overload reports
        // a failed delete without throwing out of the destructor.
        job.Close(ui);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Data& Shared() {
    static Data data;  // built once for every benchmark of this program
    return data;
}

void BM_TranslateWholeNoteFile(benchmark::State& state) {
    Data& d = Shared();
    qv::Translator tr;
    tr.personal = &d.personal;
    tr.job = &d.job;
    qv::TranslationUnit unit;
    int64_t units = 0;
    for (auto _ : state) {
        int p = 0;
        while (tr.NextUnit(d.notes, p, d.notes.LastStroke(), unit)) {
            // The next unit starts right after this one: first 10 and span 3 continue at stroke
            // 13.
            p = unit.first + unit.span;
            ++units;
        }
        benchmark::DoNotOptimize(p);
    }
    state.counters["strokes_per_second"] =
        benchmark::Counter(static_cast<double>(d.notes.StrokeCount()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["units"] = static_cast<double>(units) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TranslateWholeNoteFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a repaint costs: translating a 50-row window somewhere in the notes.
void BM_TranslateDisplayWindow(benchmark::State& state) {
    Data& d = Shared();
    qv::Translator tr;
    tr.personal = &d.personal;
    tr.job = &d.job;
    qv::TranslationRows rows;
    int top = 0;
    for (auto _ : state) {
        tr.TranslateRange(d.notes, top, top + 49, top, rows);
        // With 500,000 strokes the modulus is 499,940, so top is at most 499,939 and the window
        // ends by 499,988. After 498,897 the next top wraps to 6,876, which spreads the windows
        // over the file.
        top = (top + 7919) % (d.notes.StrokeCount() - 60);
    }
    state.counters["strokes_per_second"] =
        benchmark::Counter(50.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TranslateDisplayWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
