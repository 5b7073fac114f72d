// The sample job's steno: SMITH.NOT (the strokes of the first three questions and
// answers of SMITH.WRK, as written on the machine), the reporter's personal
// dictionary RJONES.PER and the job dictionary SMITH.JOB with the names defined for
// this deposition. Translated together they give the transcript's words.
#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "qvtool/samplejob.h"

#include "common/files.h"
#include "dictionaries/dictionary.h"
#include "strokes/notefile.h"

namespace {

// A stroke from steno letters in steno order ("TP-PL", "#TO"): each letter takes the
// first key after the one before; "-" moves on to the right-hand keys.
qv::StenoStroke Steno(std::string_view letters) {
    size_t at = 1;
    qv::StenoStroke s;
    for (char c : letters) {
        if (c == '-') {
            at = std::max<size_t>(at, 14);
            continue;
        }
        size_t col = qv::kKeyTemplate.find(c, at);
        if (col == std::string_view::npos) continue;
        s.SetColumn(static_cast<int>(col));
        at = col + 1;
    }
    return s;
}

// "PHA/RAOE/A"
qv::StenoOutline OutlineOf(std::string_view strokes) {
    qv::StenoOutline o;
    size_t start = 0;
    while (start <= strokes.size() && o.count < qv::StenoOutline::kMaxStrokes) {
        size_t slash = strokes.find('/', start);
        o.strokes[o.count++] = Steno(strokes.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return o;
}

struct Definition {
    const char* steno;
    const char* text;
};

// Laid out by hand: two definitions a line, in columns.
// clang-format off
const Definition kPersonal[] = {
    {"STKPWHR", "Q."},         {"A*", "A."},
    {"PHRES", "please"},       {"STAEUT", "state"},
    {"KWROUR", "your"},        {"TPUL", "full"},
    {"TPHAEUPL", "name"},      {"TPOR", "for"},
    {"-T", "the"},             {"REBGD", "record"},
    {"TP-PL", "."},            {"KW-BG", ","},
    {"STPH", "?"},             {"PHA", "ma"},
    {"TKEL/TKPWA/TKOE", "Delgado"}, {"WR-R", "Where"},
    {"R", "are"},              {"U", "you"},
    {"EPL/PHROEUD", "employed"}, {"PHZ", "Ms."},
    {"AT", "At"},              {"AEBG/PHE", "Acme"},
    {"TPRAEUT", "Freight"},    {"TERPL/TPHAL", "terminal"},
    {"TPH", "in"},             {"KAR/SOPB", "Carson"},
    {"STEU", "City"},          {"HOU", "How"},
    {"HROPBG", "long"},        {"SR", "have"},
    {"WORBGD", "worked"},      {"THR", "there"},
    {"PWOUT", "About"},        {"HR*EFPB", "eleven"},
    {"KWRAOERZ", "years,"},    {"SEUPBS", "since"},
    {"SPREUPBG", "spring"},    {"-F", "of"},
    {"TPHRAG", "FLAG"},        {"SKWRO*B", "JOB BRK"},
    {"PWRAEBG", "RT-BREAK"},   {"KAF", "Caf<0233>"},
};
// clang-format on

// Names defined for this job (the job dictionary wins over the personal one).
const Definition kJob[] = {
    {"PHA/RAOE/A", "Maria"},
    {"E/HRE/TPHA", "Elena"},
    {"AEBG/PHE", "Acme"},
};

// What the reporter wrote: questions and answers 1 to 3, with a misstroke and its
// correction stroke in the third question.
const char* const kStrokes[] = {
    // Q. Please state your full name for the record.
    // clang-format off
    "STKPWHR", "PHRES", "STAEUT", "KWROUR", "TPUL", "TPHAEUPL", "TPOR", "-T", "REBGD", "TP-PL",
    // A. Maria Elena Delgado.
    "A*", "PHA", "RAOE", "A", "E", "HRE", "TPHA", "TKEL", "TKPWA", "TKOE", "TP-PL",
    // Q. Where are you employed, Ms. Delgado?
    "STKPWHR", "WR-R", "R", "U", "EPL", "PHROEUD", "KW-BG", "PHZ", "TKEL", "TKPWA", "TKOE", "STPH",
    // A. At the Acme Freight terminal in Carson City.
    "A*", "AT", "-T", "AEBG", "PHE", "TPRAEUT", "TERPL", "TPHAL", "TPH", "KAR", "SOPB", "STEU", "TP-PL",
    // Q. How long have you worked there?
    "STKPWHR", "HOU", "HROPBG", "SR", "U", "WORBGD", "THRAOE", "*", "THR", "STPH",
    // A. About eleven years, since the spring of 2015.
    "A*", "PWOUT", "HR*EFPB", "KWRAOERZ", "SEUPBS", "-T", "SPREUPBG", "-F", "#TO", "#SA", "TP-PL",
    // clang-format on
};

std::string DictionaryImage(const Definition* defs, size_t count, std::string header) {
    std::vector<qv::DictEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        qv::DictEntry e;
        e.outline = OutlineOf(defs[i].steno);
        e.text = defs[i].text;
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(), [](const qv::DictEntry& a, const qv::DictEntry& b) {
        std::array<uint8_t, 24> ka{}, kb{};
        a.outline.Key(ka.data());
        b.outline.Key(kb.data());
        return ka > kb;
    });
    qv::BlockPacker packer(header);
    for (const auto& e : entries) packer.Add(e);
    packer.Finish(true);
    return header;
}

std::string NoteFileImage() {
    std::string image(qv::kNoteHeaderSize, '\0');
    std::memcpy(image.data(), "RJONES", 6);
    // Taken by the real-time program on 3 March 2026 at 9:00 (UTC).
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 9;
    uint64_t ft = static_cast<uint64_t>(::timegm(&t) + 11644473600LL) * 10000000ULL;
    for (int i = 0; i < 8; ++i) image[118 + i] = static_cast<char>((ft >> (8 * i)) & 0xFF);
    image[101] = 2;
    image[126] = 'V';
    image[127] = '3';
    for (const char* s : kStrokes) {
        qv::StenoStroke st = Steno(s);
        image.append(reinterpret_cast<const char*>(st.bytes), 3);
        image.push_back('\0');
    }
    image += std::string("\x1A\x1A\x1A\x1A", 4);  // end-of-file filler
    return image;
}

}  // namespace

bool qvtool::WriteSampleNotes(const std::string& dir) {
    qv::JobHeader header;
    header.Clear();
    header.setAttorney(0, "MR. HALVERSEN");
    header.setAttorney(2, "MR. OKAFOR");
    header.setWitness("MARIA DELGADO");
    auto disk = qv::JobHeaderDiskImage(header);
    std::string jobHeader(reinterpret_cast<const char*>(disk.data()), disk.size());
    return qv::ReplaceFile(qv::JoinPath(dir, "SMITH.NOT"), NoteFileImage()) &&
           qv::ReplaceFile(qv::JoinPath(dir, "RJONES.PER"),
                           DictionaryImage(kPersonal, std::size(kPersonal), qv::NewDictHeader())) &&
           qv::ReplaceFile(qv::JoinPath(dir, "SMITH.JOB"), DictionaryImage(kJob, std::size(kJob), jobHeader));
}
