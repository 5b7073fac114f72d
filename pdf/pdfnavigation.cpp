#include "pdf/pdfnavigation.h"

#include <openssl/evp.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include <lcms2.h>
#include <openssl/rand.h>
#include <unistd.h>

#include "common/cp1252.h"
#include "common/files.h"
#include "common/integers.h"
#include "common/text.h"
#include "pdf/cairodevice.h"
#include "pdf/pdfcrypt.h"
#include "pdf/pdfdrawn.h"
#include "pdf/pdfsyntax.h"

namespace qv {

namespace {

// A line name's character as four bits (0-9, ':' 10, '.' 11, '-' 12), or -1.
int NameNibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c == ':') return 10;
    if (c == '.') return 11;
    if (c == '-') return 12;
    return -1;
}

constexpr char kNibbleCharacters[] = "0123456789:.-";

// A size in 1/64 point, rounded up; `wide` when it does not fit.
uint16_t SixtyFourths(float points, uint16_t wide) {
    if (!(points >= 0)) return wide;
    const double units = std::ceil(static_cast<double>(points) * 64.0);
    return units < wide ? static_cast<uint16_t>(units) : wide;
}

}  // namespace

void PdfNavigation::LinkList::push_back(const Link& l) {
    if (size_ % kRecordsPerBlock == 0) records_.push_back(std::make_unique<Record[]>(kRecordsPerBlock));
    Record& r = records_.back()[size_ % kRecordsPerBlock];
    r.page = l.page;
    r.left = l.left;
    r.top = l.top;
    r.width = SixtyFourths(l.width, kWide);
    r.height = SixtyFourths(l.height, kWide);
    // A line's name goes into the record, four bits a character.
    bool packed = !l.uri && l.file.empty() && !l.target.empty() && l.target.size() <= 16 && r.width != kWide &&
                  r.height != kWide;
    uint64_t target = 0;
    for (size_t k = 0; packed && k < l.target.size(); ++k) {
        const int nibble = NameNibble(l.target[k]);
        if (nibble < 0)
            packed = false;
        else
            target |= static_cast<uint64_t>(nibble) << (4 * k);
    }
    if (packed) {
        if (l.target.size() < 16) target |= kEnd << (4 * l.target.size());
        r.target = target;
        ++size_;
        return;
    }
    // Any other link: its target's characters in the text blocks, its exact size.
    const size_t length = std::min<size_t>(l.target.size(), 0x7FFFFFFF);
    if (texts_.empty() || texts_.back().size() + length > texts_.back().capacity()) {
        texts_.emplace_back();
        texts_.back().reserve(std::max(kTextBlock, length));
    }
    std::string& text = texts_.back();
    Other o;
    o.width = l.width;
    o.height = l.height;
    o.block = static_cast<uint32_t>(texts_.size() - 1);
    o.at = static_cast<uint32_t>(text.size());
    o.length = static_cast<uint32_t>(length);
    o.uri = l.uri ? 1 : 0;
    o.file = 0;
    if (!l.file.empty()) {
        auto known = std::find(files_.begin(), files_.end(), l.file);
        if (known == files_.end()) known = files_.insert(files_.end(), l.file);
        o.file = static_cast<uint32_t>(known - files_.begin()) + 1;
    }
    text.append(l.target, 0, length);
    r.target = kEnd | (static_cast<uint64_t>(others_.size()) << 4);  // first four bits kEnd: an Other record
    others_.push_back(o);
    ++size_;
}

void PdfNavigation::LinkList::clear() {
    records_.clear();
    others_.clear();
    texts_.clear();
    files_.clear();
    size_ = 0;
}

PdfNavigation::Link PdfNavigation::LinkList::operator[](size_t i) const {
    const Record& r = At(i);
    Link l;
    l.page = r.page;
    l.left = r.left;
    l.top = r.top;
    if ((r.target & kEnd) == kEnd) {
        const Other& o = others_[static_cast<size_t>(r.target >> 4)];
        l.width = o.width;
        l.height = o.height;
        l.target.assign(texts_[o.block], o.at, o.length);
        l.uri = o.uri != 0;
        if (o.file) l.file = files_[o.file - 1];
        return l;
    }
    l.width = static_cast<float>(r.width / 64.0);
    l.height = static_cast<float>(r.height / 64.0);
    for (int k = 0; k < 16; ++k) {
        const auto nibble = static_cast<size_t>((r.target >> (4 * k)) & kEnd);
        if (nibble == kEnd) break;
        l.target += kNibbleCharacters[nibble];
    }
    return l;
}

namespace {

constexpr const char* kPdfErrorCaption = "Quorvanta - PDF Error";
// Objects per object stream: the link annotations, outline items and name tree
// leaves are many and alike, and a stream of a few thousand compresses to about two
// thirds of what streams of a few hundred take; a reader resolving one of them parses
// at most this many (a few hundred kilobytes of text).
constexpr size_t kObjectsPerStream = 5000;
// Page objects per object stream.
constexpr size_t kPagesPerStream = 8;
// The object streams being filled at once (ObjectWriter::Open).
enum Group { kPages = 0, kOther = 1, kDrawn = 2 };
// The drawn document's objects per object stream (its page, resource and font
// dictionaries): a reader looking up one page parses at most this many.
constexpr size_t kDrawnPerStream = 500;
// Names per leaf (and kids per node) of the destination name tree.
constexpr size_t kNamesPerNode = 128;

std::string Ref(int num, int gen = 0) { return std::to_string(num) + " " + std::to_string(gen) + " R"; }

// One cross-reference entry: type 0 (free: next free object, generation), 1 (offset,
// generation) or 2 (object stream, index); `num` 0 with type 0 is unused unless it is
// object 0's own entry.
struct XrefEntry {
    int num = -1;  // -1: no entry
    int type = 1;
    int64_t field2 = 0;
    int field3 = 0;
};

// Writes objects after the bytes already in the file: objects collected into object
// streams (one stream being filled per group, so that readers looking up pages do not
// unpack the links; the links come in streams of their own, formatted by the writing
// threads), each stream compressed and, in an encrypted file, encrypted as a whole;
// then one cross-reference stream for them and for `known` (the objects already
// written, when the file is written whole rather than updated). Two threads compress
// the streams while the next ones are filled, and write them in the order they were
// filled.
class ObjectWriter {
public:
    // Appends the text of the k-th object of a stream.
    using Formatter = std::function<void(size_t k, std::string& text)>;

    ObjectWriter(std::FILE* f, int64_t offset, int firstFree, const PdfObjectCrypt& crypt,
                 std::vector<XrefEntry> known = {})
        : f_(f), offset_(offset), next_(firstFree), crypt_(crypt), known_(std::move(known)) {
        for (auto& t : threads_) t = std::thread([this] { Run(); });
    }
    ~ObjectWriter() { StopWriting(); }
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    int Reserve() { return next_++; }
    int Reserve(int count) {
        int first = next_;
        next_ += count;
        return first;
    }
    int size() const { return next_; }
    bool ok() {
        StopWriting();
        return ok_;
    }

    // Starts object `num` of `group`: its text is appended to the returned string,
    // then Close(group).
    std::string& Open(int group, int num) {
        Batch& b = batches_[group];
        b.numbers.push_back(num);
        b.offsets.push_back(b.body.size());
        return b.body;
    }
    void Close(int group) {
        Batch& b = batches_[group];
        b.body += '\n';
        // Pages go in small streams: a reader looking up one page (to sign it) then
        // reads few others and the links they carry.
        const size_t limit = group == kPages ? kPagesPerStream : group == kDrawn ? kDrawnPerStream : kObjectsPerStream;
        if (b.numbers.size() >= limit) Flush(b);
    }
    void Put(int group, int num, const std::string& body) {
        Open(group, num) += body;
        Close(group);
    }

    // An object stream of `count` objects numbered from `firstObject`, whose texts
    // `format` appends (object k of them after its own end of line) on a writing
    // thread.
    void PutFormatted(int firstObject, size_t count, Formatter format) {
        if (count == 0) return;
        Stream s;
        s.sequence = filled_++;
        s.num = Reserve();
        s.count = count;
        s.firstObject = firstObject;
        s.format = std::move(format);
        formatted_.push_back({firstObject, static_cast<int>(count), s.num});
        Enqueue(std::move(s));
    }

