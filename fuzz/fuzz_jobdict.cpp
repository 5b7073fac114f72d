// The job dictionary file (.JOB) loaded into the job's keyed database, the database
// walked from the greatest key down with every record read, and the dictionary saved
// back from the database.
#include <cstdint>
#include <string>

#include "dictionaries/dictionary.h"
#include "dictionaries/jobdb.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::WriteScratchFile("CASE.JOB", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string job = qvfuzz::ScratchDirectory() + "/CASE";
    qvfuzz::QuietUserInterface ui;

    qv::JobHeader header;
    qv::ReadJobDictionaryHeader(job, header, ui);
    header.witness();
    for (int slot = 0; slot < qv::JobHeader::kSlotCount; ++slot) header.attorney(slot);

    qv::JobDatabase database;
    database.Create(job, ui);
    if (!database.IsOpen()) return 0;
    if (database.LoadJobDictionaryFile(job, header, ui)) {
        qv::KeyedFile& file = database.file();
        uint8_t key[qv::KeyedFile::kKeyLength];
        int64_t walked = 0;
        for (int64_t pos = file.GreatestKey(key); pos > 0 && walked < 100000;
             pos = file.NextSmallerKey(key), ++walked) {
            qv::JobRecord record;
            if (!file.ReadRecord(pos, record.bytes.data())) continue;
            record.text();
            qv::JobRecord found;
            (void)database.Find(record.outline(), found);
        }
        qvfuzz::RemoveScratchFile("SAVED.JOB");
        (void)database.SaveToJobDictionaryFile(qvfuzz::ScratchDirectory() + "/SAVED", header, ui);
    }
    database.Close(ui);
    return 0;
}
