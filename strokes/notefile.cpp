/*
 * Loads a job's note file into a NoteFile, works out which strokes are deleted by corrections, and
 * writes merged, exported or relabelled note files back to disk. A note file is a fixed-size
 * header, with the reporter code in its first 60 bytes, followed by records of three stroke bytes
 * and one flag byte. LastStrokeIndex decides where the real strokes end; loading, merging and
 * appending rely on it to leave trailing filler out. MarkAndCorrect derives the flags after a load
 * and again after a merge. Changes are built as a whole file image in memory and passed to
 * ReplaceFile, and in-memory state is updated only once that has succeeded. Time stamp files are
 * laid out with the same header and record sizes, so one record index addresses a stroke in both.
 */
#include "strokes/notefile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "common/files.h"
#include "common/handles.h"
#include "common/infofile.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/ui.h"

namespace qv {

namespace {

constexpr const char* kErrorCaption = "Quorvanta - Error";
constexpr const char* kMergeCaption = "Quorvanta - Merge Error";
constexpr const char* kWriteMarkedCaption = "Quorvanta - Write Marked Error";
constexpr const char* kNoteFilter = "Note Files (*.not)|*.not";
constexpr const char* kUnableToOpen = " Unable to open the note file ";
constexpr const char* kNoSteno = " The note file does not contain steno.";

// Strokes are compared with these as a whole, so an asterisk pressed together with any further key
// is an ordinary stroke. The second value differs by 0x40 in the first byte, the number bar.
const StenoStroke kStar = StenoStroke::Of(0x00, 0x10, 0x00);
const StenoStroke kNumberStar = StenoStroke::Of(0x40, 0x10, 0x00);

// Any mode character outside '1' to '4' still gets its marks processed but has no stroke deleted.
bool IsCorrectionMode(char mode) { return mode >= '1' && mode <= '4'; }

// The caller must pass a count that fits the image, since only a negative count is guarded against
// here. Callers use LastStrokeIndex + 1, which gives 0 records when there is no stroke.
std::vector<NoteRecord> RecordsOf(std::string_view image, int count) {
    std::vector<NoteRecord> out(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < out.size(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(image.data()) + kNoteHeaderSize + kNoteRecordSize * i;
        out[i].stroke = StenoStroke::FromBytes(p);
        out[i].flags = p[3];
    }
    return out;
}

// The byte order must stay the same as in RecordsOf. The flags go out as they are in memory, so
// marks and deletions are stored along with the strokes.
void AppendRecordBytes(std::string& out, const NoteRecord& r) {
    out.push_back(static_cast<char>(r.stroke.bytes[0]));
    out.push_back(static_cast<char>(r.stroke.bytes[1]));
    out.push_back(static_cast<char>(r.stroke.bytes[2]));
    out.push_back(static_cast<char>(r.flags));
}

// Writes `data` into `file` at `pos` the way an in-place write would: the file grows
// (zero-filled) when needed and bytes after the written range stay.
std::string Overlay(std::string file, size_t pos, std::string_view data) {
    // The file only ever grows: 4 bytes written at position 8 of a 10-byte file make it 12 bytes
    // long, while at position 2 they leave the length at 10 and bytes 6 to 9 untouched.
    if (file.size() < pos + data.size()) file.resize(pos + data.size(), '\0');
    std::memcpy(file.data() + pos, data.data(), data.size());
    return file;
}

// Where records appended to a note file go: right after its last stroke.
size_t AppendPosition(std::string_view fileImage) {
    // With 100 records of which the last 4 are filler, the last stroke has index 95 and new
    // records start at index 96, over the filler. Without any stroke the index is -1, which places
    // them directly after the header.
    return kNoteHeaderSize + kNoteRecordSize * static_cast<size_t>(LastStrokeIndex(fileImage) + 1);
}

// The records [begin, end] of a time file image (clipped to the records it has).
std::string_view TimeRecords(std::string_view image, int begin, int end) {
    size_t from = kNoteHeaderSize + kNoteRecordSize * static_cast<size_t>(begin);
    size_t to = kNoteHeaderSize + kNoteRecordSize * static_cast<size_t>(end + 1);
    // The end is limited to a multiple of the record size. An image that stops before the first
    // wanted record yields an empty view, so the caller writes fewer time records rather than
    // reading past the end.
    size_t whole = image.size() - image.size() % kNoteRecordSize;
    to = std::min(to, whole);
    if (from >= to) return {};
    return image.substr(from, to - from);
}

bool CopyWholeFile(const std::string& from, const std::string& to, std::string& reason) {
    FileHandle in = OpenFile(from, "rb");
    if (!in) {
        reason = SystemReason(errno);
        return false;
    }
    bool ok = ReplaceFileWith(
        to,
        [&](std::FILE* out) {
            char buf[65536];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0)
                if (std::fwrite(buf, 1, n, out) != n) return false;
            // fread returns 0 both at the end of the file and on an error. Asking the stream which
            // it was keeps a partly read source from passing as a complete copy.
            return !std::ferror(in.get());
        },
        0644, ReadOnlyFile::Refuse, &reason);
    return ok;
}


}  // namespace

// Modes '3' and '4' differ from '1' and '2' only here, by also accepting the asterisk with the
// number bar.
bool IsCorrectionStroke(const StenoStroke& s, char mode) {
    if (s == kStar) return true;
    return (mode == '3' || mode == '4') && s == kNumberStar;
}

// Filler is either no key at all or three bytes of 0x1A. It is dropped only at the end of a file;
// between strokes such records keep their place and their index.
bool IsFillerStroke(const StenoStroke& s) {
    return s.IsEmpty() || (s.bytes[0] == 0x1A && s.bytes[1] == 0x1A && s.bytes[2] == 0x1A);
}

// Searches backwards, so the cost depends on the length of the filler and not of the file. With 5
// records of which the last two are filler, i starts at 4 and stops at 2. The division ignores an
// incomplete record at the end, and -1 means no stroke.
int LastStrokeIndex(std::string_view fileImage) {
    if (fileImage.size() < kNoteHeaderSize + kNoteRecordSize) return -1;
    int i = static_cast<int>((fileImage.size() - kNoteHeaderSize) / kNoteRecordSize) - 1;
    const auto* base = reinterpret_cast<const uint8_t*>(fileImage.data()) + kNoteHeaderSize;
    while (i >= 0 && IsFillerStroke(StenoStroke::FromBytes(base + kNoteRecordSize * static_cast<size_t>(i)))) --i;
    return i;
}

// Recomputes the flags of records first to last in two passes; out-of-range bounds are clipped.
// Deletions already set in that range are discarded, whereas kNoteMarked is only ever added, so
// running it again keeps earlier marks.
void MarkAndCorrect(std::vector<NoteRecord>& records, int first, int last, char mode) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(records.size()) - 1);
    if (first > last) return;
    for (int i = first; i <= last; ++i) {
        NoteRecord& r = records[static_cast<size_t>(i)];
        r.flags &= static_cast<uint8_t>(~kNoteDeleted);
        if (r.stroke.IsMark()) {
            r.flags |= kNoteMarked;
        } else if (r.stroke.HasMarkBit()) {
            // The mark moves from the stroke to the flags so that the stroke compares equal to its
            // unmarked form; an asterisk with the mark bit would otherwise not be seen as a
            // correction. A stroke that is itself the mark keeps its bytes, so the second pass and
            // later runs still recognise it.
            r.stroke.bytes[0] &= 0x7F;
            r.flags |= kNoteMarked;
        }
    }
    if (!IsCorrectionMode(mode)) return;
    auto rec = [&](int i) -> NoteRecord& { return records[static_cast<size_t>(i)]; };
    // Modes '1' and '3' act only on an asterisk standing alone, and modes '2' and '4' let each
    // asterisk in a row delete one more stroke. For A B * *, the first kind deletes nothing and
    // the second deletes all four records.
    bool lone = mode == '1' || mode == '3';
    for (int p = first; p <= last; ++p) {
        // This is flagged before later strokes are looked at, so that the backward search of a
        // following asterisk passes over the mark and reaches a real stroke.
        if (rec(p).stroke.IsMark()) rec(p).flags |= kNoteDeleted;
        if (!IsCorrectionStroke(rec(p).stroke, mode)) continue;
        if (lone) {
            // Whether an asterisk is alone can be told only with a neighbour on both sides.
            // Skipping the ends also keeps p - 1 and p + 1 inside the range.
            if (p == first || p == last) continue;
            if (IsCorrectionStroke(rec(p - 1).stroke, mode) || IsCorrectionStroke(rec(p + 1).stroke, mode)) continue;
            rec(p).flags |= kNoteDeleted;
            rec(p - 1).flags |= kNoteDeleted;
        } else {
            rec(p).flags |= kNoteDeleted;
            if (p == first) continue;
            // In A B * *, the first asterisk deletes B; the second steps back over the first
            // asterisk and B, both already deleted, and deletes A. With more asterisks than
            // strokes the search stops at first and merely flags that record again.
            int q = p - 1;
            while (q > first && rec(q).IsDeleted()) --q;
            rec(q).flags |= kNoteDeleted;
        }
    }
}

