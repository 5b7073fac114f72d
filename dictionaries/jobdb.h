// The keyed-file database behind the job dictionary (and the personal dictionary's
// batch update): fixed-size records addressed by position, and one index of fixed
// 24-byte keys, unique, ordered byte by byte. Kept in one SQLite file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dictionaries/dictionary.h"

namespace qv {

class UserInterface;

// The operations the suite relies on. Results follow the library convention the
// callers test: 0 = success for create/open/close/write/add; a record position (above
// 0) or 0 for none from the positioning calls.
class KeyedFile {
public:
    static constexpr int kDataFile = 0;
    static constexpr int kIndexFile = 1;
    static constexpr int kKeyLength = 24;

    KeyedFile();
    ~KeyedFile();
    KeyedFile(const KeyedFile&) = delete;
    KeyedFile& operator=(const KeyedFile&) = delete;

    // Initialise the library (buffers, files, sectors): nothing to prepare; 0.
    int Initialise(int buffers, int files, int sectors);
    // Create the index (key length 24) / the data file (fixed records) in the database
    // file `path` (created when missing). 0 = success.
    int CreateIndexFile(const std::string& path, int keyLength);
    int CreateDataFile(const std::string& path, int recordLength);
    // Open / close the index or the data file. 0 = success.
    int OpenFile(int fileNumber, const std::string& path);
    int CloseFile(int fileNumber);
    [[nodiscard]] bool IsOpen() const;

    // A new zero record; its position, 0 on failure.
    int64_t NewRecord();
    // Writes a whole record at a position. 0 = success.
    int WriteRecord(int64_t position, const uint8_t* record);
    // Adds a key pointing at a position; a key already present fails. 0 = success.
    int AddKey(const uint8_t* key, int64_t position);
    // Gives a record back after its key was added (nothing to do here).
    void ReleaseRecord(int64_t position);
    // Position of the exact key, 0 when absent.
    int64_t FindKey(const uint8_t* key);
    void DeleteKey(const uint8_t* key);
    // Positioning on the index; the key found is copied into keyOut (24 bytes).
    int64_t GreatestKey(uint8_t* keyOut);
    int64_t NextSmallerKey(uint8_t* keyOut);
    int64_t GreatestKeyAtOrBelow(const uint8_t* target, uint8_t* keyOut);
    // Reads the record at a position (record length bytes). False when there is none.
    [[nodiscard]] bool ReadRecord(int64_t position, uint8_t* record);
    int64_t KeyCount();
    int recordLength() const { return recordLength_; }

    // Groups many writes into one transaction (loading a dictionary). EndBulk is false
    // when the transaction could not be committed (its writes are lost).
    void BeginBulk();
    [[nodiscard]] bool EndBulk();
    // The system error (errno) of the last call that failed in the file system, 0 when
    // none: the reason a message gives.
    int SystemError() const;
    // True when the last call ended in an error of the database (a failed read or write)
    // rather than with a result or the end of the keys.
    [[nodiscard]] bool LastCallFailed() const;

private:
    struct Impl;
    [[nodiscard]] bool Connect(const std::string& path);
    void Disconnect();
    std::unique_ptr<Impl> impl_;
    int recordLength_ = 0;
    bool indexOpen_ = false;
    bool dataOpen_ = false;
    std::vector<uint8_t> cursor_;
    bool hasCursor_ = false;
};

// The job dictionary of the open job: job name + ".d$$", created at Open and deleted at
// Close. Failing calls show their message (caption given at construction) and the
// operation goes on.
class JobDatabase {
public:
    explicit JobDatabase(std::string caption = "Quorvanta - Error") : caption_(std::move(caption)) {}

    // The database file of a job (directory and job name).
    static std::string FileNameFor(const std::string& jobPath) { return jobPath + ".d$$"; }

    // Deletes and creates the database of jobPath (directory + job name).
    void Create(const std::string& jobPath, UserInterface& ui);
    // Closes and deletes it.
    void Close(UserInterface& ui);
    [[nodiscard]] bool IsOpen() const { return file_.IsOpen(); }
    KeyedFile& file() { return file_; }
    const std::string& path() const { return path_; }

    // Stores a record under its strokes: a new key gets a new record (messages
    // newMessage, writeMessage, keyMessage); an existing key's record is overwritten
    // (rewriteMessage).
    void Store(const JobRecord& record, UserInterface& ui, const char* newMessage = "Could not newdata CT1",
               const char* writeMessage = "Could not writedata CT2", const char* keyMessage = "Could not addkey CT3",
               const char* rewriteMessage = "Could not rewritedata CT2");
    // Ends a group of writes begun with file().BeginBulk(). When it cannot be committed
    // its writes are lost: the user is told (`message`), the database counts as
    // incomplete, and the result is false.
    [[nodiscard]] bool EndBulk(UserInterface& ui, const char* message = "Could not writedata CT2");
    // Adds a record as a new key only (a duplicate fails at the key: keyMessage).
    void Add(const JobRecord& record, UserInterface& ui, const char* newMessage = "Could not newdata CT1",
             const char* writeMessage = "Could not writedata CT2", const char* keyMessage = "Could not addkey CT3");
    // The record of an exact outline, or false.
    [[nodiscard]] bool Find(const StenoOutline& outline, JobRecord& record);
    bool Remove(const StenoOutline& outline);

    // Loads a job dictionary file (name + ".JOB") into the database and its header into
    // `header`. False when the file cannot be opened (the database stays as it is).
    [[nodiscard]] bool LoadJobDictionaryFile(const std::string& name, JobHeader& header, UserInterface& ui);
    // Writes the database into jobPath + ".JOB" (replacing it whole), in descending key
    // order, with `header`'s names.
    [[nodiscard]] bool SaveToJobDictionaryFile(const std::string& jobPath, JobHeader& header, UserInterface& ui);

    // False once a record could not be stored (a full disk, a failing database): the
    // database then lacks entries, and saving it would lose them from the dictionary.
    [[nodiscard]] bool complete() const { return !incomplete_; }

private:
    // Records a lost entry and tells the user: `message`, and the system's reason when
    // one is known.
    void Lost(const char* message, UserInterface& ui);
    std::string caption_;
    std::string path_;
    KeyedFile file_;
    bool incomplete_ = false;
    int error_ = 0;  // the system error of the first lost entry
};

}  // namespace qv