    void FlushAll() {
        for (Batch& b : batches_) Flush(b);
    }

    // The cross-reference stream with the trailer entries; then startxref.
    void Finish(const std::string& trailerEntries) {
        FlushAll();
        StopWriting();
        const int xrefNum = Reserve();
        // Every entry by object number: the known objects, the object streams, the
        // objects inside them (a later one of the same number wins), the stream itself;
        // each as its row of 1 + 4 + 2 bytes after the byte that names the row's PNG
        // predictor, made in place (half a million objects take 4 MB of rows).
        constexpr int kRow = 7;
        constexpr size_t kStride = kRow + 1;
        const auto count = static_cast<size_t>(next_);
        std::string rows(count * kStride, '\0');
        std::vector<bool> present(count, false);
        auto place = [&](int num, int type, int64_t field2, int field3) {
            if (num < 0 || num >= next_) return;
            char* row = rows.data() + static_cast<size_t>(num) * kStride;
            const unsigned char bytes[kStride] = {2,
                                                  static_cast<unsigned char>(type),
                                                  static_cast<unsigned char>((field2 >> 24) & 0xFF),
                                                  static_cast<unsigned char>((field2 >> 16) & 0xFF),
                                                  static_cast<unsigned char>((field2 >> 8) & 0xFF),
                                                  static_cast<unsigned char>(field2 & 0xFF),
                                                  static_cast<unsigned char>((field3 >> 8) & 0xFF),
                                                  static_cast<unsigned char>(field3 & 0xFF)};
            std::copy(bytes, bytes + kStride, row);
            present[static_cast<size_t>(num)] = true;
        };
        auto placeEntry = [&](const XrefEntry& e) { place(e.num, e.type, e.field2, e.field3); };
        for (const XrefEntry& e : known_) placeEntry(e);
        known_ = {};
        for (const XrefEntry& e : streamEntries_) placeEntry(e);
        for (const XrefEntry& e : objectEntries_) placeEntry(e);
        for (const Formatted& r : formatted_)
            for (int k = 0; k < r.count; ++k) place(r.firstObject + k, 2, r.stream, k);
        place(xrefNum, 1, offset_, 0);
        // The rows present moved together, each less the one before it (the PNG "up"
        // predictor, for compression), and the ranges of numbers they cover.
        size_t kept = 0;
        unsigned char previous[kRow] = {};
        std::string index;
        for (size_t i = 0; i < count; ++i) {
            if (!present[i]) continue;
            unsigned char* row = reinterpret_cast<unsigned char*>(rows.data() + i * kStride);
            unsigned char* to = reinterpret_cast<unsigned char*>(rows.data() + kept * kStride);
            to[0] = 2;
            for (int k = 0; k < kRow; ++k) {
                const unsigned char value = row[k + 1];
                to[k + 1] = static_cast<unsigned char>(value - previous[k]);
                previous[k] = value;
            }
            ++kept;
            if (i == 0 || !present[i - 1]) {
                size_t run = 1;
                while (i + run < count && present[i + run]) ++run;
                AppendPdfInteger(index, static_cast<long long>(i));
                index += ' ';
                AppendPdfInteger(index, static_cast<long long>(run));
                index += ' ';
            }
        }
        rows.resize(kept * kStride);
        if (!index.empty()) index.pop_back();
        PdfDeflater deflater;
        std::string data = deflater.Deflate(rows);
        const int64_t xrefAt = offset_;
        Write(std::to_string(xrefNum) + " 0 obj\n<</Type/XRef/Size " + std::to_string(next_) + "/Index[" + index +
              "]/W[1 4 2]" + trailerEntries + "/Filter/FlateDecode/DecodeParms<</Predictor 12/Columns 7>>/Length " +
              std::to_string(data.size()) + ">>\nstream\n");
        Write(data);
        Write("\nendstream\nendobj\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n");
    }

private:
    struct Batch {
        std::vector<int> numbers;
        std::vector<size_t> offsets;
        std::string body;
    };
    // An object stream's place in the file, number, object count and text, for the
    // writing threads.
    struct Stream {
        size_t sequence = 0;
        int num = 0;
        size_t count = 0;
        size_t first = 0;
        std::string text;
        // Objects first, first + 1, ... whose texts the writing thread makes.
        int firstObject = 0;
        Formatter format;
    };
    // Streams filled and waiting for a writing thread (each up to a few hundred
    // kilobytes of text): enough to keep both threads busy.
    static constexpr size_t kStreamsWaiting = 2;

    void Run() {
        PdfDeflater deflater;
        for (;;) {
            Stream s;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                s = std::move(queue_.front());
                queue_.pop_front();
            }
            changed_.notify_all();
            if (s.format) Format(s);
            std::string stored = Store(deflater, s);
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return written_ == s.sequence; });
            WriteStream(s, stored);
            ++written_;
            changed_.notify_all();
        }
    }

    // The writing threads end once every stream handed to them is written.
    void StopWriting() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (auto& t : threads_)
            if (t.joinable()) t.join();
    }

    // The stream's data as stored: compressed and, in an encrypted file, encrypted.
    std::string Store(PdfDeflater& deflater, const Stream& s) const {
        std::string stored;
        try {
            stored = deflater.Deflate(s.text);
            if (crypt_.encryptsStreams()) stored = crypt_.Stream(stored, s.num, 0);
        } catch (const std::exception&) {
            stored.clear();
        }
        return stored;
    }

    // Under the lock, in the order the streams were filled.
    void WriteStream(const Stream& s, const std::string& stored) {
        if (stored.empty()) ok_ = false;
        streamEntries_.push_back({s.num, 1, offset_, 0});
        Write(std::to_string(s.num) + " 0 obj\n<</Type/ObjStm/N " + std::to_string(s.count) + "/First " +
              std::to_string(s.first) + "/Filter/FlateDecode/Length " + std::to_string(stored.size()) + ">>\nstream\n");
        Write(stored);
        Write("\nendstream\nendobj\n");
    }

    void Write(const std::string& bytes) {
        if (!ok_) return;
        if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) ok_ = false;
        offset_ += static_cast<int64_t>(bytes.size());
    }

    void Flush(Batch& b) {
        if (b.numbers.empty()) return;
        Stream s;
        s.sequence = filled_++;
        s.num = Reserve();
        s.count = b.numbers.size();
        std::string& text = s.text;
        text.reserve(b.body.size() + b.numbers.size() * 16);
        for (size_t i = 0; i < b.numbers.size(); ++i) {
            AppendPdfInteger(text, b.numbers[i]);
            text += ' ';
            AppendPdfInteger(text, static_cast<long long>(b.offsets[i]));
            text += ' ';
            objectEntries_.push_back({b.numbers[i], 2, s.num, static_cast<int>(i)});
        }
        text.back() = '\n';
        s.first = text.size();
        text += b.body;
        Enqueue(std::move(s));
        b.numbers.clear();
        b.offsets.clear();
        b.body.clear();
    }

    void Enqueue(Stream&& s) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return queue_.size() < kStreamsWaiting; });
            queue_.push_back(std::move(s));
        }
        changed_.notify_all();
    }

    // On a writing thread: the texts of a stream's objects, and its header.
    static void Format(Stream& s) {
        std::string body;
        std::vector<size_t> offsets(s.count);
        for (size_t i = 0; i < s.count; ++i) {
            offsets[i] = body.size();
            s.format(i, body);
            body += '\n';
        }
        std::string& text = s.text;
        text.reserve(body.size() + s.count * 16);
        for (size_t i = 0; i < s.count; ++i) {
            AppendPdfInteger(text, s.firstObject + static_cast<long long>(i));
            text += ' ';
            AppendPdfInteger(text, static_cast<long long>(offsets[i]));
            text += ' ';
        }
        text.back() = '\n';
        s.first = text.size();
        text += body;
    }

    std::FILE* f_;
    int64_t offset_;
    int next_;
    const PdfObjectCrypt& crypt_;
    std::vector<XrefEntry> known_;
    bool ok_ = true;  // the writing threads' (under the lock) while they run
    Batch batches_[3];
    std::vector<XrefEntry> streamEntries_;  // the writing threads' while they run
    std::vector<XrefEntry> objectEntries_;  // objects inside the streams
    // Objects first, first + 1, ... of a stream the writing threads format.
    struct Formatted {
        int firstObject;
        int count;
        int stream;
    };
    std::vector<Formatted> formatted_;
    size_t filled_ = 0;  // streams handed over
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Stream> queue_;
    size_t written_ = 0;  // streams written
    bool stopping_ = false;
    std::thread threads_[2];
};


