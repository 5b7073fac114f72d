/*
 * Carries queued records through a temporary keyed file into the dictionary merge. The first pass
 * reads the batch in slot order and keys each taken record by its 24 stroke bytes; the second
 * walks those keys from greatest to smallest into the merge writer; the last marks the batch once
 * Finish has succeeded. The slot count is measured once, before the first pass, and bounds the
 * marking too, so a record appended later is not marked without having been seen.
 */
#include "notes/batchupdate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/bytes.h"
#include "common/files.h"
#include "common/ui.h"
#include "notes/batchfile.h"
#include "notes/jobdb.h"

namespace qv {

namespace {

constexpr const char* kCaption = "Error";
// A 128-byte job record followed by the 4-byte offset it has in the batch file.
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
        // A file left by an interrupted run is deleted first.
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
void StoreTaken(KeyedFile& file, const uint8_t* record132, UserInterface& ui) {
    // The key is the stroke area from byte 5. The caller must have masked and zero-padded it, or
    // equal outlines would get different keys and both be kept.
    const uint8_t* key = record132 + 5;
    int64_t pos = file.FindKey(key);
    if (pos > 0) {
        if (file.WriteRecord(pos, record132) != 0) ui.Tell(kCaption, "Could not rewritedata CT2", Icon::Error);
        return;
    }
    pos = file.NewRecord();
    if (pos <= 0) {
        ui.Tell(kCaption, "Could not newdata CT1", Icon::Error);
        return;
    }
    if (file.WriteRecord(pos, record132) != 0) {
        ui.Tell(kCaption, "Could not writedata CT2", Icon::Error);
        return;
    }
    // The key is added last, so a failed data write leaves no key leading to an unwritten record.
    if (file.AddKey(key, pos) != 0) {
        ui.Tell(kCaption, "Could not addkey CT3", Icon::Error);
        return;
    }
    file.ReleaseRecord(pos);
}

// Marks every record that the update took or passed over for good: batch slot -1,
// flags 0x88. False when the batch file cannot be written.
bool MarkProcessed(const std::string& path, int64_t slots) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    // The count includes the header slot, so slots - 1 records are read from offset 128. The lower
    // bound of 0 keeps a count of 0 from turning into a huge size.
    std::vector<uint8_t> records(static_cast<size_t>(std::max<int64_t>(slots - 1, 0)) * JobRecord::kSize);
    bool ok = ReadFullyAt(fd, records.data(), records.size(), static_cast<off_t>(JobRecord::kSize));
    for (size_t at = 0; ok && at < records.size(); at += JobRecord::kSize) {
        JobRecord r;
        std::memcpy(r.bytes.data(), &records[at], JobRecord::kSize);
        // A marked record has slot -1 and fails this test, so a later run leaves it alone.
        if (!BatchRecordIsMarked(r)) continue;
        r.setBatchSlot(-1);
        r.setFlags(static_cast<uint8_t>(r.flags() | JobRecord::kProcessed));
        // Offsets in the buffer lack the header: at 256 is slot 3, written at 384.
        ok = WriteFullyAt(fd, r.bytes.data(), JobRecord::kSize, static_cast<off_t>(JobRecord::kSize + at));
    }
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is closed even when an earlier
    // step failed.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

}  // namespace

bool BatchRecordIsTaken(const JobRecord& r) {
    const uint8_t f = r.flags();
    return r.batchSlot() == 1 && r.count() >= 1 && r.count() <= StenoOutline::kMaxStrokes && r.textLength() != 0 &&
           !(f & 0x80) && !(f & 0x20) && (f & 0x40) && !(f & 0x08);
}

// Wider than BatchRecordIsTaken: flags 0xC0 with slot 1 fail there because of 0x80 but pass here,
// so such an entry is marked without being merged.
bool BatchRecordIsMarked(const JobRecord& r) {
    return r.batchSlot() == 1 && (r.flags() & 0x40) && !(r.flags() & 0x08);
}

bool RunPersonalBatchUpdate(const std::string& name, MergeCounts& counts, UserInterface& ui,
                            const BatchUpdateOptions& options) {
    counts = MergeCounts();
    TempDatabase temp(name + ".d$$");
    if (!temp.Create()) {
        ui.Tell(kCaption, "Could not initialize CT", Icon::Error);
        return false;
    }
    BatchFile batch;
    if (!batch.Open(name + ".BTH")) {
        ui.Tell(kCaption, "Could not open the batch file " + name + ".BTH", Icon::Error);
        return false;
    }

    const int64_t slots = batch.FileSize() / static_cast<int64_t>(JobRecord::kSize);
    temp.file.BeginBulk();
    for (int64_t slot = 1; slot < slots; ++slot) {
        JobRecord r;
        if (!batch.ReadRecord(slot, r) || !BatchRecordIsTaken(r)) continue;
        // The batch copy is rewritten before the strokes are masked below, so its stroke bytes
        // stay as queued.
        if (r.flags() & JobRecord::kRemove) {
            r.setText(kRemovedText);
            batch.WriteRecord(slot, r);
        }
        const int n = r.count();
        for (int i = 0; i < n; ++i) r.bytes[5 + 3 * static_cast<size_t>(i)] &= 0x7F;
        // A count of 2 masks bytes 5 and 8 above and clears the 18 bytes from 11 to 28 here. Bytes
        // behind the last stroke therefore cannot make two equal outlines differ.
        // BatchRecordIsTaken has limited the count to 1 to 8, which keeps the length from going
        // negative.
        std::memset(&r.bytes[5 + 3 * static_cast<size_t>(n)], 0, 24 - 3 * static_cast<size_t>(n));
        uint8_t record[kTempRecordSize];
        std::memcpy(record, r.bytes.data(), JobRecord::kSize);
        PutI32(record + JobRecord::kSize, slot * static_cast<int64_t>(JobRecord::kSize));
        StoreTaken(temp.file, record, ui);
    }
    temp.file.EndBulk();

    MergeWriter writer;
    if (options.stepHook) writer.SetStepHook(options.stepHook);
    if (options.today >= 0) writer.SetToday(options.today);
    if (!writer.Start(ResolveFileName(name + ".PER"), ui)) return false;
    uint8_t key[24];
    uint8_t record[kTempRecordSize];
    // The key buffer carries the place in the walk from one call to the next, and a position of 0
    // or less ends it. Finish still runs when no record was taken.
    for (int64_t pos = temp.file.GreatestKey(key); pos > 0; pos = temp.file.NextSmallerKey(key)) {
        if (!temp.file.ReadRecord(pos, record)) continue;
        JobRecord r;
        std::memcpy(r.bytes.data(), record, JobRecord::kSize);
        writer.Add(r);
    }
    bool merged = writer.Finish(ui);
    // Copied before the result is tested, so the caller gets the counts of a failed merge too.
    counts = writer.counts();
    if (!merged) return false;

    // The merge is on disk: now the queued records count as processed. The marks are
    // written together and flushed once (the batch file's own handle writes through
    // record by record, which is slow for a long batch).
    batch.Close();
    const std::string batchPath = ResolveFileName(name + ".BTH");
    // A failure here is told but does not change the result, because the dictionary is already
    // rewritten. Records left unmarked are taken again by the next update.
    if (!MarkProcessed(batchPath, slots))
        ui.Tell(kCaption, "Unable to mark the entries of " + batchPath + " as processed.", Icon::Error);
    return true;
}

}  // namespace qv