// Trims everything below '!' from the end of the 60 bytes, which covers spaces, control bytes and
// zero padding. "SMITH", a NUL, "OLD" and blanks first loses the blanks and is then cut at the
// NUL, leaving "SMITH". An empty result means there is no usable code.
std::string ReporterCodeFromHeader(const uint8_t* header) {
    size_t n = 60;
    while (n > 0 && header[n - 1] < '!') --n;
    std::string code(reinterpret_cast<const char*>(header), n);
    // Anything after an embedded NUL is not part of the code.
    size_t nul = code.find('\0');
    if (nul != std::string::npos) code.resize(nul);
    // A code that is no file name (a path, "..", control bytes) is no usable code.
    if (!IsReporterCodeFileName(code)) code.clear();
    return code;
}

std::string NoteFile::CompanionPath(const std::string& extension) const {
    return ResolveFileName(JoinPath(directory, jobName + extension));
}

// Gives the header and records as they are in memory, including flags set since loading. Filler
// that LoadNoteFile left out at the end is not restored.
std::string NoteFile::Image() const {
    std::string out(reinterpret_cast<const char*>(header.data()), header.size());
    out.reserve(out.size() + records.size() * kNoteRecordSize);
    for (const auto& r : records) AppendRecordBytes(out, r);
    return out;
}

