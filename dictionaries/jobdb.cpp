/*
 * Keeps the entries of an open job in a scratch SQLite file and moves them from and to a job
 * dictionary file made of blocks. KeyedFile presents one connection as an index half and a data
 * half: a key row holds the position of a record row, and the connection ends when the second half
 * closes. JobDatabase works on top of it: Create makes the empty file, the load and store calls
 * fill it, and the save walks the keys downwards. A lost entry sets incomplete_, which makes the
 * save refuse to write until Create clears it.
 */
#include "dictionaries/jobdb.h"

#include <sqlite3.h>

#include <cerrno>

#include <cstdio>
#include <cstring>

#include "common/files.h"
#include "common/ui.h"
#include "transcript/codetags.h"

namespace qv {

namespace {

// The values index both kSql and the prepared statements in KeyedFile::Impl, so their order must
// match the order of the texts in kSql.
enum Statement {
    kNewRecord,
    kWriteRecord,
    kAddKey,
    kFindKey,
    kDeleteKey,
    kGreatest,
    kSmaller,
    kAtOrBelow,
    kReadRecord,
    kKeyCount,
    kStatementCount
};

// A new record starts as a blob of zeros, which gives it a position before its content is written.
// Keys are blobs, so SQLite orders them byte by byte, and the three ordered queries depend on
// that.
constexpr const char* kSql[kStatementCount] = {
    "INSERT INTO records(data) VALUES(zeroblob(?1))",
    "UPDATE records SET data = ?2 WHERE pos = ?1",
    "INSERT INTO keys(k, pos) VALUES(?1, ?2)",
    "SELECT pos FROM keys WHERE k = ?1",
    "DELETE FROM keys WHERE k = ?1",
    "SELECT k, pos FROM keys ORDER BY k DESC LIMIT 1",
    "SELECT k, pos FROM keys WHERE k < ?1 ORDER BY k DESC LIMIT 1",
    "SELECT k, pos FROM keys WHERE k <= ?1 ORDER BY k DESC LIMIT 1",
    "SELECT data FROM records WHERE pos = ?1",
    "SELECT count(*) FROM keys",
};

}  // namespace

// The system error behind a failed database call: the one the library kept, else the
// one its result stands for (a full disk, an input/output error).
static int SystemErrorOf(sqlite3* db) {
    if (!db) return 0;
    if (int e = sqlite3_system_errno(db)) return e;
    switch (sqlite3_errcode(db)) {
        case SQLITE_FULL: return ENOSPC;
        case SQLITE_IOERR:
        case SQLITE_CORRUPT: return EIO;
        case SQLITE_CANTOPEN: return EACCES;
        case SQLITE_READONLY: return EROFS;
        // Other failures, a duplicate key among them, have no system error. Callers take 0 as a
        // sign to leave the reason out of their message.
        default: return 0;
    }
}

// Owns the connection and the statements prepared on it. Statements are made on first use and live
// until Close, which may be called again without harm because it nulls what it releases.
struct KeyedFile::Impl {
    sqlite3* db = nullptr;
    std::string path;
    sqlite3_stmt* statements[kStatementCount] = {};
    int closedError = 0;  // the system error of a connection given up after a failure

    ~Impl() { Close(); }

    void Close() {
        // sqlite3_close refuses to close a connection that still has unfinalized statements, so
        // these go first.
        for (auto& s : statements) {
            if (s) sqlite3_finalize(s);
            s = nullptr;
        }
        // The error belongs to the handle and must be read before the handle is closed.
        // SystemError reports this copy afterwards.
        if (db) closedError = SystemErrorOf(db);
        if (db) sqlite3_close(db);
        db = nullptr;
        path.clear();
    }

    // A ready statement (reset, bindings cleared), or null.
    sqlite3_stmt* Get(Statement which) {
        if (!db) return nullptr;
        sqlite3_stmt*& s = statements[which];
        if (!s && sqlite3_prepare_v3(db, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            s = nullptr;
            return nullptr;
        }
        // Callers leave a statement where their last step ended. SQLite rejects new bindings on a
        // statement that is still running, so the reset has to come before any bind.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return s;
    }

    bool Exec(const char* sql) { return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // Gives false both for a missing table and for a query that fails. The name can be bound
    // without a copy because the statement is finalized before returning.
    bool TableExists(const char* name) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &s, nullptr) !=
            SQLITE_OK)
            return false;
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        bool found = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_finalize(s);
        return found;
    }

