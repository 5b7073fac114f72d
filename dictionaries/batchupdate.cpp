#include "dictionaries/batchupdate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/bytes.h"
#include "common/files.h"
#include "common/ui.h"
#include "dictionaries/batchfile.h"
#include "dictionaries/jobdb.h"

namespace qv {

namespace {

constexpr const char* kCaption = "Error";
constexpr int kTempRecordSize = 132;
constexpr const char* kRemovedText = "Removed from Dictionary";

// The temporary keyed file of the update; closed and deleted on every way out.
class TempDatabase {
public:
    explicit TempDatabase(std::string path) : path_(std::move(path)) {}
    ~TempDatabase() {
        if (file.IsOpen()) {
            file.CloseFile(KeyedFile::kDataFile);
            file.CloseFile(KeyedFile::kIndexFile);
        }
        std::remove(path_.c_str());
    }
    bool Create() {
        std::remove(path_.c_str());
        if (file.Initialise(10, 2, 8) != 0) return false;
        return file.CreateIndexFile(path_, KeyedFile::kKeyLength) == 0 &&
               file.CreateDataFile(path_, kTempRecordSize) == 0;
    }
    KeyedFile file;

private:
    std::string path_;
};

// Stores a taken record under its strokes: an existing key's record is overwritten.
// False (the user told, with the system's reason when one is known) when it could not
// be stored.
bool StoreTaken(KeyedFile& file, const std::string& path, const uint8_t* record132, UserInterface& ui) {
    auto lost = [&](const char* message) {
        const int error = file.SystemError();
        ui.Tell(kCaption, std::string(message) + (error ? NotWrittenLines(path, SystemReason(error)) : std::string()),
                Icon::Error);
        return false;
    };
    const uint8_t* key = record132 + 5;
    int64_t pos = file.FindKey(key);
    if (pos > 0) return file.WriteRecord(pos, record132) == 0 || lost("Could not rewritedata CT2");
    pos = file.NewRecord();
    if (pos <= 0) return lost("Could not newdata CT1");
    if (file.WriteRecord(pos, record132) != 0) return lost("Could not writedata CT2");
    if (file.AddKey(key, pos) != 0) return lost("Could not addkey CT3");
    file.ReleaseRecord(pos);
    return true;
}

// Marks every record that the update took or passed over for good: batch slot -1,
// flags 0x88. False when the batch file cannot be written.
bool MarkProcessed(const std::string& path, int64_t slots) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<uint8_t> records(static_cast<size_t>(std::max<int64_t>(slots - 1, 0)) * JobRecord::kSize);
    bool ok = ReadFullyAt(fd, records.data(), records.size(), static_cast<off_t>(JobRecord::kSize));
    for (size_t at = 0; ok && at < records.size(); at += JobRecord::kSize) {
        JobRecord r;
        std::memcpy(r.bytes.data(), &records[at], JobRecord::kSize);
        if (!BatchRecordIsMarked(r)) continue;
        r.setBatchSlot(-1);
        r.setFlags(static_cast<uint8_t>(r.flags() | JobRecord::kProcessed));
        ok = WriteFullyAt(fd, r.bytes.data(), JobRecord::kSize, static_cast<off_t>(JobRecord::kSize + at));
    }
    int error = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok && errno != EINTR) {
        ok = false;
        error = errno;
    }
    errno = error;
    return ok;
}

}  // namespace

bool BatchRecordIsTaken(const JobRecord& r) {
    const uint8_t f = r.flags();
    return r.batchSlot() == 1 && r.count() >= 1 && r.count() <= StenoOutline::kMaxStrokes && r.textLength() != 0 &&
           !(f & 0x80) && !(f & 0x20) && (f & 0x40) && !(f & 0x08);
}

bool BatchRecordIsMarked(const JobRecord& r) { return r.batchSlot() == 1 && (r.flags() & 0x40) && !(r.flags() & 0x08); }