// Drops strokes, header and the marked section, but leaves directory, jobName, reporterCode and
// correctionMode for the caller to overwrite. The value -1 is what WriteMarkedNotes takes as no
// section marked.
void NoteFile::Free() {
    records.clear();
    records.shrink_to_fit();
    header.fill(0);
    markBegin = markEnd = -1;
}

std::string ReadReporterCode(const std::string& directory, const std::string& jobName) {
    std::string head;
    if (!ReadFilePrefix(ResolveFileName(JoinPath(directory, jobName + ".NOT")), head, kNoteHeaderSize)) return {};
    // A file shorter than the header is padded with zeros, because ReporterCodeFromHeader reads 60
    // bytes regardless; the padding is trimmed off there.
    head.resize(kNoteHeaderSize, '\0');
    return ReporterCodeFromHeader(reinterpret_cast<const uint8_t*>(head.data()));
}

// The checks all come before notes is touched, so a file that cannot be read or holds no steno
// leaves the previously loaded job intact.
bool LoadNoteFile(NoteFile& notes, const std::string& directory, const std::string& jobName, char mode,
                  UserInterface& ui) {
    std::string image;
    if (!ReadWholeFile(ResolveFileName(JoinPath(directory, jobName + ".NOT")), image)) {
        ui.Tell(kErrorCaption, kUnableToOpen, Icon::Error);
        return false;
    }
    // A file with no whole record, or whose records are all filler, holds no steno.
    int last = LastStrokeIndex(image);
    if (image.size() <= kNoteHeaderSize || last < 0) {
        ui.Tell(kErrorCaption, kNoSteno, Icon::Error);
        return false;
    }
    notes.Free();
    std::memcpy(notes.header.data(), image.data(), kNoteHeaderSize);
    notes.records = RecordsOf(image, last + 1);
    notes.directory = directory;
    notes.jobName = jobName;
    notes.reporterCode = ReporterCodeFromHeader(notes.header.data());
    notes.correctionMode = mode;
    // Deletion flags read from the file do not survive this call; they are derived again from the
    // strokes under the given mode.
    MarkAndCorrect(notes.records, 0, notes.LastStroke(), mode);
    return true;
}