    bool SetMeta(const char* name, int64_t value) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)", -1, &s, nullptr) !=
            SQLITE_OK)
            return false;
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, value);
        bool done = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_finalize(s);
        return done;
    }

    // A missing name and a failed query both give 0.
    int64_t GetMeta(const char* name) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = ?1", -1, &s, nullptr) != SQLITE_OK) return 0;
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        int64_t v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_finalize(s);
        return v;
    }
};

KeyedFile::KeyedFile() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type, because destroying the pointer needs its
// destructor.
KeyedFile::~KeyedFile() = default;

// Ignores its arguments and reports success; Connect does the real setup.
int KeyedFile::Initialise(int, int, int) { return 0; }

bool KeyedFile::Connect(const std::string& path) {
    // Both halves share one connection, so a second call succeeds only for the path already open.
    if (impl_->db) return impl_->path == path;
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so two threads must
    // not use it at the same time.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        impl_->closedError = SystemErrorOf(db);
        // SQLite usually hands back a handle even when opening fails. It carries the error and
        // still has to be closed.
        if (db) sqlite3_close(db);
        return false;
    }
    impl_->db = db;
    impl_->path = path;
    // A scratch file that lives only while the job is open: no journal on disk, no syncs.
    impl_->Exec("PRAGMA journal_mode = MEMORY");
    impl_->Exec("PRAGMA synchronous = OFF");
    impl_->Exec("PRAGMA locking_mode = EXCLUSIVE");
    if (!impl_->Exec("CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value INTEGER)")) {
        Disconnect();
        return false;
    }
    return true;
}

void KeyedFile::Disconnect() {
    impl_->Close();
    // A key remembered from the closed file must not become the start of a walk in the next one.
    hasCursor_ = false;
}

// Returns 0 on success and 1 on failure, as the other int calls here do. Success leaves the index
// half open. Just one key length is accepted, since the binds below use kKeyLength throughout.
int KeyedFile::CreateIndexFile(const std::string& path, int keyLength) {
    if (keyLength != kKeyLength || !Connect(path)) return 1;
    if (!impl_->Exec("CREATE TABLE IF NOT EXISTS keys(k BLOB PRIMARY KEY NOT NULL, pos INTEGER NOT NULL) "
                     "WITHOUT ROWID"))
        return 1;
    if (!impl_->SetMeta("keyLength", keyLength)) return 1;
    indexOpen_ = true;
    return 0;
}

int KeyedFile::CreateDataFile(const std::string& path, int recordLength) {
    if (recordLength <= 0 || !Connect(path)) return 1;
    if (!impl_->Exec("CREATE TABLE IF NOT EXISTS records(pos INTEGER PRIMARY KEY, data BLOB NOT NULL)")) return 1;
    // The length is stored in the file as well, so that OpenFile can restore recordLength_ after a
    // reconnect.
    if (!impl_->SetMeta("recordLength", recordLength)) return 1;
    recordLength_ = recordLength;
    dataOpen_ = true;
    return 0;
}

int KeyedFile::OpenFile(int fileNumber, const std::string& path) {
    // The existence test has to come first, because Connect would create a missing file.
    if (!FileExists(path) || !Connect(path)) return 1;
    if (fileNumber == kIndexFile) {
        if (!impl_->TableExists("keys")) return 1;
        indexOpen_ = true;
        return 0;
    }
    if (fileNumber == kDataFile) {
        if (!impl_->TableExists("records")) return 1;
        recordLength_ = static_cast<int>(impl_->GetMeta("recordLength"));
        dataOpen_ = true;
        return 0;
    }
    return 1;
}

int KeyedFile::CloseFile(int fileNumber) {
    // An unknown number selects dataOpen_ here, but the next test rejects it before the flag is
    // changed.
    bool& open = fileNumber == kIndexFile ? indexOpen_ : dataOpen_;
    if ((fileNumber != kIndexFile && fileNumber != kDataFile) || !open) return 1;
    open = false;
    if (!indexOpen_ && !dataOpen_) Disconnect();
    return 0;
}

bool KeyedFile::IsOpen() const { return indexOpen_ || dataOpen_; }

// Returns the row number of a zero-filled record. SQLite numbers the rows of an empty table from
// 1, which leaves 0 free to mean failure.
int64_t KeyedFile::NewRecord() {
    if (!dataOpen_) return 0;
    sqlite3_stmt* s = impl_->Get(kNewRecord);
    if (!s) return 0;
    sqlite3_bind_int(s, 1, recordLength_);
    if (sqlite3_step(s) != SQLITE_DONE) return 0;
    return sqlite3_last_insert_rowid(impl_->db);
}