// A label's end as a page number: decimal digits, or roman numerals of one case as
// RomanNumeral writes them. The prefix before it, the style ('D', 'r', 'R') and the
// number; false when the label ends in neither.
std::string RomanText(long long n, bool upper) {
    static const char* const kLower[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
    static const int kValues[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    std::string out;
    for (int k = 0; k < 13; ++k)
        while (n >= kValues[k]) {
            out += kLower[k];
            n -= kValues[k];
        }
    if (upper)
        for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool SplitLabel(const std::string& label, std::string& prefix, char& style, long long& number) {
    size_t at = label.size();
    while (at > 0 && label[at - 1] >= '0' && label[at - 1] <= '9') --at;
    if (at < label.size()) {
        const std::string digits = label.substr(at);
        if (digits[0] == '0' || digits.size() > 9) return false;
        prefix = label.substr(0, at);
        style = 'D';
        number = ParseInteger<long long>(digits).value_or(0);  // nine digits at most: always a number
        return true;
    }
    for (const bool upper : {false, true}) {
        const std::string letters = upper ? "IVXLCDM" : "ivxlcdm";
        size_t from = label.size();
        while (from > 0 && letters.find(label[from - 1]) != std::string::npos) --from;
        // The longest tail of numeral letters that reads as a numeral written the
        // usual way.
        for (size_t start = from; start < label.size(); ++start) {
            const std::string tail = label.substr(start);
            long long value = 0;
            static const char* const kNames = "ivxlcdm";
            static const int kWorth[] = {1, 5, 10, 50, 100, 500, 1000};
            for (size_t i = 0; i < tail.size(); ++i) {
                const char lower = AsciiLower(tail[i]);
                const int worth = kWorth[std::strchr(kNames, lower) - kNames];
                int nextWorth = 0;
                if (i + 1 < tail.size()) {
                    const char nl = AsciiLower(tail[i + 1]);
                    nextWorth = kWorth[std::strchr(kNames, nl) - kNames];
                }
                value += worth < nextWorth ? -worth : worth;
            }
            if (value > 0 && value < 100000 && RomanText(value, upper) == tail) {
                prefix = label.substr(0, start);
                style = upper ? 'R' : 'r';
                number = value;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::string PageLabelTree(const std::vector<std::string>& labels) {
    std::string nums;
    std::string prefix;
    char style = 0;
    long long next = 0;  // the number the open range gives the next page
    bool open = false;
    for (size_t page = 0; page < labels.size(); ++page) {
        const std::string label = labels[page].empty() ? std::to_string(page + 1) : labels[page];
        std::string p;
        char st = 0;
        long long n = 0;
        const bool numbered = SplitLabel(label, p, st, n);
        if (numbered && open && style == st && p == prefix && n == next) {
            ++next;
            continue;
        }
        AppendPdfInteger(nums, static_cast<long long>(page));
        nums += "<<";
        if (numbered) {
            nums += "/S/";
            nums += st;
            if (!p.empty()) nums += "/P" + PdfLiteral(PdfTextString(p));
            if (n != 1) {
                nums += "/St ";
                AppendPdfInteger(nums, n);
            }
            prefix = p;
            style = st;
            next = n + 1;
            open = true;
        } else {
            nums += "/P" + PdfLiteral(PdfTextString(label));
            open = false;
        }
        nums += ">>";
    }
    if (nums.empty()) return {};
    return "<</Nums[" + nums + "]>>";
}

std::string XmpDateFromPdfDate(const std::string& pdfDate) {
    std::string d = pdfDate.rfind("D:", 0) == 0 ? pdfDate.substr(2) : pdfDate;
    size_t digits = 0;
    while (digits < d.size() && d[digits] >= '0' && d[digits] <= '9') ++digits;
    if (digits < 4 || digits % 2 != 0 || digits > 14) return {};
    // Missing fields take their defaults (month and day 1, time 0).
    std::string full = d.substr(0, digits);
    static const char* const kDefaults = "0101000000";
    full += std::string(kDefaults + (digits - 4));
    std::string out = full.substr(0, 4) + "-" + full.substr(4, 2) + "-" + full.substr(6, 2) + "T" + full.substr(8, 2) +
                      ":" + full.substr(10, 2) + ":" + full.substr(12, 2);
    const std::string zone = d.substr(digits);
    if (zone.empty() || zone[0] == 'Z') return out + "Z";
    if ((zone[0] == '+' || zone[0] == '-') && zone.size() >= 3) {
        const std::string hh = zone.substr(1, 2);
        std::string mm = "00";
        if (zone.size() >= 6 && zone[3] == '\'') mm = zone.substr(4, 2);
        for (char c : hh + mm)
            if (c < '0' || c > '9') return {};
        if (hh == "00" && mm == "00") return out + "Z";
        return out + zone[0] + hh + ":" + mm;
    }
    return {};
}

std::string SrgbIccProfile() {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    if (!profile) return {};
    // Version 2 profiles are the ones every reader of archival files takes.
    cmsSetProfileVersion(profile, 2.1);
    cmsUInt32Number size = 0;
    std::string out;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        out.resize(size);
        if (!cmsSaveProfileToMem(profile, out.data(), &size))
            out.clear();
        else
            out.resize(size);
    }
    cmsCloseProfile(profile);
    // The profile's header carries the time it was made (bytes 24 to 35: year, month,
    // day, hour, minute and second, each a big-endian 16-bit number); reproducible
    // output is dated at SOURCE_DATE_EPOCH there too. A version 2 profile has no
    // checksum over its header.
    const std::optional<long long> epoch = SourceDateEpoch();
    if (epoch && out.size() >= 128) {
        const std::time_t t = static_cast<std::time_t>(*epoch);
        std::tm tm{};
        if (!gmtime_r(&t, &tm) || tm.tm_year + 1900 < 0 || tm.tm_year + 1900 > 0xFFFF) return out;
        const int fields[6] = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
        for (size_t k = 0; k < 6; ++k) {
            out[24 + 2 * k] = static_cast<char>((fields[k] >> 8) & 0xFF);
            out[25 + 2 * k] = static_cast<char>(fields[k] & 0xFF);
        }
    }
    return out;
}

namespace {

// XML text: the five characters XML reserves escaped.
std::string XmlText(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // Control characters other than tab and line ends are not XML.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += ' ';
                else
                    out += c;
        }
    }
    return out;
}

// A text string of the information dictionary (PDFDocEncoding or UTF-16BE with its
// byte-order mark) as UTF-8.
std::string Utf8OfTextString(QPDFObjectHandle value) { return value.isString() ? value.getUTF8Value() : std::string(); }

// The XMP packet of a filing copy: its identification as PDF/A-2 level B, and the
// title, author, dates and producing programs the information dictionary holds too.
std::string XmpPacket(const std::string& title, const std::string& author, const std::string& creatorTool,
                      const std::string& producer, const std::string& created, const std::string& modified) {
    std::string x;
    x += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
    x += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n";
    x += "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
    x += "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n";
    x += "<pdfaid:part>2</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n</rdf:Description>\n";
    x += "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n";
    x += "<dc:format>application/pdf</dc:format>\n";
    x += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlText(title) + "</rdf:li></rdf:Alt></dc:title>\n";
    x += "<dc:creator><rdf:Seq><rdf:li>" + XmlText(author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    x += "</rdf:Description>\n";
    x += "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
    x += "<xmp:CreatorTool>" + XmlText(creatorTool) + "</xmp:CreatorTool>\n";
    x += "<xmp:CreateDate>" + created + "</xmp:CreateDate>\n<xmp:ModifyDate>" + modified + "</xmp:ModifyDate>\n";
    x += "</rdf:Description>\n";
    x += "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n";
    x += "<pdf:Producer>" + XmlText(producer) + "</pdf:Producer>\n</rdf:Description>\n";
    x += "</rdf:RDF>\n</x:xmpmeta>\n";
    // Room to edit the packet in place, as the packet convention asks.
    for (int k = 0; k < 8; ++k) x += std::string(99, ' ') + "\n";
    x += "<?xpacket end=\"w\"?>";
    return x;
}

// The current time as a PDF date in UTC.
std::string PdfDateNow() {
    const std::optional<long long> epoch = SourceDateEpoch();
    const std::time_t t = epoch ? static_cast<std::time_t>(*epoch) : std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "D:%Y%m%d%H%M%SZ", &tm);
    return buf;
}

// Blanks every "/Interpolate true" in the dictionaries of the drawn objects (never in
// stream data): an image shown without smoothing. The text keeps its length, so the
// table's offsets stay right.
void BlankInterpolation(std::string& pdf, const DrawnTable& table) {
    static const std::string kKey = "/Interpolate true";
    for (size_t num = 1; num < table.offsets.size(); ++num) {
        if (table.offsets[num] < 0) continue;
        const auto from = static_cast<size_t>(table.offsets[num]);
        size_t end = pdf.find("endobj", from);
        if (end == std::string::npos) end = pdf.size();
        const size_t stream = pdf.find("stream", from);
        if (stream != std::string::npos && stream < end) end = stream;
        for (size_t at = pdf.find(kKey, from); at != std::string::npos && at < end; at = pdf.find(kKey, at))
            pdf.replace(at, kKey.size(), std::string(kKey.size(), ' '));
    }
}


// A dictionary's entries as PDF text, leaving out `skip` keys. Strings come out as
// plain text, which is right inside an object stream (the stream is encrypted whole).
std::string Entries(QPDFObjectHandle dict, std::initializer_list<const char*> skip) {
    std::string out;
    for (const auto& key : dict.getKeys()) {
        if (std::any_of(skip.begin(), skip.end(), [&](const char* s) { return key == s; })) continue;
        QPDFObjectHandle v = dict.getKey(key);
        if (v.isNull() && !v.isIndirect()) continue;
        out += QPDFObjectHandle::newName(key).unparse() + " " + v.unparse();
    }
    return out;
}

// The destination name tree: leaves of sorted names with explicit destinations,
// nodes above them until one root. Returns the root's object number (0 when empty).
int WriteNameTree(ObjectWriter& w, const PdfNavigation& nav, const std::vector<std::string>& pageRefs) {
    std::vector<size_t> order;
    for (size_t i = 0; i < nav.destinations.size(); ++i)
        if (nav.destinations[i].page >= 0 && nav.destinations[i].page < static_cast<int>(pageRefs.size()))
            order.push_back(i);
    if (order.empty()) return 0;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return nav.destinations[a].name < nav.destinations[b].name; });
    struct Node {
        int num;
        std::string first, last;
    };
    std::vector<Node> level;
    const bool single = order.size() <= kNamesPerNode;
    for (size_t at = 0; at < order.size(); at += kNamesPerNode) {
        size_t end = std::min(order.size(), at + kNamesPerNode);
        int num = w.Reserve();
        const std::string& first = nav.destinations[order[at]].name;
        const std::string& last = nav.destinations[order[end - 1]].name;
        std::string body = "<<";
        if (!single) body += "/Limits[" + PdfLiteral(first) + PdfLiteral(last) + "]";
        body += "/Names[";
        for (size_t k = at; k < end; ++k) {
            const PdfNavigation::Destination& d = nav.destinations[order[k]];
            body += PdfLiteral(d.name) + "[" + pageRefs[static_cast<size_t>(d.page)] + "/XYZ 0 " +
                    PdfNumber(nav.pageHeight - d.top) + " null]";
        }
        body += "]>>";
        w.Put(single ? kPages : kOther, num, body);  // a root in a small stream, as the catalog
        level.push_back({num, first, last});
    }
    while (level.size() > 1) {
        std::vector<Node> up;
        const bool top = level.size() <= kNamesPerNode;
        for (size_t at = 0; at < level.size(); at += kNamesPerNode) {
            size_t end = std::min(level.size(), at + kNamesPerNode);
            int num = w.Reserve();
            std::string body = "<<";
            if (!top) body += "/Limits[" + PdfLiteral(level[at].first) + PdfLiteral(level[end - 1].last) + "]";
            body += "/Kids[";
            for (size_t k = at; k < end; ++k) body += Ref(level[k].num) + " ";
            body.back() = ']';
            body += ">>";
            w.Put(top ? kPages : kOther, num, body);
            up.push_back({num, level[at].first, level[end - 1].last});
        }
        level = std::move(up);
    }
    return level.front().num;
}

// The outline: a root and one object per item, linked as siblings under their
// parents; items with children are closed. Returns the root's object number.
int WriteOutline(ObjectWriter& w, const PdfNavigation& nav) {
    const auto& items = nav.outline;
    if (items.empty()) return 0;
    const int n = static_cast<int>(items.size());
    // Children of each id (0 = root) in order.
    std::vector<int> firstChild(static_cast<size_t>(n) + 1, 0), lastChild(static_cast<size_t>(n) + 1, 0),
        next(static_cast<size_t>(n) + 1, 0), prev(static_cast<size_t>(n) + 1, 0),
        children(static_cast<size_t>(n) + 1, 0), parentOf(static_cast<size_t>(n) + 1, 0);
    for (int id = 1; id <= n; ++id) {
        int parent = items[static_cast<size_t>(id - 1)].parent;
        if (parent < 0 || parent >= id) parent = 0;  // parents come before their children
        parentOf[static_cast<size_t>(id)] = parent;
        auto p = static_cast<size_t>(parent);
        if (lastChild[p]) {
            next[static_cast<size_t>(lastChild[p])] = id;
            prev[static_cast<size_t>(id)] = lastChild[p];
        } else {
            firstChild[p] = id;
        }
        lastChild[p] = id;
        ++children[p];
    }
    const int root = w.Reserve();
    const int base = w.Reserve(n);  // item id k is object base + k - 1
    auto obj = [&](int id) { return id == 0 ? root : base + id - 1; };
    // The root in a small stream, as the catalog (a reader rewriting the catalog
    // resolves it without parsing thousands of items).
    w.Put(kPages, root,
          "<</Type/Outlines/First " + Ref(obj(firstChild[0])) + "/Last " + Ref(obj(lastChild[0])) + "/Count " +
              std::to_string(children[0]) + ">>");
    for (int id = 1; id <= n; ++id) {
        auto i = static_cast<size_t>(id);
        const PdfNavigation::OutlineItem& item = items[i - 1];
        std::string body = "<</Title" + PdfLiteral(PdfTextString(item.title)) + "/Parent " + Ref(obj(parentOf[i]));
        if (prev[i]) body += "/Prev " + Ref(obj(prev[i]));
        if (next[i]) body += "/Next " + Ref(obj(next[i]));
        if (firstChild[i]) {
            body += "/First " + Ref(obj(firstChild[i])) + "/Last " + Ref(obj(lastChild[i])) + "/Count -" +
                    std::to_string(children[i]);
        }
        if (!item.destination.empty()) body += "/Dest" + PdfLiteral(item.destination);
        body += ">>";
        w.Put(kOther, obj(id), body);
    }
    return root;
}

// Writes the drawn document's objects except those in `replaced` (written anew after
// them) and those that go into object streams (left in `packed` for the caller): the
// bytes before the first object as they were, then each stream object as `packed`
// holds it; then `extra` (whole objects, each numbered and placed as `extraAt` says)
// when given. Gives the written objects' entries at their offsets and the bytes
// written.
bool WriteDrawnObjects(std::FILE* f, const std::string& drawn, const DrawnTable& table,
                       const PackedDrawnObjects& packed, const std::vector<char>& replaced, const std::string& extra,
                       const std::vector<std::pair<int, size_t>>& extraAt, std::vector<XrefEntry>& known,
                       int64_t& written) {
    std::vector<std::pair<int64_t, int>> order;
    for (size_t num = 1; num < table.offsets.size(); ++num)
        if (table.offsets[num] >= 0) order.emplace_back(table.offsets[num], static_cast<int>(num));
    std::sort(order.begin(), order.end());
    known.clear();
    known.push_back({0, 0, 0, 65535});
    written = 0;
    auto write = [&](const char* bytes, size_t length) {
        if (length > 0 && std::fwrite(bytes, 1, length, f) != length) return false;
        written += static_cast<int64_t>(length);
        return true;
    };
    if (!order.empty() && !write(drawn.data(), static_cast<size_t>(order.front().first))) return false;
    for (size_t k = 0; k < order.size(); ++k) {
        const int64_t end = k + 1 < order.size() ? order[k + 1].first : table.xrefAt;
        const auto num = static_cast<size_t>(order[k].second);
        if ((num < replaced.size() && replaced[num]) || packed.kind[num] != PackedDrawnObjects::kWhole) continue;
        known.push_back({order[k].second, 1, written, 0});
        if (!write(packed.text[num].data(), packed.text[num].size())) return false;
        if (packed.rest[num] >= 0 &&
            !write(drawn.data() + packed.rest[num], static_cast<size_t>(end - packed.rest[num])))
            return false;
    }
    if (!extra.empty()) {
        for (const auto& [num, at] : extraAt) known.push_back({num, 1, written + static_cast<int64_t>(at), 0});
        if (!write(extra.data(), extra.size())) return false;
    }
    return true;
}

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random numbers are available");
    return bytes;
}

// A file identifier made from the file's content: the drawn document and the
// navigation written with it (16 bytes of their SHA-256). The same job gives the same
// identifier; a document of other pages, or of the same pages drawn at another time
// (the drawn document holds its date), another.
std::string ContentId(const std::string& drawn, const PdfNavigation& nav) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) throw std::runtime_error("no digest is available");
    std::string record;
    auto add = [&](const std::string& text) {
        record = std::to_string(text.size()) + ':' + text;
        EVP_DigestUpdate(ctx, record.data(), record.size());
    };
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    EVP_DigestUpdate(ctx, drawn.data(), drawn.size());
    for (const auto& d : nav.destinations) add(d.name + ' ' + std::to_string(d.page) + ' ' + PdfNumber(d.top));
    for (const auto& l : nav.links)
        add(l.target + ' ' + std::to_string(l.page) + ' ' + PdfNumber(l.left) + ' ' + PdfNumber(l.top) + ' ' +
            PdfNumber(l.width) + ' ' + PdfNumber(l.height) + (l.uri ? " uri" : "") +
            (l.file.empty() ? "" : " in " + l.file));
    for (const auto& o : nav.outline) add(std::to_string(o.parent) + ' ' + o.title + ' ' + o.destination);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const bool ok = EVP_DigestFinal_ex(ctx, digest, &length) == 1 && length >= 16;
    EVP_MD_CTX_free(ctx);
    if (!ok) throw std::runtime_error("no digest is available");
    return std::string(reinterpret_cast<const char*>(digest), 16);
}

