/*
 * Merges two descending streams, the entries of a dictionary file and the records handed in, into
 * one packed image in memory. Start locks and reads the whole target and sets up the first file
 * entry; each Add moves that entry forward as far as its record's key; Finish copies what is left
 * and goes to disk. Nothing is written to an existing target before Finish, so the calls must come
 * in that order. The descriptor from Start holds the lock through all of it.
 */
#include "dictionaries/mergewriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/files.h"
#include "common/text.h"
#include "common/ui.h"
#include "platform/desktoptrash.h"
#include "transcript/codetags.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCaption = "Error";
constexpr size_t kMaxStoredText = 255;

// Flushes the directory itself, since a rename or unlink is an entry there and flushing the file
// alone does not make it last. A bare file name means the current directory.
void SyncDirectory(const std::string& path) {
    std::string dir = DirectoryOf(path);
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Reads through the descriptor, not the path, so the bytes come from the very file that is locked.
// On failure `out` may hold part of the file.
bool ReadFd(int fd, std::vector<uint8_t>& out) {
    out.clear();
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.insert(out.end(), buf, buf + n);
    }
}

// Builds the same padded form that Add gives a record's key, so the two compare with memcmp. Two
// strokes fill bytes 0 to 5 and the rest stay zero; a first byte of 0x85 becomes 0x05, so the top
// bit never affects order.
void KeyOf(const DictEntryView& v, uint8_t* key24) {
    std::memset(key24, 0, 24);
    std::memcpy(key24, v.strokes, 3 * static_cast<size_t>(v.count));
    for (int i = 0; i < v.count; ++i) key24[3 * i] &= 0x7F;
}

}  // namespace

// For example, "dir/smith.per" gives "dir/SMITH.DC$", beside the target.
std::string MergeOutputName(const std::string& target) {
    return JoinPath(DirectoryOf(target), AsciiUpper(StemOf(target)) + ".DC$");
}

bool KeepPersonalBackup(const std::string& path) {
    const std::string backup = JoinPath(DirectoryOf(path), StemOf(path) + ".PBK");
    const std::string older = ResolveFileName(backup);  // an older backup, in any case
    const std::string temp = backup + ".~new";
    ::unlink(temp.c_str());
    // link() cannot replace an existing name, so the link is made under a temporary name and
    // renamed over the backup. Backup and dictionary are then one file: the dictionary must
    // afterwards be replaced, never rewritten in place, or the backup would change with it.
    if (::link(path.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), backup.c_str()) != 0) {
            ::unlink(temp.c_str());
            return false;
        }
        // When the backup already was this very file (a run that died after making it),
        // the rename does nothing and leaves the temporary name in place.
        ::unlink(temp.c_str());
    } else {
        std::string bytes;
        if (!ReadWholeFile(path, bytes) || !ReplaceFile(backup, bytes)) return false;
    }
    // A backup spelled in another case was not replaced by the rename; it goes only once the new
    // one is in place.
    if (older != backup && FileExists(older)) ::unlink(older.c_str());
    SyncDirectory(backup);
    return true;
}

// packer_ is bound to out_, so out_ has to stay declared before it in the class.
MergeWriter::MergeWriter() : today_(TodayDayNumber()), packer_(out_) {}

MergeWriter::~MergeWriter() { Release(); }

void MergeWriter::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing also gives the lock back
    fd_ = -1;
}

bool MergeWriter::Start(const std::string& target, UserInterface& ui) {
    Release();
    counts_ = MergeCounts();
    out_.clear();
    target_ = ResolveFileName(target);
    fd_ = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT && ReplaceFile(target_, EmptyDictionaryImage(NewDictHeader())))
        fd_ = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
    // The lock is not waited for: a dictionary locked elsewhere fails at once.
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0 || !ReadFd(fd_, image_)) {
        Release();
        ui.Tell(kCaption, kUnableToAccessDictionary, Icon::Error);
        return false;
    }
    if (HeaderSortsBefore(image_.data(), image_.size(), "V4")) {
        // An older dictionary is merged in the current format.
        std::string converted =
            ConvertOldDictionary(std::string_view(reinterpret_cast<const char*>(image_.data()), image_.size()),
                                 AsciiUpper(ExtensionOf(target_)) == ".JOB");
        image_.assign(converted.begin(), converted.end());
    }
    // What cannot be read of a damaged dictionary is not merged: the user is told
    // (the backup keeps the file as it was).
    const DictDamage damage = FindDictionaryDamage(image_.data(), image_.size());
    if (damage.found) ui.Tell(kDictDamageCaption, DictDamageText(target, damage), Icon::Warning);
    out_.assign(reinterpret_cast<const char*>(image_.data()), std::min(image_.size(), kDictHeaderSize));
    out_.resize(kDictHeaderSize, '\0');
    blockStart_ = offset_ = kDictHeaderSize;
    haveEntry_ = NextFileEntry();
    return true;
}