// Compares the strokes at q onwards one for one, without regard to deletion flags. The bounds are
// checked first: with 10 records and an outline of 3 strokes, q can be at most 7.
bool OutlineMatchesAt(const NoteFile& notes, int q, const StenoOutline& outline) {
    int n = outline.count;
    if (n <= 0 || n > StenoOutline::kMaxStrokes || q < 0 || q + n - 1 > notes.LastStroke()) return false;
    for (int i = 0; i < n; ++i)
        if (notes.records[static_cast<size_t>(q + i)].stroke != outline.strokes[i]) return false;
    return true;
}

// Appends another note file's strokes to this job, on disk first and then in memory, so that a
// failed write leaves both as they were. A file holding only filler adds nothing and writes
// nothing, yet counts as success.
bool MergeNoteFile(NoteFile& notes, UserInterface& ui) {
    std::string chosen = ui.ChooseOpenFile(" Note File to Merge ", kNoteFilter, "");
    if (chosen.empty()) return false;
    std::string other;
    if (!ReadWholeFile(ResolveFileName(JoinPath(notes.directory, FileNameOf(chosen))), other)) {
        ui.Tell(kMergeCaption, "Unable to open note file", Icon::Error);
        return false;
    }
    if (other.size() <= kNoteHeaderSize) {
        ui.Tell(kMergeCaption, "Unable to allocate new note file", Icon::Error);
        return false;
    }
    // The other file's strokes without its trailing filler.
    std::vector<NoteRecord> merged = RecordsOf(other, LastStrokeIndex(other) + 1);
    std::string added;
    // The bytes are taken before MarkAndCorrect runs, so the disk receives the other file's
    // strokes and flags unchanged, mark bits included.
    for (const auto& r : merged) AppendRecordBytes(added, r);

    // Append on disk right after the note file's last stroke.
    std::string path = notes.CompanionPath(".NOT");
    std::string disk;
    if (!ReadWholeFile(path, disk) || disk.size() < kNoteHeaderSize) {
        ui.Tell(kMergeCaption, "Unable to open note file", Icon::Error);
        return false;
    }
    std::string reason;
    if (!added.empty() &&
        !ReplaceFile(path, Overlay(disk, AppendPosition(disk), added), 0644, ReadOnlyFile::Refuse, &reason)) {
        ui.Tell(kMergeCaption, "Unable to open note file" + NotWrittenLines(path, reason), Icon::Error);
        return false;
    }

    notes.records.insert(notes.records.end(), merged.begin(), merged.end());
    // Deletions made by hand are lost: the pass runs over everything again.
    MarkAndCorrect(notes.records, 0, notes.LastStroke(), notes.correctionMode);
    return true;
}

// Tells the user what is wrong with a name and returns false, so that the caller can ask again.
// The split is at the first dot: WriteMarkedNotes has already removed the last extension, so
// "DAY.ONE.not" arrives as "DAY.ONE" and is checked as "DAY" and "ONE".
bool CheckMarkedNotesName(const std::string& name, UserInterface& ui) {
    static constexpr const char* kInvalid = "\\/:*?\"<>|";
    if (name.find_first_of(kInvalid) != std::string::npos) {
        ui.Tell("Quorvanta - Invalid Characters",
                std::string("The file name contains invalid characters.\nThe file name may not include any of the\n"
                            "following characters:  ") +
                    kInvalid,
                Icon::Error);
        return false;
    }
    size_t dot = name.find('.');
    std::string part = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (part.size() > 24) {
        ui.Tell("Quorvanta - Too Many Characters",
                "The file name has too many characters.  The\nmaximum number of characters is 24.", Icon::Error);
        return false;
    }
    if (ext.size() > 3) {
        ui.Tell("Quorvanta - Too Many Characters",
                "The file type has too many characters.  The\nmaximum number of characters is 3.", Icon::Error);
        return false;
    }
    return true;
}