// The file identifier as the trailer's /ID entry.
std::string IdEntry(const std::string& id) { return "/ID[" + PdfHexString(id) + PdfHexString(id) + "]"; }

// The security of a file written whole and encrypted: AES-128 by the standard
// handler's revision 4, the user password the file's open password, a private random
// owner password; its file identifier, its encryption dictionary, and the cipher for
// its objects.
struct WholeEncryption {
    std::string id;
    std::string dictionary;
    PdfObjectCrypt crypt;
};

WholeEncryption EncryptionFor(const PdfSecurity& security) {
    WholeEncryption e;
    e.id = RandomBytes(16);
    const std::string owner = RandomOwnerPassword();
    if (owner.empty()) throw std::runtime_error("no random numbers are available");
    const int p = security.permissions();
    std::string o, u;
    QPDF::compute_encryption_O_U(security.openPassword.c_str(), owner.c_str(), 4, 4, 16, p, true, e.id, o, u);
    const std::string key =
        QPDF::compute_encryption_key(security.openPassword,
                                     QPDF::EncryptionData(4, 4, 16, p, o, u, "", "", "", e.id, true));
    e.crypt = PdfObjectCrypt(key, 4, 4, PdfCryptMethod::Aes128, PdfCryptMethod::Aes128);
    e.dictionary = Aes128EncryptionDictionary(p, o, u);
    return e;
}

}  // namespace

