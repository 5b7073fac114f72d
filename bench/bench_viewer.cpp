// The notes viewer on a generated 500,000-stroke note file with a 150,000-entry
// personal dictionary and a 2,000-entry job dictionary:
// - opening it, with its first window translated (peer: translating the whole file);
// - one row down at the bottom of the window, model and offscreen paint of what
//   changed (peer: the same move with a full repaint);
// - Find English for a word near the end (peer: translating every unit on the way).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "audio/soundoutput.h"
#include "bench/benchrequire.h"
#include "common/files.h"
#include "common/infofile.h"
#include "common/ui.h"
#include "programs/steno/notespane.h"
#include "viewer/search.h"
#include "viewer/viewer.h"

namespace {

// Measures the notes viewer end to end: opening a job, moving the caret down with an offscreen
// repaint, and searching for an English word. A shared fixture writes the dictionaries, notes and
// info record to a temporary directory once, and each benchmark then opens its own viewer on them.
// Scripted answers replace the file prompt and the dialogs, so the viewer runs unattended. The
// peer benchmarks do the same job the expensive way, for comparison. main creates the Qt
// application before any benchmark runs, because the row benchmarks need a widget.
constexpr int kEntries = 150000;
constexpr int kStrokes = 500000;
constexpr int kJobEntries = 2000;
// Stroke index where the needle is written, and also the result the search must return.
constexpr int kNeedleAt = 495000;
constexpr const char* kNeedle = "zygomatic";

// Draws one random number for each of 22 columns. About six strokes in a thousand would come out
// with no key at all, and those get column 9 instead.
qv::StenoStroke RandomStroke(std::mt19937& rng) {
    qv::StenoStroke s;
    for (int c = 2; c < 24; ++c) {
        int chance = (c >= 9 && c <= 13) ? 30 : 18;
        if (static_cast<int>(rng() % 100) < chance) s.SetColumn(c);
    }
    if (s.IsEmpty()) s.SetColumn(9);
    return s;
}

// Packs entries into a dictionary image in descending key order. The vector is taken by value, so
// sorting and erasing leave the caller's list alone. Of several entries with the same outline one
// remains, and since std::sort is not stable, which text that is cannot be relied on. The image
// can therefore hold fewer entries than were passed in.
std::string DictionaryImage(std::vector<qv::DictEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const qv::DictEntry& a, const qv::DictEntry& b) {
        std::array<uint8_t, 24> ka{}, kb{};
        a.outline.Key(ka.data());
        b.outline.Key(kb.data());
        return ka > kb;
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const qv::DictEntry& a, const qv::DictEntry& b) { return a.outline == b.outline; }),
                  entries.end());
    std::string image = qv::NewDictHeader();
    qv::BlockPacker packer(image);
    for (const auto& e : entries) packer.Add(e);
    packer.Finish(true);
    return image;
}

// Answers the viewer's dialogs without a user. The job dictionary choice is accepted as it is
// offered, and the others that return a result decline or cancel.
class Dialogs : public qv::viewer::ViewerDialogs {
public:
    bool ChooseJobDictionary(qv::ChooseJobDictionaryDialog& d, qv::JobDictionaryState& s, qv::JobDatabase&) override {
        d.Ok(s, *ui);
        return true;
    }
    bool AddToJobDictionary(qv::JobDictDialog&) override { return false; }
    bool Preferences(qv::viewer::PreferencesModel&) override { return false; }
    bool ChooseDisplayFont(std::string&) override { return false; }
    void ShowNoteFileInfo(const qv::NoteFileInfo&) override {}
    std::optional<int> GoTo(qv::viewer::GoToModel&, int, int&) override { return std::nullopt; }
    std::optional<int> FoldNumber(int) override { return std::nullopt; }
    bool FindEnglish(qv::viewer::FindEnglishModel&) override { return false; }
    void ShowFindSteno(qv::StenoOutline&) override {}
    void About() override {}
    void Help(uint32_t) override {}
    void BreakTimes(const std::vector<std::string>&) override {}
    qv::DuplicateNoteChoice DuplicateNoteFile(const std::string&) override { return qv::DuplicateNoteChoice::Cancel; }
    bool AddAttorneys(qv::AddAttorneysDialog&) override { return false; }
    bool NotesPrintOptions(qv::NotesPrintDialogModel&, qv::StenoSettings&, const std::string&) override {
        return false;
    }
    // Not owned. ChooseJobDictionary dereferences it unchecked, so it must be set before a viewer
    // opens a file.
    qv::UserInterface* ui = nullptr;
};