// Writes the marked strokes to a new or existing note file in the job's directory, then the
// matching companion files, and finally makes the result the current job. The NoteFile passed in
// is not changed.
bool WriteMarkedNotes(const NoteFile& notes, const StrokeTimeImages& times, UserInterface& ui,
                      const DuplicateNoteQuestion& askDuplicate) {
    if (notes.markBegin < 0 || notes.markEnd < 0) {
        ui.Tell("Quorvanta - Mark Notes",
                "You must first mark the\nbeginning and ending section\nof notes you wish to write out.",
                Icon::Information);
        return false;
    }
    // The marks may have been set in either order and both ends are included: marks at 20 and 5
    // write records 5 to 20, which is 16 strokes. There must be at least one record, as clamp
    // needs its upper bound not to be below 0.
    int begin = std::clamp(std::min(notes.markBegin, notes.markEnd), 0, notes.LastStroke());
    int end = std::clamp(std::max(notes.markBegin, notes.markEnd), 0, notes.LastStroke());

    std::string base, target;
    bool append = false;
    // Repeats until a name is usable. Cancelling either question leaves before anything has been
    // written.
    for (;;) {
        std::string chosen = ui.ChooseSaveFile("Save Marked Notes As", kNoteFilter, "");
        if (chosen.empty()) return false;
        std::string name = FileNameOf(chosen);
        size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.resize(dot);
        if (!CheckMarkedNotesName(name, ui)) continue;
        base = name;
        target = ResolveFileName(JoinPath(notes.directory, base + ".not"));
        append = false;
        if (FileExists(target)) {
            // Without a callback to ask, an existing file counts as Cancel, so it is never
            // replaced or extended unasked.
            DuplicateNoteChoice choice = askDuplicate ? askDuplicate(target) : DuplicateNoteChoice::Cancel;
            if (choice == DuplicateNoteChoice::Cancel) return false;
            if (choice == DuplicateNoteChoice::NewName) continue;
            append = choice == DuplicateNoteChoice::Append;
        }
        break;
    }

    std::string records;
    for (int i = begin; i <= end; ++i) AppendRecordBytes(records, notes.records[static_cast<size_t>(i)]);

    // Every file that cannot be written is named to the user; the new job is recorded
    // in QUORVANT.DAT only when all of them were.
    std::string reason;
    // Returns false so that it serves both as a return value and as the new value of allWritten.
    // Clearing reason keeps one file's failure text out of the message for the next.
    auto unableToWrite = [&ui, &reason](const std::string& path) {
        ui.Tell(kWriteMarkedCaption, "Unable to write the file " + path + (reason.empty() ? "." : ":\n" + reason + "."),
                Icon::Error);
        reason.clear();
        return false;
    };
    auto replace = [&reason](const std::string& path, std::string_view bytes) {
        return ReplaceFile(path, bytes, 0644, ReadOnlyFile::Refuse, &reason);
    };
    size_t position = kNoteHeaderSize;
    if (append) {
        std::string existing;
        ReadOutcome read = ReadWholeFileOutcome(target, existing);
        if (read == ReadOutcome::Read && existing.size() <= kNoteHeaderSize) return false;  // nothing to append to
        if (read != ReadOutcome::Read) return unableToWrite(target);
        // This offset is used again for the time stamps. If the existing file has 50 strokes, the
        // new strokes and their stamps both start at record 50.
        position = AppendPosition(existing);
        if (!replace(target, Overlay(existing, position, records))) return unableToWrite(target);
    } else {
        // A new file starts with a copy of this job's header, so the reporter code and the details
        // about how and when the notes were taken go with it.
        std::string image(reinterpret_cast<const char*>(notes.header.data()), kNoteHeaderSize);
        image += records;
        if (!replace(target, image)) return unableToWrite(target);
    }

    // From here on a failure no longer ends the function: the remaining files are still tried and
    // each failure is reported, but the current job is then not changed.
    bool allWritten = true;
    if (times.timeStamps.size() > kNoteHeaderSize) {
        std::string_view stamps = TimeRecords(times.timeStamps, begin, end);
        std::string timPath = ResolveFileName(JoinPath(notes.directory, base + ".tim"));
        if (append) {
            // A note file appended to without time stamps of its own gets none.
            std::string existing;
            ReadOutcome read = ReadWholeFileOutcome(timPath, existing);
            // Only a file that could not be opened is passed over quietly; one that opens but
            // fails to read is reported. If it has fewer records than the note file has strokes,
            // Overlay fills the gap with zeros so the new stamps keep their index.
            if (read != ReadOutcome::NotOpened &&
                (read != ReadOutcome::Read || !replace(timPath, Overlay(existing, position, stamps))))
                allWritten = unableToWrite(timPath);
        } else {
            std::string image(times.timeStamps.substr(0, kNoteHeaderSize));
            image += stamps;
            if (!replace(timPath, image)) allWritten = unableToWrite(timPath);
        }
    }
    // Appending leaves the existing job's .avs and .wav alone. For a new job the .avs records are
    // cut to the marked section while the .wav is copied whole, and a job without a .wav is no
    // failure.
    if (!append) {
        if (times.avsync.size() > kNoteHeaderSize) {
            std::string image(times.avsync.substr(0, kNoteHeaderSize));
            image += TimeRecords(times.avsync, begin, end);
            std::string avsPath = ResolveFileName(JoinPath(notes.directory, base + ".avs"));
            if (!replace(avsPath, image)) allWritten = unableToWrite(avsPath);
        }
        std::string wav = notes.CompanionPath(".wav");
        std::string wavCopy = ResolveFileName(JoinPath(notes.directory, base + ".wav"));
        if (FileExists(wav) && !CopyWholeFile(wav, wavCopy, reason)) allWritten = unableToWrite(wavCopy);
    }
    if (!allWritten) return false;
    // This comes last so that the current job never names a set of files that was only partly
    // written.
    if (!StoreCurrentJob(notes.directory, base, notes.reporterCode)) {
        reason = SystemReason(errno);
        return unableToWrite(ResolveFileName(JoinPath(notes.directory, kCurrentJobFile)));
    }
    return true;
}