bool WriteFinishedPdf(const std::string& drawnAsGiven, const PdfNavigation& nav, const PdfSecurity& asked,
                      const std::string& path, UserInterface& ui, const std::string& shownName, bool filingCopy) {
    const std::string& shown = shownName.empty() ? path : shownName;
    // A filing copy is never encrypted: courts refuse files with any security.
    const PdfSecurity security = filingCopy ? PdfSecurity{} : asked;
    std::string cleaned;  // a filing copy's drawn document without image smoothing
    const std::string* drawnAt = &drawnAsGiven;
    if (filingCopy && drawnAsGiven.find("/Interpolate true") != std::string::npos) {
        DrawnTable plain;
        if (ReadDrawnTable(drawnAsGiven, plain)) {
            cleaned = drawnAsGiven;
            BlankInterpolation(cleaned, plain);
            drawnAt = &cleaned;
        }
    }
    const std::string& drawn = *drawnAt;
    // The file is written whole in one pass: the drawn objects as they are, encrypted
    // when the file is (less the pages and the catalog, written anew), the navigation,
    // and one cross-reference stream for all. A drawn document of any other make is
    // rewritten (which repairs what it can) and encrypted by qpdf, with the navigation
    // as an update encrypted alike.
    DrawnTable table;
    bool whole = ReadDrawnTable(drawn, table);
    WholeEncryption encryption;
    PackedDrawnObjects packed;
    if (whole && security.encrypt) {
        try {
            encryption = EncryptionFor(security);
        } catch (const std::exception& e) {
            ui.Tell(kPdfErrorCaption, "The PDF file " + shown + " could not be encrypted:\n" + e.what(), Icon::Error);
            return false;
        }
    }
    // The drawn streams are written with their lengths in their dictionaries; every
    // other drawn object (pages, resources, fonts' dictionaries) goes into object
    // streams, where it costs a third of its bytes.
    if (whole) whole = PackDrawnObjects(drawn, table, security.encrypt ? &encryption.crypt : nullptr, packed);
    std::string rewritten;
    if (!whole) {
        std::string why = RewritePdfInMemory(drawn, security, rewritten, filingCopy);
        if (!why.empty()) {
            ui.Tell(kPdfErrorCaption, "The PDF file " + shown + " could not be finished:\n" + why, Icon::Error);
            return false;
        }
        if (nav.empty() && nav.pageLabels.empty() && nav.title.empty() && !filingCopy) {
            std::string reason;
            if (!ReplaceFile(path, rewritten, 0644, ReadOnlyFile::Refuse, &reason)) {
                ui.Tell(kPdfErrorCaption, "The PDF file " + shown + " could not be written:\n" + reason + ".",
                        Icon::Error);
                return false;
            }
            return true;
        }
    }
    const std::string& base = whole ? drawn : rewritten;
    try {
        // The reader's copy of the drawn objects is freed before the file is written:
        // what the writing needs of them is taken first.
        auto reader = std::make_unique<QPDF>();
        QPDF& pdf = *reader;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(shown.c_str(), base.data(), base.size(), security.openPassword.c_str());
        PdfObjectCrypt crypt;
        if (whole && security.encrypt)
            crypt = encryption.crypt;
        else if (!PdfObjectCryptOf(pdf, crypt))
            throw std::runtime_error("its encryption is of a kind that cannot be written");
        int64_t previousXref = 0;
        if (!whole && !FindStartXref(base, previousXref)) throw std::runtime_error("no cross-reference section");

        std::vector<QPDFObjectHandle> pages;
        for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) pages.push_back(page.getObjectHandle());
        std::vector<std::string> pageRefs;
        for (auto& page : pages) pageRefs.push_back(Ref(page.getObjectID(), page.getGeneration()));
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle catalog = pdf.getRoot();
        int firstFree = trailer.getKey("/Size").isInteger() ? static_cast<int>(trailer.getKey("/Size").getIntValue())
                                                            : 0;
        firstFree = std::max(firstFree, 1);
        if (whole) firstFree = std::max(firstFree, static_cast<int>(table.offsets.size()));
        // The encryption dictionary is an object of its own, outside the object streams.
        const int encryptNum = whole && security.encrypt ? firstFree : 0;
        std::string extraObjects =
            encryptNum ? std::to_string(encryptNum) + " 0 obj\n" + encryption.dictionary + "\nendobj\n" : std::string();
        int nextFree = encryptNum ? encryptNum + 1 : firstFree;

        // The information dictionary's title, and a filing copy's dates, author and
        // producer, which its XMP metadata repeats.
        QPDFObjectHandle info = trailer.getKey("/Info");
        const bool haveInfo = info.isIndirect() && info.isDictionary();
        std::map<std::string, std::string> infoValues;  // key: PDF text as written
        std::string titleUtf8 = haveInfo ? Utf8OfTextString(info.getKey("/Title")) : std::string();
        if (!nav.title.empty()) {
            infoValues["/Title"] = PdfLiteral(PdfTextString(nav.title));
            titleUtf8 = Cp1252ToUtf8(nav.title);
        }
        if (haveInfo) {
            QPDFObjectHandle date = info.getKey("/CreationDate");
            // A date the drawing library was given is written without the "D:" that
            // begins a date.
            if (date.isString() && date.getStringValue().rfind("D:", 0) != 0)
                infoValues["/CreationDate"] = PdfLiteral("D:" + date.getStringValue());
        }
        int metadataNum = 0, profileNum = 0;
        if (filingCopy) {
            std::string created = haveInfo && info.getKey("/CreationDate").isString()
                                      ? info.getKey("/CreationDate").getStringValue()
                                      : std::string();
            if (created.rfind("D:", 0) != 0) created = "D:" + created;
            if (XmpDateFromPdfDate(created).empty()) created = PdfDateNow();
            infoValues["/CreationDate"] = PdfLiteral(created);
            infoValues["/ModDate"] = PdfLiteral(created);
            std::string producer = haveInfo ? Utf8OfTextString(info.getKey("/Producer")) : std::string();
            if (producer.empty()) producer = "Quorvanta";
            std::string creatorTool = haveInfo ? Utf8OfTextString(info.getKey("/Creator")) : std::string();
            if (creatorTool.empty()) creatorTool = "Quorvanta";
            const std::string author = nav.author.empty() ? std::string("Quorvanta") : nav.author;
            infoValues["/Producer"] = PdfLiteral(PdfTextString(Utf8ToCp1252(producer)));
            infoValues["/Creator"] = PdfLiteral(PdfTextString(Utf8ToCp1252(creatorTool)));
            infoValues["/Author"] = PdfLiteral(PdfTextString(author));
            infoValues["/Title"] = PdfLiteral(PdfTextString(Utf8ToCp1252(titleUtf8)));
            const std::string xmpDate = XmpDateFromPdfDate(created);
            const std::string xmp = XmpPacket(titleUtf8, Cp1252ToUtf8(author), creatorTool, producer, xmpDate, xmpDate);
            const std::string profile = SrgbIccProfile();
            if (profile.empty()) throw std::runtime_error("the colour profile of the output intent could not be made");
            const std::string packedProfile = PdfDeflate(profile);
            metadataNum = nextFree++;
            profileNum = nextFree++;
            extraObjects += std::to_string(metadataNum) + " 0 obj\n<</Type/Metadata/Subtype/XML/Length " +
                            std::to_string(xmp.size()) + ">>\nstream\n" + xmp + "\nendstream\nendobj\n";
            extraObjects += std::to_string(profileNum) + " 0 obj\n<</N 3/Filter/FlateDecode/Length " +
                            std::to_string(packedProfile.size()) + ">>\nstream\n" + packedProfile +
                            "\nendstream\nendobj\n";
        }
        // Where each extra object starts within extraObjects.
        std::vector<std::pair<int, size_t>> extraAt;
        for (size_t at = 0; at < extraObjects.size();) {
            extraAt.emplace_back(LeadingInteger<int>(std::string_view(extraObjects).substr(at)), at);
            const size_t end = extraObjects.find("\nendobj\n", at);
            at = end == std::string::npos ? extraObjects.size() : end + 8;
        }

        // Link annotations grouped by page. They come in page order as drawn; only
        // links out of that order need a list of the order they are written in.
        const size_t linkCount = nav.links.size();
        std::vector<uint32_t> sorted;
        bool inOrder = true;
        for (size_t i = 1; i < linkCount && inOrder; ++i) inOrder = nav.links.page(i - 1) <= nav.links.page(i);
        if (!inOrder) {
            sorted.resize(linkCount);
            std::iota(sorted.begin(), sorted.end(), uint32_t{0});
            std::stable_sort(sorted.begin(), sorted.end(),
                             [&](uint32_t a, uint32_t b) { return nav.links.page(a) < nav.links.page(b); });
        }
        auto linkAt = [&sorted](size_t k) -> size_t { return sorted.empty() ? k : sorted[k]; };

        // The drawn objects written anew: the pages that gain links, and the catalog.
        std::vector<char> replaced(static_cast<size_t>(firstFree), 0);
        auto replace = [&](const QPDFObjectHandle& object) {
            if (object.isIndirect() && object.getObjectID() > 0 && object.getObjectID() < firstFree)
                replaced[static_cast<size_t>(object.getObjectID())] = 1;
        };
        for (size_t i = 0; i < linkCount; ++i) {
            const int page = nav.links.page(i);
            if (page >= 0 && page < static_cast<int>(pages.size())) replace(pages[static_cast<size_t>(page)]);
        }
        // The catalog, and the information dictionary when it changes, are written anew
        // after them, not as drawn.
        replace(catalog);
        const bool rewriteInfo = haveInfo && !infoValues.empty();
        if (rewriteInfo) replace(info);

        // The pages that gain links: their entries as drawn, and the start of their
        // annotation list (the annotations they had).
        const size_t pageCount = pages.size();
        std::vector<std::string> pageHeads(pageCount);
        std::vector<int> pageIds(pageCount);
        for (size_t k = 0; k < pageCount; ++k) pageIds[k] = pages[k].getObjectID();
        for (size_t i = 0; i < linkCount; ++i) {
            const int page = nav.links.page(i);
            if (page < 0 || page >= static_cast<int>(pageCount) || !pageHeads[static_cast<size_t>(page)].empty())
                continue;
            QPDFObjectHandle pageObject = pages[static_cast<size_t>(page)];
            QPDFObjectHandle old = pageObject.getKey("/Annots");
            // Both ways of writing number every drawn object with generation 0.
            std::string head = "<<" + Entries(pageObject, {"/Annots"}) + "/Annots[";
            if (old.isArray())
                for (int k = 0; k < old.getArrayNItems(); ++k) head += old.getArrayItem(k).unparse() + " ";
            pageHeads[static_cast<size_t>(page)] = std::move(head);
        }
        const int catalogId = catalog.getObjectID();
        const std::string catalogEntries = Entries(catalog, {"/Outlines", "/Names", "/PageMode", "/ViewerPreferences",
                                                             "/PageLabels", "/Metadata", "/OutputIntents"});
        QPDFObjectHandle names = catalog.getKey("/Names");
        const bool haveNames = names.isDictionary();
        const std::string namesEntries = haveNames ? Entries(names, {"/Dests"}) : std::string();
        QPDFObjectHandle preferences = catalog.getKey("/ViewerPreferences");
        const std::string preferenceEntries = preferences.isDictionary() ? Entries(preferences, {"/DisplayDocTitle"})
                                                                         : std::string();
        const int infoId = info.isIndirect() ? info.getObjectID() : 0;
        std::string infoBody;
        if (rewriteInfo) {
            infoBody = "<<";
            for (const auto& key : info.getKeys()) {
                if (infoValues.count(key)) continue;
                QPDFObjectHandle value = info.getKey(key);
                if (value.isNull() && !value.isIndirect()) continue;
                infoBody += QPDFObjectHandle::newName(key).unparse() + " " + value.unparse();
            }
            for (const auto& [key, value] : infoValues) infoBody += key + value;
            infoBody += ">>";
        }
        std::string drawnTrailer;
        for (const char* key : {"/Root", "/Info", "/ID", "/Encrypt"}) {
            QPDFObjectHandle value = trailer.getKey(key);
            if (value.isNull() && !value.isIndirect()) continue;
            drawnTrailer += std::string(key) + " " + value.unparse();
        }
        const bool drawnId = trailer.hasKey("/ID");
        pages.clear();
        names = preferences = info = catalog = trailer = QPDFObjectHandle();
        reader.reset();

        std::string reason;
        bool written = ReplaceFileWith(
            path,
            [&](std::FILE* f) {
                std::vector<XrefEntry> known;
                int64_t offset = 0;
                if (whole) {
                    if (!WriteDrawnObjects(f, drawn, table, packed, replaced, extraObjects, extraAt, known, offset))
                        return false;
                } else {
                    if (std::fwrite(base.data(), 1, base.size(), f) != base.size()) return false;
                    offset = static_cast<int64_t>(base.size());
                    for (const auto& [num, at] : extraAt)
                        known.push_back({num, 1, offset + static_cast<int64_t>(at), 0});
                    if (!extraObjects.empty() &&
                        std::fwrite(extraObjects.data(), 1, extraObjects.size(), f) != extraObjects.size())
                        return false;
                    offset += static_cast<int64_t>(extraObjects.size());
                }
                ObjectWriter w(f, offset, nextFree, crypt, std::move(known));
                if (whole) {
                    for (size_t num = 1; num < packed.kind.size(); ++num)
                        if (packed.kind[num] == PackedDrawnObjects::kBody && !(num < replaced.size() && replaced[num]))
                            w.Put(kDrawn, static_cast<int>(num), packed.text[num]);
                    w.FlushAll();
                    packed = {};
                }

                const int firstAnnot = w.Reserve(static_cast<int>(linkCount));
                // The link annotations themselves are written by the writing threads, a
                // stream at a time, numbered in the order of `order`.
                auto linkText = [&nav, &linkAt, filingCopy](size_t k, std::string& body) {
                    const PdfNavigation::Link l = nav.links[linkAt(k)];
                    const double top = nav.pageHeight - l.top;
                    // /Type is optional in an annotation dictionary; the rectangle is in
                    // whole points, each edge moved outward (less than a point: the
                    // clickable area never shrinks, its neighbours a space away stay
                    // outside). A thousandth of a point is taken as none.
                    constexpr double kNone = 1e-3;
                    const auto outLow = [](double at) { return static_cast<long long>(std::floor(at + kNone)); };
                    const auto outHigh = [](double at) { return static_cast<long long>(std::ceil(at - kNone)); };
                    const long long left = outLow(l.left), upper = outHigh(top);
                    const long long right = std::max(left + 1, outHigh(static_cast<double>(l.left) + l.width));
                    const long long lower = std::min(upper - 1, outLow(top - l.height));
                    body += "<</Subtype/Link";
                    // Printed with the page, as archival files require of annotations.
                    if (filingCopy) body += "/F 4";
                    body += "/Rect[";
                    AppendPdfInteger(body, left);
                    body += ' ';
                    AppendPdfInteger(body, lower);
                    body += ' ';
                    AppendPdfInteger(body, right);
                    body += ' ';
                    AppendPdfInteger(body, upper);
                    body += "]/Border[0 0 0]";
                    // A filing copy goes only to places in itself and in the other parts of
                    // its job: a link to a web address keeps its rectangle and goes nowhere.
                    if (l.uri && !filingCopy)
                        body += "/A<</S/URI/URI" + PdfLiteral(l.target) + ">>";
                    else if (!l.uri && !l.file.empty())
                        body += "/A<</S/GoToR/F" + PdfLiteral(l.file) + "/D" + PdfLiteral(l.target) + ">>";
                    else if (!l.uri)
                        body += "/Dest" + PdfLiteral(l.target);
                    body += ">>";
                };
                for (size_t from = 0; from < linkCount; from += kObjectsPerStream) {
                    const size_t count = std::min(kObjectsPerStream, linkCount - from);
                    w.PutFormatted(firstAnnot + static_cast<int>(from), count,
                                   [linkText, from](size_t k, std::string& body) { linkText(from + k, body); });
                }
                size_t at = 0;
                while (at < linkCount) {
                    const int page = nav.links.page(linkAt(at));
                    size_t end = at;
                    std::string annots;
                    for (; end < linkCount && nav.links.page(linkAt(end)) == page; ++end) {
                        AppendPdfInteger(annots, firstAnnot + static_cast<int>(end));
                        annots += " 0 R ";
                    }
                    if (page >= 0 && page < static_cast<int>(pageCount)) {
                        std::string body = pageHeads[static_cast<size_t>(page)] + annots;
                        body.back() = ']';
                        w.Put(kPages, pageIds[static_cast<size_t>(page)], body + ">>");
                    }
                    at = end;
                }

                const int outlineRoot = WriteOutline(w, nav);
                const int namesRoot = WriteNameTree(w, nav, pageRefs);

                // The catalog's new version points at both, opens on the bookmarks (when
                // there are any), shows the title and labels the pages.
                {
                    std::string body = "<<" + catalogEntries;
                    if (outlineRoot) body += "/Outlines " + Ref(outlineRoot) + "/PageMode/UseOutlines";
                    if (namesRoot || haveNames) {
                        body += "/Names<<" + namesEntries;
                        if (namesRoot) body += "/Dests " + Ref(namesRoot);
                        body += ">>";
                    }
                    body += "/ViewerPreferences<<" + preferenceEntries + "/DisplayDocTitle true>>";
                    std::vector<std::string> labels = nav.pageLabels;
                    if (labels.size() > pageCount) labels.resize(pageCount);
                    const std::string labelTree = PageLabelTree(labels);
                    if (!labelTree.empty()) body += "/PageLabels" + labelTree;
                    if (filingCopy)
                        body += "/Metadata " + Ref(metadataNum) +
                                "/OutputIntents[<</Type/OutputIntent/S/GTS_PDFA1/OutputConditionIdentifier(sRGB "
                                "IEC61966-2.1)"
                                "/Info(sRGB IEC61966-2.1)/RegistryName(http://www.color.org)/DestOutputProfile " +
                                Ref(profileNum) + ">>]";
                    body += ">>";
                    // In a small stream: a reader (signing) that looks up the catalog parses
                    // few other objects, not thousands of outline items.
                    w.Put(kPages, catalogId, body);
                }

                // The information dictionary written anew with the title and dates.
                if (rewriteInfo) w.Put(kPages, infoId, infoBody);

                std::string trailerEntries = drawnTrailer;
                if (encryptNum) {
                    trailerEntries = "/Root " + Ref(catalogId) + "/Encrypt " + Ref(encryptNum) + IdEntry(encryption.id);
                    if (infoId) trailerEntries += "/Info " + Ref(infoId);
                } else if (whole) {
                    if (!drawnId) trailerEntries += IdEntry(ContentId(drawn, nav));
                } else {
                    trailerEntries += "/Prev " + std::to_string(previousXref);
                    if (!drawnId) trailerEntries += IdEntry(ContentId(drawn, nav));
                }
                w.Finish(trailerEntries);
                return w.ok();
            },
            0644, ReadOnlyFile::Refuse, &reason);
        if (!written) {
            ui.Tell(kPdfErrorCaption, "The PDF file " + shown + " could not be written:\n" + reason + ".", Icon::Error);
            return false;
        }
    } catch (const std::exception& e) {
        ui.Tell(kPdfErrorCaption, "The PDF file " + shown + " could not be finished:\n" + e.what(), Icon::Error);
        return false;
    }
    return true;
}