// The caller's buffer must hold recordLength_ bytes. It is bound without a copy, which works
// because the step runs before this returns and Get clears the binding before the next use.
int KeyedFile::WriteRecord(int64_t position, const uint8_t* record) {
    if (!dataOpen_ || position <= 0) return 1;
    sqlite3_stmt* s = impl_->Get(kWriteRecord);
    if (!s) return 1;
    sqlite3_bind_int64(s, 1, position);
    sqlite3_bind_blob(s, 2, record, recordLength_, SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE) return 1;
    // An update that matches no row also ends with SQLITE_DONE, so the change count is what shows
    // whether the position exists.
    return sqlite3_changes(impl_->db) == 1 ? 0 : 1;
}

// The key is the primary key of its table, so adding one that is already there fails with 1 and
// leaves the stored position as it was.
int KeyedFile::AddKey(const uint8_t* key, int64_t position) {
    if (!indexOpen_ || position <= 0) return 1;
    sqlite3_stmt* s = impl_->Get(kAddKey);
    if (!s) return 1;
    sqlite3_bind_blob(s, 1, key, kKeyLength, SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, position);
    return sqlite3_step(s) == SQLITE_DONE ? 0 : 1;
}

// A record holds nothing that needs releasing, so this does nothing.
void KeyedFile::ReleaseRecord(int64_t) {}

// Returns 0 for an absent key and also for a closed index or a failed query. LastCallFailed can
// tell a failed query from an absent key if asked straight afterwards.
int64_t KeyedFile::FindKey(const uint8_t* key) {
    if (!indexOpen_) return 0;
    sqlite3_stmt* s = impl_->Get(kFindKey);
    if (!s) return 0;
    sqlite3_bind_blob(s, 1, key, kKeyLength, SQLITE_STATIC);
    return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
}

// Removes the key row alone. The record row stays in the file but can no longer be found by
// outline.
void KeyedFile::DeleteKey(const uint8_t* key) {
    if (!indexOpen_) return;
    sqlite3_stmt* s = impl_->Get(kDeleteKey);
    if (!s) return;
    sqlite3_bind_blob(s, 1, key, kKeyLength, SQLITE_STATIC);
    sqlite3_step(s);
}

namespace {

// Reads (key, position) from a positioning statement's row into the cursor.
int64_t TakeKeyRow(sqlite3_stmt* s, std::vector<uint8_t>& cursor, bool& hasCursor, uint8_t* keyOut) {
    if (!s || sqlite3_step(s) != SQLITE_ROW) {
        // Running out of keys and failing both drop the cursor, so NextSmallerKey returns 0 until
        // another call sets a position.
        hasCursor = false;
        return 0;
    }
    const void* k = sqlite3_column_blob(s, 0);
    int n = sqlite3_column_bytes(s, 0);
    // The cursor is filled with zeros first, so a shorter stored key is padded and a longer one is
    // cut to kKeyLength.
    cursor.assign(KeyedFile::kKeyLength, 0);
    if (k && n > 0) std::memcpy(cursor.data(), k, static_cast<size_t>(std::min(n, KeyedFile::kKeyLength)));
    hasCursor = true;
    if (keyOut) std::memcpy(keyOut, cursor.data(), KeyedFile::kKeyLength);
    return sqlite3_column_int64(s, 1);
}

}  // namespace

// Starts a downward walk. The key found becomes the cursor that NextSmallerKey continues from, and
// an empty index gives 0.
int64_t KeyedFile::GreatestKey(uint8_t* keyOut) {
    if (!indexOpen_) return 0;
    return TakeKeyRow(impl_->Get(kGreatest), cursor_, hasCursor_, keyOut);
}

// Each step is a new query for the largest key below the cursor, not a statement kept running, so
// keys may be added or deleted between steps. With keys A, B and C, GreatestKey gives C, then this
// gives B, then A, then 0.
int64_t KeyedFile::NextSmallerKey(uint8_t* keyOut) {
    if (!indexOpen_ || !hasCursor_) return 0;
    sqlite3_stmt* s = impl_->Get(kSmaller);
    if (!s) return 0;
    std::vector<uint8_t> from = cursor_;
    sqlite3_bind_blob(s, 1, from.data(), kKeyLength, SQLITE_TRANSIENT);
    return TakeKeyRow(s, cursor_, hasCursor_, keyOut);
}