// Returns the chosen file's name without its extension, which callers use as the reporter code, or
// an empty string on cancel. infoDirectory follows the user's choice, so the next question starts
// there.
std::string ChooseInformationFile(const std::string& currentDirectory, std::string& infoDirectory, UserInterface& ui) {
    std::string smallest;
    std::error_code ec;
    std::filesystem::path dir(currentDirectory.empty() ? std::string(".") : currentDirectory);
    for (std::filesystem::directory_iterator it(dir, ec), endIt; !ec && it != endIt; it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        std::string name = it->path().filename().string();
        if (name.size() < 4 || AsciiUpper(name.substr(name.size() - 4)) != ".INF") continue;
        std::string stem = name.substr(0, name.size() - 4);
        // Directory entries come in no particular order, so the alphabetically first name,
        // ignoring case, is kept to make the suggestion the same each time.
        if (smallest.empty() || AsciiUpper(stem) < AsciiUpper(smallest)) smallest = stem;
    }
    std::string initial = smallest.empty() ? infoDirectory : JoinPath(infoDirectory, smallest);
    std::string chosen = ui.ChooseOpenFile("Choose Information File ", "Information Files (*.inf)|*.inf", initial);
    if (chosen.empty()) return {};
    std::string dirOfChoice = DirectoryOf(chosen);
    if (!dirOfChoice.empty()) infoDirectory = dirOfChoice;
    return StemOf(FileNameOf(chosen));
}

bool StoreReporterCode(const std::string& notePath, const std::string& code,
                       std::array<uint8_t, kNoteHeaderSize>* headerOut, UserInterface& ui) {
    std::string disk;
    if (!ReadWholeFile(notePath, disk) || disk.size() < kNoteHeaderSize) {
        ui.Tell(kErrorCaption, " Unable to open the note file.", Icon::Error);
        return false;
    }
    // The whole field is cleared first because a shorter code would leave the old one's tail:
    // "LEE" over "SMITHSON" would read "LEETHSON". A code longer than 60 bytes is cut, and the
    // rest of the file stays as it was.
    std::memset(disk.data(), 0, 60);
    std::memcpy(disk.data(), code.data(), std::min<size_t>(code.size(), 60));
    std::string reason;
    if (!ReplaceFile(notePath, disk, 0644, ReadOnlyFile::Refuse, &reason)) {
        ui.Tell(kErrorCaption, " Unable to open the note file." + NotWrittenLines(notePath, reason), Icon::Error);
        return false;
    }
    // Copied only after the write has succeeded, so the caller's header matches the disk. Callers
    // with no loaded header pass null.
    if (headerOut) std::memcpy(headerOut->data(), disk.data(), kNoteHeaderSize);
    return true;
}

