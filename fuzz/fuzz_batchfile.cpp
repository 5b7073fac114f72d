// The batch file of dictionary updates: its header and every record slot it states.
#include <cstdint>
#include <string>

#include "dictionaries/batchfile.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        qvfuzz::WriteScratchFile("BATCH.BTH", std::string_view(reinterpret_cast<const char*>(data), size));
    qv::BatchFile batch;
    if (!batch.Open(path)) return 0;
    // A header that fails to read skips the record walk but still reaches the Close below.
    if (batch.ReadHeader()) {
        batch.HeaderImage();
        const int64_t slots = batch.FileSize() / static_cast<int64_t>(qv::JobRecord::kSize);
        // Starts below zero and runs past the computed count, so out-of-range slots are asked for
        // too: with slots = 3 it tries -1 to 4. The 4096 cap bounds the work for a large file.
        for (int64_t slot = -1; slot <= slots + 1 && slot < 4096; ++slot) {
            qv::JobRecord record;
            if (!batch.ReadRecord(slot, record)) continue;
            record.outline();
            record.text();
            record.firstUsed();
            record.lastUsed();
        }
        // These two slot numbers are held by the batch itself and may lie outside the range walked
        // above.
        for (int64_t slot : {int64_t(batch.nextSlot), int64_t(batch.secondSlot)}) {
            qv::JobRecord record;
            (void)batch.ReadRecord(slot, record);
        }
    }
    batch.Close();
    return 0;
}