bool RunPersonalBatchUpdate(const std::string& name, MergeCounts& counts, UserInterface& ui,
                            const BatchUpdateOptions& options) {
    counts = MergeCounts();
    const std::string tempPath = name + ".d$$";
    TempDatabase temp(tempPath);
    if (!temp.Create()) {
        const int error = temp.file.SystemError();
        ui.Tell(kCaption,
                std::string("Could not initialize CT") +
                    (error ? NotWrittenLines(tempPath, SystemReason(error)) : std::string()),
                Icon::Error);
        return false;
    }
    BatchFile batch;
    if (!batch.Open(name + ".BTH")) {
        ui.Tell(kCaption, "Could not open the batch file " + name + ".BTH", Icon::Error);
        return false;
    }

    const int64_t slots = batch.FileSize() / static_cast<int64_t>(JobRecord::kSize);
    temp.file.BeginBulk();
    bool stored = true;
    for (int64_t slot = 1; slot < slots; ++slot) {
        JobRecord r;
        if (!batch.ReadRecord(slot, r) || !BatchRecordIsTaken(r)) continue;
        if (r.flags() & JobRecord::kRemove) {
            r.setText(kRemovedText);
            // A removal the batch file cannot record would come back with the next
            // update: the update stops and the queue stays as it is.
            if (!batch.WriteRecord(slot, r)) {
                ui.Tell(kCaption, "Could not write the batch file " + name + ".BTH", Icon::Error);
                stored = false;
                break;
            }
        }
        const int n = r.count();
        for (int i = 0; i < n; ++i) r.bytes[5 + 3 * static_cast<size_t>(i)] &= 0x7F;
        std::memset(&r.bytes[5 + 3 * static_cast<size_t>(n)], 0, 24 - 3 * static_cast<size_t>(n));
        uint8_t record[kTempRecordSize];
        std::memcpy(record, r.bytes.data(), JobRecord::kSize);
        PutI32(record + JobRecord::kSize, slot * static_cast<int64_t>(JobRecord::kSize));
        if (!StoreTaken(temp.file, tempPath, record, ui)) stored = false;
    }
    if (!temp.file.EndBulk() && stored) {
        stored = false;
        const int error = temp.file.SystemError();
        ui.Tell(kCaption,
                std::string("Could not writedata CT2") +
                    (error ? NotWrittenLines(tempPath, SystemReason(error)) : std::string()),
                Icon::Error);
    }
    // An entry that could not be kept is never marked processed: the update stops and the
    // batch file keeps its queue for the next one.
    if (!stored) return false;

    MergeWriter writer;
    if (options.stepHook) writer.SetStepHook(options.stepHook);
    if (options.today >= 0) writer.SetToday(options.today);
    if (!writer.Start(ResolveFileName(name + ".PER"), ui)) return false;
    uint8_t key[24];
    uint8_t record[kTempRecordSize];
    bool readBack = true;
    for (int64_t pos = temp.file.GreatestKey(key); pos > 0; pos = temp.file.NextSmallerKey(key)) {
        if (!temp.file.ReadRecord(pos, record)) {
            readBack = false;
            break;
        }
        JobRecord r;
        std::memcpy(r.bytes.data(), record, JobRecord::kSize);
        writer.Add(r);
    }
    if (!readBack || temp.file.LastCallFailed()) {
        // Entries that cannot be read back are never merged nor marked processed.
        const int error = temp.file.SystemError();
        ui.Tell(kCaption,
                "The entries of " + ResolveFileName(name + ".BTH") + " could not be read back" +
                    (error ? NotWrittenLines(tempPath, SystemReason(error)) : std::string(".")),
                Icon::Error);
        return false;
    }
    bool merged = writer.Finish(ui);
    counts = writer.counts();
    if (!merged) return false;

    // The merge is on disk: now the queued records count as processed. The marks are
    // written together and flushed once (the batch file's own handle writes through
    // record by record, which is slow for a long batch).
    batch.Close();
    const std::string batchPath = ResolveFileName(name + ".BTH");
    // The dictionary holds the entries now; marks that could not be written only mean
    // the next update takes them again. Told all the same, and no success.
    if (!MarkProcessed(batchPath, slots)) {
        const int error = errno ? errno : EIO;
        ui.Tell(kCaption, "Unable to mark the entries of " + batchPath + " as processed:\n" + SystemReason(error) + ".",
                Icon::Error);
        return false;
    }
    return true;
}

}  // namespace qv