// The files on disk and the scripted collaborators that the viewers share. The constructor writes
// BENCH.PER, BENCH.JOB, BENCH.NOT and BENCH.INF, and the directory is removed again on
// destruction.
struct Job {
    std::string dir;
    qv::ScriptedUserInterface ui;
    Dialogs dialogs;
    qv::SilentSoundOutput sound;

    Job() {
        dialogs.ui = &ui;
        std::string tmpl = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        std::mt19937 rng(20260303);
        std::vector<qv::DictEntry> entries;
        std::vector<qv::StenoOutline> known;
        // Counts outlines before duplicates are removed, so the packed dictionary may come out
        // smaller than kEntries.
        while (static_cast<int>(entries.size()) < kEntries) {
            qv::DictEntry e;
            int n = 1 + static_cast<int>(rng() % 10 < 6 ? 0 : rng() % 3);
            for (int i = 0; i < n; ++i) e.outline.strokes[e.outline.count++] = RandomStroke(rng);
            e.text = "word" + std::to_string(entries.size());
            known.push_back(e.outline);
            entries.push_back(e);
        }
        // The word searched for: a two-stroke outline of its own, written once near the end.
        qv::DictEntry needle;
        needle.outline.count = 2;
        // Sets 22 bits here (6 + 8 + 8) and 11 in the second stroke (3 + 4 + 4). Random strokes
        // average under five keys, so a chance match is very unlikely.
        needle.outline.strokes[0] = qv::StenoStroke::Of(0x3F, 0xFF, 0xFF);
        needle.outline.strokes[1] = qv::StenoStroke::Of(0x2A, 0xAA, 0xAA);
        needle.text = kNeedle;
        // Goes into entries but not into known, so neither the notes nor the job entries below can
        // draw it.
        entries.push_back(needle);
        qvbench::Require(qv::ReplaceFile(qv::JoinPath(dir, "BENCH.PER"), DictionaryImage(entries)),
                         "ReplaceFile BENCH.PER");

        std::vector<qv::DictEntry> jobEntries;
        for (int i = 0; i < kJobEntries; ++i) {
            qv::DictEntry e;
            e.outline = known[rng() % known.size()];
            e.text = "job entry " + std::to_string(i);
            jobEntries.push_back(e);
        }
        qvbench::Require(qv::ReplaceFile(qv::JoinPath(dir, "BENCH.JOB"), DictionaryImage(jobEntries)),
                         "ReplaceFile BENCH.JOB");

        std::string notes(qv::kNoteHeaderSize, '\0');
        notes.replace(0, 5, "BENCH");
        int written = 0;
        // Appends one four-byte record, three stroke bytes and a zero, and advances written, on
        // which the loops below depend.
        auto put = [&](const qv::StenoStroke& s) {
            notes.append(reinterpret_cast<const char*>(s.bytes), 3);
            notes.push_back('\0');
            ++written;
        };
        while (written < kStrokes) {
            // Must be hit exactly, since written is compared for equality. Random strokes advance
            // by one, and the outline loop below stops at this index.
            if (written == kNeedleAt) {
                put(needle.outline.strokes[0]);
                put(needle.outline.strokes[1]);
                continue;
            }
            if (rng() % 10 == 0) {
                put(RandomStroke(rng));
                continue;
            }
            const auto& o = known[rng() % known.size()];
            // An outline that would run over the needle's place is cut: a three-stroke one begun
            // at 494,999 adds a single stroke, and the needle follows at 495,000 and 495,001.
            for (int i = 0; i < o.count && written < kStrokes && written != kNeedleAt; ++i) put(o.strokes[i]);
        }
        qvbench::Require(qv::ReplaceFile(qv::JoinPath(dir, "BENCH.NOT"), notes), "ReplaceFile BENCH.NOT");
        qv::InfoRecord info;
        qv::InitInfoRecord(info);
        // Writes the record's raw bytes with an explicit length, so zero bytes inside it are kept.
        qvbench::Require(qv::ReplaceFile(qv::JoinPath(dir, "BENCH.INF"),
                                         std::string(reinterpret_cast<const char*>(info.bytes.data()),
                                                     info.bytes.size())),
                         "ReplaceFile BENCH.INF");
    }
    ~Job() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Returns a new viewer with the benchmark notes opened. The layout is set before the open
    // command so that the window size is already known, and the file choice is queued first
    // because Run has nobody to ask.
    std::unique_ptr<qv::viewer::NotesViewer> Open() {
        auto v = std::make_unique<qv::viewer::NotesViewer>(ui, dialogs, sound, dir);
        v->Start();
        qv::viewer::LayoutInput in;
        // The same size that RowDown gives its pane.
        in.width = 1600;
        in.height = 1000;
        in.charWidth = 20;
        in.lineHeight = 36;
        v->SetLayout(in);
        ui.fileChoices.push_back(qv::JoinPath(dir, "BENCH.NOT"));
        v->Run(qv::viewer::kCmdOpen);
        return v;
    }
};