// Sets the cursor as well, so a walk can go on from the key found. With keys 10 and 20, a target
// of 15 gives 10, a target of 20 gives 20, and a target of 5 gives 0 and drops the cursor.
int64_t KeyedFile::GreatestKeyAtOrBelow(const uint8_t* target, uint8_t* keyOut) {
    if (!indexOpen_) return 0;
    sqlite3_stmt* s = impl_->Get(kAtOrBelow);
    if (!s) return 0;
    sqlite3_bind_blob(s, 1, target, kKeyLength, SQLITE_TRANSIENT);
    return TakeKeyRow(s, cursor_, hasCursor_, keyOut);
}

bool KeyedFile::ReadRecord(int64_t position, uint8_t* record) {
    if (!dataOpen_) return false;
    sqlite3_stmt* s = impl_->Get(kReadRecord);
    if (!s) return false;
    sqlite3_bind_int64(s, 1, position);
    if (sqlite3_step(s) != SQLITE_ROW) return false;
    const void* data = sqlite3_column_blob(s, 0);
    int n = sqlite3_column_bytes(s, 0);
    // The whole record is cleared first, so bytes left from an earlier read cannot remain behind
    // shorter data. When no row is found the buffer is left untouched.
    std::memset(record, 0, static_cast<size_t>(recordLength_));
    if (data && n > 0) std::memcpy(record, data, static_cast<size_t>(std::min(n, recordLength_)));
    return true;
}

int64_t KeyedFile::KeyCount() {
    if (!indexOpen_) return 0;
    sqlite3_stmt* s = impl_->Get(kKeyCount);
    if (!s || sqlite3_step(s) != SQLITE_ROW) return 0;
    return sqlite3_column_int64(s, 0);
}

// Groups the following writes into one transaction. If it cannot begin, each write commits by
// itself and the COMMIT in EndBulk then fails.
void KeyedFile::BeginBulk() { impl_->Exec("BEGIN"); }
bool KeyedFile::EndBulk() {
    if (impl_->Exec("COMMIT")) return true;
    // A failed COMMIT may leave the transaction open or may already have rolled it back.
    // Autocommit being off shows that it is still open, and it must be ended before another BEGIN
    // can work.
    if (impl_->db && !sqlite3_get_autocommit(impl_->db)) impl_->Exec("ROLLBACK");
    return false;
}
// Judges the most recent call on the connection, so it must be asked before any other. A row and
// the end of the rows count as success, and having no connection counts as failure.
bool KeyedFile::LastCallFailed() const {
    if (!impl_ || !impl_->db) return true;
    const int code = sqlite3_errcode(impl_->db);
    return code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE;
}
int KeyedFile::SystemError() const {
    if (!impl_) return 0;
    return impl_->db ? SystemErrorOf(impl_->db) : impl_->closedError;
}

void JobDatabase::Create(const std::string& jobPath, UserInterface& ui) {
    if (file_.IsOpen()) {
        file_.CloseFile(KeyedFile::kDataFile);
        file_.CloseFile(KeyedFile::kIndexFile);
    }
    path_ = FileNameFor(jobPath);
    // The tables are created only if they are missing, so an old file left in place would bring
    // its entries into the new job.
    std::remove(path_.c_str());
    incomplete_ = false;
    error_ = 0;
    // A database that could not be made cannot hold the job dictionary: saving it would
    // lose the entries, so it counts as incomplete.
    auto check = [&](int result) {
        if (result == 0) return;
        const int error = file_.SystemError();
        // The first failure's error is kept for the message at save time; later ones are often
        // just its consequences.
        if (!incomplete_) error_ = error;
        incomplete_ = true;
        ui.Tell(caption_,
                std::string("Could not initialize CT") +
                    (error ? NotWrittenLines(path_, SystemReason(error)) : std::string()),
                Icon::Error);
    };
    check(file_.CreateIndexFile(path_, KeyedFile::kKeyLength));
    // The index is the only open half here, so closing it ends the connection, and the reopening
    // below checks that the file on disk really holds the table.
    file_.CloseFile(KeyedFile::kIndexFile);
    check(file_.OpenFile(KeyedFile::kIndexFile, path_));
    check(file_.CreateDataFile(path_, static_cast<int>(JobRecord::kSize)));
    // The index half is open by now, so this close keeps the connection and OpenFile just looks
    // for the table and reads the record length again.
    file_.CloseFile(KeyedFile::kDataFile);
    check(file_.OpenFile(KeyedFile::kDataFile, path_));
}