// When no further entry can be read in a block, reading resumes at the next block's start, so an
// unreadable entry costs only the rest of its own block.
bool MergeWriter::NextFileEntry() {
    while (blockStart_ < image_.size()) {
        size_t end = std::min(blockStart_ + kDictBlockSize, image_.size());
        if (ReadDictEntry(image_.data(), offset_, end, current_)) {
            offset_ += current_.size;
            ++counts_.read;
            return true;
        }
        blockStart_ += kDictBlockSize;
        offset_ = blockStart_;
    }
    return false;
}

void MergeWriter::CopyCurrent() { packer_.Add(current_.ToEntry()); }

void MergeWriter::Add(const JobRecord& record) {
    uint8_t key[24];
    std::memcpy(key, record.key(), 24);
    // Bytes after the last stroke are cleared so leftovers there cannot affect the comparison:
    // with n = 2, bytes 6 to 23 become zero.
    const int n = std::clamp(record.count(), 0, StenoOutline::kMaxStrokes);
    std::memset(key + 3 * n, 0, 24 - 3 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) key[3 * i] &= 0x7F;
    if (n == 0) return;

    uint8_t fileKey[24];
    int order = -1;
    // With file keys C, B, A and a record B, C is copied, B stops the loop as equal, and A waits
    // for the next record. Passed entries never come back, so a key must be given only once and in
    // descending order.
    while (haveEntry_) {
        KeyOf(current_, fileKey);
        order = std::memcmp(fileKey, key, 24);
        if (order <= 0) break;
        CopyCurrent();
        haveEntry_ = NextFileEntry();
    }
    const bool inFile = haveEntry_ && order == 0;
    const std::string text = record.text();
    const bool removes = (record.flags() & JobRecord::kRemove) || text.empty() || text == "REMOVE";
    // The old entry is skipped for a change as well as a removal; for a change the new one below
    // takes its place.
    if (inFile) haveEntry_ = NextFileEntry();
    if (removes) {
        if (inFile) ++counts_.removed;
        return;
    }
    DictEntry e;
    e.outline.count = static_cast<int8_t>(n);
    for (int i = 0; i < n; ++i) e.outline.strokes[i] = StenoStroke::FromBytes(key + 3 * i);
    e.firstUsed = static_cast<uint16_t>(today_);
    char encoded[kMaxStoredText + 1];
    int len = EncodeCodeTags(encoded, sizeof encoded, text.data(), text.size());
    e.text.assign(encoded, static_cast<size_t>(len));
    packer_.Add(e);
    if (inFile)
        ++counts_.changed;
    else
        ++counts_.added;
}

bool MergeWriter::Finish(UserInterface& ui) {
    if (fd_ < 0) return false;
    while (haveEntry_) {
        CopyCurrent();
        haveEntry_ = NextFileEntry();
    }
    packer_.Finish(true);

    std::error_code ec;
    const std::string absolute = fs::absolute(target_, ec).lexically_normal().string();
    const std::string output = MergeOutputName(absolute);
    std::string reason;
    auto fail = [&]() {
        Release();
        ui.Tell(kCaption,
                std::string(kUnableToAccessDictionary) +
                    (reason.empty() ? std::string() : NotWrittenLines(absolute, reason)),
                Icon::Error);
        return false;
    };
    if (ec || !ReplaceFile(output, out_, 0644, ReadOnlyFile::Refuse, &reason)) return fail();
    if (!Step(MergeStep::OutputWritten)) return false;

    const bool personal = AsciiUpper(ExtensionOf(absolute)) == ".PER";
    if (!(personal ? KeepPersonalBackup(absolute) : CopyToTrash(absolute))) {
        // The reason is taken before unlink, which may change errno.
        reason = SystemReason(errno ? errno : EIO);
        ::unlink(output.c_str());
        return fail();
    }
    if (!Step(MergeStep::BackupMade)) return false;

    // The merged file takes the dictionary's place under the replacement's rules (its
    // mode kept, a read-only dictionary left alone).
    if (!ReplaceFileFrom(absolute, output, 0644, ReadOnlyFile::Refuse, &reason)) return fail();
    if (!Step(MergeStep::Replaced)) return false;
    Release();
    return true;
}

}  // namespace qv