// Built on the first call, which each benchmark makes before its timed loop, and destroyed at
// program exit.
Job& Shared() {
    static Job job;
    return job;
}

void BM_OpenWithFirstWindow(benchmark::State& state) {
    Job& job = Shared();
    for (auto _ : state) {
        auto v = job.Open();
        auto rows = v->Rows();
        if (!v->noteFileOpen() || rows.empty()) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(rows);
        // Closing and destroying the viewer are kept out of the time. Without the explicit reset
        // the destructor would run at the end of the loop body, with the clock going again.
        state.PauseTiming();
        v->Run(qv::viewer::kCmdClose);
        v.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWithFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// Peer: what translating the whole file on Open would cost.
void BM_Peer_TranslateWholeFile(benchmark::State& state) {
    Job& job = Shared();
    auto v = job.Open();
    // Opening and closing the viewer stay outside the loop, so the time covers just the walk
    // through the units.
    qv::Translator tr = v->SearchTranslator();
    qv::TranslationUnit unit;
    for (auto _ : state) {
        int p = 0;
        while (tr.NextUnit(v->notes(), p, v->notes().LastStroke(), unit)) p = unit.first + unit.span;
    }
    v->Run(qv::viewer::kCmdClose);
}
BENCHMARK(BM_Peer_TranslateWholeFile)->Unit(benchmark::kMillisecond)->Iterations(1);

void RowDown(benchmark::State& state, bool fullRepaint) {
    Job& job = Shared();
    auto v = job.Open();
    // Declared after v and so destroyed before it, which matters because the pane is built on the
    // viewer.
    steno::NotesPane pane(*v);
    pane.resize(1600, 1000);
    pane.show();
    QApplication::processEvents();
    // Presses the key rows() + 1 times, enough to reach the bottom from any starting row. From
    // there each timed move has to scroll.
    for (int i = 0; i <= v->rows(); ++i) v->Run(qv::viewer::kKeyRowDown);  // caret on the bottom row
    // Paints what the setup moves changed, so that the first timed iteration does not pay for it.
    pane.Sync();
    QApplication::processEvents();
    for (auto _ : state) {
        v->Run(qv::viewer::kKeyRowDown);
        // Has to come before Sync, which passes the invalidated area on to the widget.
        if (fullRepaint) v->Invalidate();
        pane.Sync();
        QApplication::processEvents();  // paints what Sync invalidated
    }
    // The final top row shows that the window really scrolled during the run.
    state.counters["top"] = v->top();
    v->Run(qv::viewer::kCmdClose);
}
void BM_RowDown(benchmark::State& state) { RowDown(state, false); }
void BM_Peer_RowDownFullRepaint(benchmark::State& state) { RowDown(state, true); }
// Both variants run 2000 moves, so they cover the same stretch of notes.
BENCHMARK(BM_RowDown)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(BM_Peer_RowDownFullRepaint)->Unit(benchmark::kMillisecond)->Iterations(2000);

// Finds the English needle near the end of the notes: translating only as far as the
// search goes, or (the peer) translating every stroke first.
void FindEnglish(benchmark::State& state, bool translateAll) {
    Job& job = Shared();
    auto v = job.Open();
    qv::Translator tr = v->SearchTranslator();
    int found = -1;
    for (auto _ : state) {
        // Constructed inside the loop, so each iteration searches with a new search object from
        // stroke 0.
        qv::viewer::EnglishSearch search(v->notes(), tr, kNeedle, false, true);
        found = translateAll ? search.FindByTranslatingAll(0) : search.Find(0);
    }
    // Turns a wrong or missing hit into a reported error, so that a search that stops early does
    // not pass as a fast one.
    if (found != kNeedleAt) state.SkipWithError("needle not found where it was written");
    v->Run(qv::viewer::kCmdClose);
}
void BM_FindEnglishNearTheEnd(benchmark::State& state) { FindEnglish(state, false); }
void BM_Peer_FindEnglishTranslatingAll(benchmark::State& state) { FindEnglish(state, true); }
BENCHMARK(BM_FindEnglishNearTheEnd)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Peer_FindEnglishTranslatingAll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Has to precede QApplication, which picks its platform plugin when constructed. The 1
    // overrides a value already in the environment, so no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Removes the arguments Qt recognises from argc and argv before the benchmark library parses
    // the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