std::string SplitPartPath(const std::string& path, int part) {
    const std::string name = FileNameOf(path);
    const std::string stem = StemOf(name), extension = ExtensionOf(name);
    return JoinPath(DirectoryOf(path), stem + "-" + std::to_string(part) + extension);
}

namespace {

// The drawn pages [from, to) of `source` as a drawn document of their own (the
// objects they use copied, the streams as they are), with the source's information.
std::string DrawnPart(QPDF& source, const std::vector<QPDFPageObjectHelper>& pages, int from, int to) {
    QPDF part;
    part.emptyPDF();
    QPDFPageDocumentHelper helper(part);
    for (int p = from; p < to; ++p) helper.addPage(pages[static_cast<size_t>(p)], false);
    QPDFObjectHandle info = source.getTrailer().getKey("/Info");
    if (info.isDictionary()) part.getTrailer().replaceKey("/Info", part.copyForeignObject(info));
    QPDFWriter writer(part);
    writer.setOutputMemory();
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setCompressStreams(false);
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.setMinimumPDFVersion("1.5");
    writer.setStaticID(true);  // the finished part gets an identifier of its own
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// The navigation of the part of pages [from, to): its destinations and links moved to
// its pages, a link to a destination of another part leading to that file, and the
// bookmarks of its pages under their nearest kept parent.
PdfNavigation PartNavigation(const PdfNavigation& nav, int from, int to,
                             const std::unordered_map<std::string, int>& destinationPage,
                             const std::vector<int>& partOfPage, const std::function<std::string(int)>& fileName) {
    PdfNavigation out;
    out.pageHeight = nav.pageHeight;
    out.title = nav.title;
    out.author = nav.author;
    // The page labels continue: each part's pages keep the labels they had.
    for (int p = from; p < to && p < static_cast<int>(nav.pageLabels.size()); ++p)
        out.pageLabels.push_back(nav.pageLabels[static_cast<size_t>(p)]);
    for (const auto& d : nav.destinations)
        if (d.page >= from && d.page < to) out.destinations.push_back({d.name, d.page - from, d.top});
    for (size_t i = 0; i < nav.links.size(); ++i) {
        const int page = nav.links.page(i);
        if (page < from || page >= to) continue;
        PdfNavigation::Link l = nav.links[i];
        l.page -= from;
        if (!l.uri) {
            auto target = destinationPage.find(l.target);
            if (target != destinationPage.end() && (target->second < from || target->second >= to) &&
                target->second >= 0 && target->second < static_cast<int>(partOfPage.size()))
                l.file = fileName(partOfPage[static_cast<size_t>(target->second)]);
        }
        out.links.push_back(l);
    }
    std::vector<int> kept(nav.outline.size() + 1, 0);  // old id -> new id (0: left out)
    for (size_t i = 0; i < nav.outline.size(); ++i) {
        const PdfNavigation::OutlineItem& item = nav.outline[i];
        auto target = destinationPage.find(item.destination);
        if (target == destinationPage.end() || target->second < from || target->second >= to) continue;
        int parent = item.parent;
        while (parent > 0 && parent <= static_cast<int>(i) && kept[static_cast<size_t>(parent)] == 0)
            parent = nav.outline[static_cast<size_t>(parent - 1)].parent;
        if (parent < 0 || parent > static_cast<int>(i)) parent = 0;
        out.outline.push_back({parent > 0 ? kept[static_cast<size_t>(parent)] : 0, item.title, item.destination});
        kept[i + 1] = static_cast<int>(out.outline.size());
    }
    return out;
}

}  // namespace

int WriteSplitPdf(const std::string& drawn, const PdfNavigation& nav, const PdfSecurity& security, int64_t maxBytes,
                  int64_t wholeBytes, const std::function<std::string(int)>& workPath,
                  const std::function<std::string(int)>& fileName, UserInterface& ui, const std::string& shownName,
                  bool filingCopy, std::vector<int>* firstPages) {
    try {
        QPDF source;
        source.setSuppressWarnings(true);
        source.processMemoryFile(shownName.c_str(), drawn.data(), drawn.size());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(source).getAllPages();
        const int pageCount = static_cast<int>(pages.size());
        if (pageCount == 0) throw std::runtime_error("the document has no pages");
        std::unordered_map<std::string, int> destinationPage;
        for (const auto& d : nav.destinations) destinationPage.emplace(d.name, d.page);

        // What each page costs in a part, estimated: its content, its links,
        // destinations and bookmarks as they compress; the rest of the drawn document
        // (fonts, mostly) in every part.
        std::vector<int64_t> cost(static_cast<size_t>(pageCount), 200);
        for (int p = 0; p < pageCount; ++p) {
            for (auto& stream : pages[static_cast<size_t>(p)].getPageContents()) {
                QPDFObjectHandle length = stream.getDict().getKey("/Length");
                if (length.isInteger()) cost[static_cast<size_t>(p)] += length.getIntValue();
            }
        }
        int indexStart = pageCount;  // the first page with a link back to an earlier page
        for (size_t i = 0; i < nav.links.size(); ++i) {
            const int page = nav.links.page(i);
            if (page < 0 || page >= pageCount) continue;
            cost[static_cast<size_t>(page)] += 16;
            const PdfNavigation::Link l = nav.links[i];
            auto target = l.uri ? destinationPage.end() : destinationPage.find(l.target);
            if (target != destinationPage.end() && target->second < page) indexStart = std::min(indexStart, page);
        }
        for (const auto& d : nav.destinations)
            if (d.page >= 0 && d.page < pageCount) cost[static_cast<size_t>(d.page)] += 40;
        indexStart = std::max(1, indexStart);
        int64_t total = 0;
        for (int64_t c : cost) total += c;

        // As many parts as the whole file needs at nine tenths of the limit each, then
        // one more each time a part comes out too large.
        int wanted =
            static_cast<int>(std::min<int64_t>(pageCount, wholeBytes / std::max<int64_t>(1, maxBytes * 9 / 10) + 1));
        for (int attempt = 0;; ++attempt) {
            // Parts filled from the front; the index pages join the last one.
            const int64_t budget = std::max<int64_t>(1, total / std::max(1, wanted));
            std::vector<int> starts = {0};
            int64_t filled = 0;
            for (int p = 0; p < indexStart; ++p) {
                if (filled > 0 && filled + cost[static_cast<size_t>(p)] > budget) {
                    starts.push_back(p);
                    filled = 0;
                }
                filled += cost[static_cast<size_t>(p)];
            }
            int64_t index = 0;
            for (int p = indexStart; p < pageCount; ++p) index += cost[static_cast<size_t>(p)];
            // What nine tenths of the limit hold, in the same measure.
            const double room = static_cast<double>(total) * 0.9 * static_cast<double>(maxBytes) /
                                static_cast<double>(std::max<int64_t>(1, wholeBytes));
            if (indexStart < pageCount && filled > 0 &&
                static_cast<double>(filled + index) > std::max<double>(room, static_cast<double>(budget)))
                starts.push_back(indexStart);
            const int parts = static_cast<int>(starts.size());
            std::vector<int> partOfPage(static_cast<size_t>(pageCount), 0);
            for (int k = 0; k < parts; ++k) {
                const int end = k + 1 < parts ? starts[static_cast<size_t>(k) + 1] : pageCount;
                for (int p = starts[static_cast<size_t>(k)]; p < end; ++p) partOfPage[static_cast<size_t>(p)] = k + 1;
            }
            bool over = false;
            int overPart = 0;
            for (int k = 0; k < parts; ++k) {
                const int from = starts[static_cast<size_t>(k)];
                const int to = k + 1 < parts ? starts[static_cast<size_t>(k) + 1] : pageCount;
                const std::string part = DrawnPart(source, pages, from, to);
                const PdfNavigation partNav = PartNavigation(nav, from, to, destinationPage, partOfPage, fileName);
                const std::string path = workPath(k + 1);
                if (!WriteFinishedPdf(part, partNav, security, path, ui, fileName(k + 1), filingCopy)) {
                    for (int w = 1; w <= k + 1; ++w) ::unlink(workPath(w).c_str());
                    return 0;  // told
                }
                if (FileSize(path) > maxBytes) {
                    over = true;
                    if (!overPart) overPart = k + 1;
                }
            }
            // Smaller parts when one came out too large, unless that one is only the
            // word index (its pages are never cut) or a single page.
            const int lastFrom = starts.back();
            const bool onlyIndex = overPart == parts && lastFrom == indexStart;
            const bool onePage = overPart > 0 &&
                                 (overPart < parts ? starts[static_cast<size_t>(overPart)] : pageCount) -
                                         starts[static_cast<size_t>(overPart - 1)] <=
                                     1;
            if (!over || onlyIndex || onePage || attempt >= 12 || parts >= pageCount) {
                for (int w = parts + 1; w <= parts + 64; ++w) ::unlink(workPath(w).c_str());
                if (firstPages) *firstPages = starts;
                if (over)
                    ui.Tell(kPdfErrorCaption,
                            "Part " + std::to_string(overPart) + " of the PDF file " + shownName + " is larger than " +
                                std::to_string(maxBytes / 1000000) + " MB: its pages cannot be cut further.",
                            Icon::Warning);
                return parts;
            }
            wanted = std::max(wanted + 1, parts + 1 + parts / 8);
        }
    } catch (const std::exception& e) {
        ui.Tell(kPdfErrorCaption, "The PDF file " + shownName + " could not be split:\n" + e.what(), Icon::Error);
        return 0;
    }
}

}  // namespace qv