void JobDatabase::Close(UserInterface& ui) {
    // An empty path means that nothing was created or that Close has already run.
    if (path_.empty()) return;
    if (file_.CloseFile(KeyedFile::kDataFile) != 0) ui.Tell(caption_, "Could not close CT data", Icon::Error);
    if (file_.CloseFile(KeyedFile::kIndexFile) != 0) ui.Tell(caption_, "Could not close CT index", Icon::Error);
    // Closing the second half ended the connection, which must happen first because some systems
    // refuse to delete an open file.
    std::remove(path_.c_str());
    path_.clear();
}

// Marks the database as missing an entry, which blocks the save, and tells the user. The first
// error is kept, though each loss gets its own message.
void JobDatabase::Lost(const char* message, UserInterface& ui) {
    const int error = file_.SystemError();
    if (!incomplete_) error_ = error;
    incomplete_ = true;
    ui.Tell(caption_, std::string(message) + (error ? NotWrittenLines(path_, SystemReason(error)) : std::string()),
            Icon::Error);
}

bool JobDatabase::EndBulk(UserInterface& ui, const char* message) {
    if (file_.EndBulk()) return true;
    Lost(message, ui);
    return false;
}

// Writes the record before its key, so a key never leads to a record still full of zeros. If a
// step fails, a record without a key may stay behind, which the walk by key does not see.
void JobDatabase::Add(const JobRecord& record, UserInterface& ui, const char* newMessage, const char* writeMessage,
                      const char* keyMessage) {
    int64_t pos = file_.NewRecord();
    if (pos <= 0) {
        Lost(newMessage, ui);
        return;
    }
    if (file_.WriteRecord(pos, record.bytes.data()) != 0) {
        Lost(writeMessage, ui);
        return;
    }
    if (file_.AddKey(record.key(), pos) != 0) {
        // A duplicate outline keeps the entry already stored; anything else lost one.
        if (file_.FindKey(record.key()) <= 0) incomplete_ = true;
        ui.Tell(caption_, keyMessage, Icon::Error);
        return;
    }
    file_.ReleaseRecord(pos);
}

// Replaces the entry when the outline is already stored, keeping its key and position, whereas Add
// would keep the old text. An unknown outline goes through Add.
void JobDatabase::Store(const JobRecord& record, UserInterface& ui, const char* newMessage, const char* writeMessage,
                        const char* keyMessage, const char* rewriteMessage) {
    int64_t pos = file_.FindKey(record.key());
    if (pos > 0) {
        if (file_.WriteRecord(pos, record.bytes.data()) != 0) Lost(rewriteMessage, ui);
        return;
    }
    Add(record, ui, newMessage, writeMessage, keyMessage);
}

bool JobDatabase::Find(const StenoOutline& outline, JobRecord& record) {
    // FindKey reads kKeyLength bytes from this buffer, so it must not be shorter than that.
    uint8_t key[24];
    outline.Key(key);
    int64_t pos = file_.FindKey(key);
    return pos > 0 && file_.ReadRecord(pos, record.bytes.data());
}

// Returns false when the outline is not stored. A later Store of the same outline makes a new
// record, because the old one has lost its key.
bool JobDatabase::Remove(const StenoOutline& outline) {
    uint8_t key[24];
    outline.Key(key);
    if (file_.FindKey(key) <= 0) return false;
    file_.DeleteKey(key);
    return true;
}