bool ChangeReporterCode(NoteFile& notes, std::string& infoDirectory, UserInterface& ui) {
    std::string code = ChooseInformationFile(notes.directory, infoDirectory, ui);
    if (code.empty()) return false;
    if (!StoreReporterCode(notes.CompanionPath(".NOT"), code, &notes.header, ui)) return false;
    notes.reporterCode = code;
    return true;
}

// Yes means the code is right and the job goes on without the file. On No another file is chosen;
// cancelling that, or failing to store the new code, closes the job. reporterCode changes only
// once the note file holds the new code.
MissingInfoOutcome AskAboutMissingInfoFile(const std::string& directory, const std::string& jobName,
                                           std::string& reporterCode, std::string& infoDirectory, UserInterface& ui) {
    std::string text =
        " Unable to find the information file: '" + reporterCode + "'.\nIs this the correct reporter code? ";
    Answer a = ui.Ask("Quorvanta - Information File Error", text, Buttons::YesNo, Answer::No, Icon::Question);
    if (a == Answer::Yes) return MissingInfoOutcome::ContinueWithout;
    std::string code = ChooseInformationFile(directory, infoDirectory, ui);
    if (code.empty()) return MissingInfoOutcome::CloseJob;
    if (!StoreReporterCode(ResolveFileName(JoinPath(directory, jobName + ".NOT")), code, nullptr, ui))
        return MissingInfoOutcome::CloseJob;
    reporterCode = code;
    return MissingInfoOutcome::CodeChanged;
}

std::string FormatTimeTaken(int hour, int minute, int second) {
    char buf[32];
    if (hour > 12)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d p.m.", hour - 12, minute, second);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d a.m.", hour, minute, second);
    return buf;
}

NoteFileInfo GetNoteFileInfo(const NoteFile& notes, bool hasTimeStamps, bool hasAvsync) {
    NoteFileInfo info;
    info.caption = "Note File Info - " + notes.jobName + ".not";
    info.reporterCode = notes.reporterCode;
    info.strokes = std::to_string(notes.StrokeCount());
    info.dateTaken = info.timeTaken = info.howTaken = "Unknown";
    const uint8_t* h = notes.header.data();
    // The date and origin fields are read only when the header ends its signature with 'V' and a
    // digit of at least '3'; otherwise the three values stay "Unknown".
    bool v3 = h[126] == 'V' && h[127] >= '3';
    if (v3) {
        uint64_t ft = 0;
        // The eight bytes from 118 are stored lowest first, so they are joined from the highest
        // down, whatever the machine's byte order. A value of 116444736000000000 gives 11644473600
        // seconds and thus 0, the start of 1970.
        for (int i = 7; i >= 0; --i) ft = (ft << 8) | h[118 + i];
        // 100-nanosecond units since 1601-01-01 to seconds since 1970-01-01.
        auto unixSeconds = static_cast<int64_t>(ft / 10000000ULL) - 11644473600LL;
        std::time_t t = static_cast<std::time_t>(unixSeconds);
        std::tm local{};
        if (localtime_r(&t, &local)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02d-%02d-%d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
            info.dateTaken = buf;
            info.timeTaken = FormatTimeTaken(local.tm_hour, local.tm_min, local.tm_sec);
        }
        // Values other than 1 and 2 leave "Unknown" in place.
        if (h[101] == 1)
            info.howTaken = "Read Notes Program";
        else if (h[101] == 2)
            info.howTaken = "Real-time Program";
    }
    info.timeStampFile = hasTimeStamps ? "Yes" : "No";
    info.avsFile = hasAvsync ? "Yes" : "No";
    return info;
}

}  // namespace qv
