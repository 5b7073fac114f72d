/*
 * Replays the strokes of a directory's note files against the loaded personal dictionary and
 * raises the usage figures of the entries they match. Files are taken in name order, and the date
 * of a dated file carries over to undated ones after it. The figures change in the dictionary's
 * memory image, and the file on disk is replaced once, at the end, after a backup. Loading starts
 * this run when the load converted an older dictionary.
 */
#include "dictionaries/usageupdate.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "common/bytes.h"
#include "common/files.h"
#include "common/handles.h"
#include "common/ui.h"
#include "dictionaries/mergewriter.h"
#include "strokes/notefile.h"

namespace qv {

namespace {

// 100-nanosecond intervals between 1 January 1601 and 1 January 1970.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

int DayOfFileTime(uint64_t fileTime) {
    // Both terms become signed before the subtraction, because a time before 1970 gives a negative
    // result. File time 0 gives -11644473600 seconds, a day in 1601, and so ends as 2 January 2000
    // below.
    int64_t seconds =
        static_cast<int64_t>(fileTime / 10000000ULL) - static_cast<int64_t>(kUnixEpochAsFileTime / 10000000ULL);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local) || local.tm_year + 1900 < 2000) return DayNumber(2000, 1, 2);
    return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

std::vector<std::string> NoteFilesIn(const std::string& directory) {
    std::vector<std::string> names;
    DirectoryHandle d = OpenDirectory(directory);
    if (!d) return names;
    while (dirent* e = ::readdir(d.get())) {
        std::string name = e->d_name;
        if (name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".NOT") == 0 &&
            FileExists(JoinPath(directory, name)))
            names.push_back(name);
    }
    d.reset();
    // readdir promises no order. The order matters because RunUsageUpdate hands the last known
    // date from one file to the next.
    std::sort(names.begin(), names.end());
    return names;
}

int NoteFileUsageDay(const uint8_t* header, uint64_t& previous) {
    bool dated = !HeaderSortsBefore(header + 126, 2, "V3");
    if (dated)
        previous = static_cast<uint64_t>(GetU32(header + 118)) | (static_cast<uint64_t>(GetU32(header + 122)) << 32);
    return DayOfFileTime(previous);
}

void AddNoteFileUsage(BlockDictionary& personal, const std::string& image, int day) {
    if (!personal.loaded || image.size() < kNoteHeaderSize) return;
    const auto* records = reinterpret_cast<const uint8_t*>(image.data()) + kNoteHeaderSize;
    const size_t count = (image.size() - kNoteHeaderSize) / kNoteRecordSize;
    LookupQuery q;
    size_t p = 0;
    while (p < count) {
        q.Clear();
        q.flags = LookupQuery::kFillOnly;
        // Near the end of the file fewer strokes than the maximum remain, and the query is then
        // simply shorter.
        for (size_t i = p; i < count && q.count < StenoOutline::kMaxStrokes; ++i)
            q.strokes[q.count++] = StenoStroke::FromBytes(records + kNoteRecordSize * i);
        Lookup(personal, q);
        // entry[k] belongs to the match of k + 1 strokes, so searching from the top finds the
        // longest. With matches at k = 0 and k = 2, m becomes 3 and the walk skips three records.
        int m = 0;
        for (int k = StenoOutline::kMaxStrokes - 1; k >= 0; --k)
            if (q.entry[k] != LookupQuery::kNoEntry) {
                m = k + 1;
                break;
            }
        if (m == 0) {
            ++p;
            continue;
        }
        DictEntryView v;
        size_t offset = static_cast<size_t>(q.entry[m - 1]);
        if (ReadDictEntry(personal.image.data(), offset, personal.image.size(), v)) {
            // The figures follow 3 leading bytes and 3 bytes for each stroke: an entry of 2
            // strokes has first-used at offset + 9, last-used at + 11 and usage at + 13.
            uint8_t* data = personal.image.data() + offset + 3 + 3 * static_cast<size_t>(v.count);
            uint16_t first = v.firstUsed, last = v.lastUsed, usage = v.usage;
            if (usage != 0xFFFF) ++usage;
            last = static_cast<uint16_t>(std::max<int>(last, day));
            if (first == 0 || first > day) first = static_cast<uint16_t>(day);
            PutI16(data, first);
            PutI16(data + 2, last);
            PutI16(data + 4, usage);
        }
        p += static_cast<size_t>(m);
    }
}

int RunUsageUpdate(BlockDictionary& personal, const std::string& directory, UserInterface& ui,
                   const UsageProgress& progress) {
    if (progress) progress(kUsageUpdateCaption);
    const std::vector<std::string> files = NoteFilesIn(directory);
    uint64_t previous = 0;  // 1 January 1601
    int processed = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (progress) {
            char caption[400];
            std::snprintf(caption, sizeof caption, "%s: %d of %d", files[i].c_str(), static_cast<int>(i + 1),
                          static_cast<int>(files.size()));
            progress(caption);
        }
        std::string image;
        if (!ReadWholeFile(JoinPath(directory, files[i]), image)) continue;
        // Counted before the size check, so a file too short for a header still counts as
        // processed, while an unreadable one does not.
        ++processed;
        if (image.size() < kNoteHeaderSize) continue;
        int day = NoteFileUsageDay(reinterpret_cast<const uint8_t*>(image.data()), previous);
        AddNoteFileUsage(personal, image, day);
    }
    const std::string path = ResolveFileName(personal.fileName);
    std::string bytes(personal.image.begin(), personal.image.end());
    std::string reason;
    // A filled reason doubles as the failure flag: when the backup fails, the test below stops
    // before ReplaceFile and the old dictionary stays in place.
    if (!KeepPersonalBackup(path)) reason = SystemReason(errno ? errno : EIO);
    if (!reason.empty() || !ReplaceFile(path, bytes, 0644, ReadOnlyFile::Refuse, &reason)) {
        ui.Tell("Quorvanta - Error", "Unable to write the personal dictionary " + path + ":\n" + reason + ".",
                Icon::Error);
        return -1;
    }
    char message[160];
    std::snprintf(message, sizeof message, "Personal dictionary updated with usage.\n\n%d Note files processed.",
                  processed);
    ui.Tell("Quorvanta - Success", message);
    return processed;
}

bool LoadPersonalDictionary(BlockDictionary& personal, const std::string& noteDirectory, UserInterface& ui,
                            const UsageProgress& progress) {
    if (!LoadBlockDictionary(personal, ui)) return false;
    // The result is not passed on: if writing back fails, the dictionary is still loaded and
    // usable in memory.
    if (personal.converted) RunUsageUpdate(personal, noteDirectory, ui, progress);
    return true;
}

}  // namespace qv