bool JobDatabase::LoadJobDictionaryFile(const std::string& name, JobHeader& header, UserInterface& ui) {
    std::string path = JobDictionaryPath(name);
    std::string bytes;
    ReadOutcome read = ReadWholeFileOutcome(path, bytes);
    // A file that cannot be opened gives false without a message; one that is read in part gives a
    // warning.
    if (read == ReadOutcome::NotOpened) return false;
    if (read != ReadOutcome::Read) {
        ui.Tell("Quorvanta - LDDCT Error ", "Unable to read entire dictionary.", Icon::Warning);
        return false;
    }
    if (HeaderSortsBefore(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "V4")) {
        // An older job dictionary is converted first (the original is kept as ".old").
        BlockDictionary dict;
        dict.fileName = path;
        if (!LoadBlockDictionary(dict, ui)) return false;
        // The loaded dictionary served just for the conversion. The entries are taken from the
        // converted file, which is read again below.
        UnloadBlockDictionary(dict);
        if (!ReadWholeFile(path, bytes)) return false;
    }
    // A file shorter than a header leaves the rest of the header as zeros.
    header.bytes.fill(0);
    std::memcpy(header.bytes.data(), bytes.data(), std::min(bytes.size(), kDictHeaderSize));
    const auto* image = reinterpret_cast<const uint8_t*>(bytes.data());
    // The key count is compared after the commit with the count before plus the new outlines, so a
    // lost row shows up even when the commit succeeds.
    const int64_t keysBefore = file_.KeyCount();
    int64_t added = 0;
    file_.BeginBulk();
    // Whole blocks are read; a partial block at the end is skipped.
    for (size_t start = kDictHeaderSize; start + kDictBlockSize <= bytes.size(); start += kDictBlockSize) {
        size_t o = start;
        DictEntryView v;
        while (ReadDictEntry(image, o, start + kDictBlockSize, v)) {
            // The offset moves on before the test for empty text, otherwise an entry without text
            // would be read again forever.
            o += v.size;
            if (v.textLength == 0) continue;
            std::string raw = v.RawText();
            char text[JobRecord::kMaxText + 1];
            int len = DecodeCodeTags(text, sizeof text, raw.data(), raw.size());
            JobRecord r;
            r.setOutline(v.Outline());
            r.setText(std::string_view(text, static_cast<size_t>(len)));
            uint8_t key[24];
            r.outline().Key(key);
            // Counted before Add and only for an outline not stored yet, since Add keeps the first
            // of two equal ones. Five entries with one outline repeated, loaded into an empty
            // database, give added = 4, and four keys are then expected.
            if (file_.FindKey(key) <= 0) ++added;
            Add(r, ui);
        }
    }
    // The bulk load is committed at its end: a commit that failed lost every entry.
    if (!file_.EndBulk() || file_.KeyCount() < keysBefore + added) {
        // The load still returns true after this, but the save will refuse to replace the file
        // with what is left.
        if (!incomplete_) error_ = file_.SystemError();
        incomplete_ = true;
    }
    SlotsToText(header.bytes);
    return true;
}

bool JobDatabase::SaveToJobDictionaryFile(const std::string& jobPath, JobHeader& header, UserInterface& ui) {
    const std::string path = ResolveFileName(jobPath + ".JOB");
    if (incomplete_) {
        ui.Tell(caption_,
                "The job dictionary " + path +
                    " was not saved: some of its entries could not be kept while it was open (is the disk full?)." +
                    (error_ ? NotWrittenLines(path_, SystemReason(error_)) : std::string()),
                Icon::Error);
        return false;
    }
    PrepareJobHeaderForWrite(header);
    auto disk = JobHeaderDiskImage(header);
    // This version mark is the one the loader compares with, so a saved file is read back without
    // conversion.
    disk[0] = 'V';
    disk[1] = '4';
    std::string content(reinterpret_cast<const char*>(disk.data()), disk.size());
    BlockPacker packer(content);
    const auto today = static_cast<uint16_t>(TodayDayNumber());
    uint8_t key[24];
    JobRecord r;
    // An entry that cannot be read back (the database failing) fails the save: the file
    // would lack it.
    bool readBack = true;
    // The walk goes from the greatest key to the smallest. A position of 0 ends it both at the
    // last key and on a failure, which the test after the loop tells apart.
    for (int64_t pos = file_.GreatestKey(key); pos > 0; pos = file_.NextSmallerKey(key)) {
        if (!file_.ReadRecord(pos, r.bytes.data())) {
            readBack = false;
            break;
        }
        DictEntry e;
        e.outline = r.outline();
        e.firstUsed = today;
        std::string t = r.text();
        char encoded[101];
        int len = EncodeCodeTags(encoded, sizeof encoded, t.data(), t.size());
        e.text.assign(encoded, static_cast<size_t>(len));
        packer.Add(e);
    }
    // An empty database passes, since its walk ends normally, and a file without entries is
    // written. A closed one counts as failed, so it cannot replace the file with an empty
    // dictionary.
    if (!readBack || file_.LastCallFailed()) {
        const int error = file_.SystemError();
        ui.Tell(caption_,
                "The job dictionary could not be saved in " + path + ":\n" +
                    (error ? SystemReason(error) : std::string("its entries could not be read back")) + ".",
                Icon::Error);
        return false;
    }
    packer.Finish(false);
    std::string reason;
    // The content was built in memory up to here, so the failure returns above leave the existing
    // file untouched.
    if (!ReplaceFile(path, content, 0644, ReadOnlyFile::Refuse, &reason)) {
        ui.Tell(caption_, "The job dictionary could not be saved in " + path + ":\n" + reason + ".", Icon::Error);
        return false;
    }
    return true;
}

}  // namespace qv
