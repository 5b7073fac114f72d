/*
 * Builds and loads the fixed-size image of a reporter's information file. A load lays the file's
 * bytes over a record of defaults, then normalises it in memory: too old versions are refused with
 * a message, fields up to "V7" are copied to their newer places, and length-prefixed texts become
 * NUL-terminated. The defaults of InitInfoRecord are in the stored form and need that normalising,
 * while those of DefaultInfoWithoutFile are already in the loaded form. Normalising is done once
 * per record, because its steps do not undo or detect themselves.
 */
#include "common/infofile.h"

#include <cstdio>
#include <cstring>

#include "common/files.h"
#include "common/ui.h"

namespace qv {

// The texts fill their fields exactly: style takes +8 to +38, face +39 to +70, so the underline
// byte at +71 follows directly.
InfoFont InfoRecord::font(int k) const {
    size_t o = FontOffset(k);
    InfoFont f;
    f.points = I32(o);
    f.height = I32(o + 4);
    f.style = Text(o + 8, 31);
    f.face = Text(o + 39, 32);
    f.underline = bytes[o + 71] != 0;
    f.colour = static_cast<uint32_t>(I32(o + 72));
    return f;
}

// Writes the same offsets as font(); bytes 76 to 95 of the 96-byte entry keep what they held.
void InfoRecord::setFont(int k, const InfoFont& f) {
    size_t o = FontOffset(k);
    SetI32(o, f.points);
    SetI32(o + 4, f.height);
    SetText(o + 8, 31, f.style);
    SetText(o + 39, 32, f.face);
    bytes[o + 71] = f.underline ? 1 : 0;
    SetI32(o + 72, f.colour);
}

// The version bytes stay zero, which NormaliseInfoRecord refuses as too old, so this record is
// used as it is.
void DefaultInfoWithoutFile(InfoRecord& info) {
    info.bytes.fill(0);
    info.setLinesPerPage(28);
    info.setHeaderTopLines(2);
    info.setPitchText("12");
    info.setHalfLineText("8");
    info.setBodyFlag(0, 'Y');
    info.setBodyFlag(1, 'N');
    info.setBodyFlag(2, 'N');
    info.setPageNumberFooterLine(2);
    info.setPageNumberFooterColumn(41);
}

void InitInfoRecord(InfoRecord& r) {
    r.bytes.fill(0);
    r.setTextWidth(60);
    r.setLinesPerPage(25);
    r.setStartPageNumber(1);
    r.setQuestionNumberGap(3);
    r.setNumberColumnWidth(3);
    r.setPageNumberHeaderLine(1);
    r.setPageNumberHeaderColumn(60);
    r.setQuestionColumn(4);
    r.setQuestionGap(3);
    r.setAnswerColumn(4);
    r.setAnswerGap(3);
    r.SetText(178, 6, "12");  // NUL-terminated form of the short text
    // The length-prefixed short texts are stored the way the editing program writes
    // them: length byte, then the characters.
    r.bytes[178] = 2;
    r.bytes[179] = '1';
    r.bytes[180] = '2';
    r.setFooterLeftColumn(8);
    r.setHeaderTopLines(3);
    r.bytes[188] = 1;
    r.bytes[189] = '8';
    r.setFooterTopLines(1);
    r.setFramePenWidth(2);
    r.setFullPageTextWeight(4);
    r.setBoxLineWidth(2);
    r.setTextWeight(4);
    r.setDesignatorPeriod('Y');
    r.setBoldByFont('N');
    r.setUnderlineByFont('N');
    r.setNumberFromLine2('N');
    r.setQuestionNumberingAtStart('N');
    // Five letters are copied without the literal's NUL, since the sections adjoin: 240 + 5 is
    // already the first exhibit letter.
    std::memcpy(r.CharPtr(InfoRecord::kTitleFlags), "NNNYY", 5);
    std::memcpy(r.CharPtr(InfoRecord::kExhibitFlags), "YYNYY", 5);
    std::memcpy(r.CharPtr(InfoRecord::kBodyFlags), "YYYYY", 5);
    std::memcpy(r.CharPtr(InfoRecord::kOtherFlags), "YYYYY", 5);
    r.setPrintUpperCase('N');
    // Marked "V7" so that normalising also fills the newer fields from these defaults; a file too
    // short to reach these bytes is handled the same way.
    r.bytes[382] = 'V';
    r.bytes[383] = '7';
    r.setIndexColumns(5);
    r.setBoldQuestionLines('N');
    r.setBoldAnswerLines('N');
    // Entries 11 and 12 stay zero here; MoveV7Layout later fills 12 from entry 2.
    for (int k = 0; k <= 10; ++k) {
        InfoFont f;
        if (k <= 5)
            f = {12, -16, "Regular", "Courier New", false, 0};
        else if (k <= 7)
            f = {12, -16, "Bold", "Arial", false, 0};
        else if (k == 8)
            f = {7, -9, "Regular", "Courier New", false, 0};
        else
            f = {12, -16, "Regular", "Arial", false, 0};
        r.setFont(k, f);
    }
    // Fields of the editing program, set so a record built here equals its new file.
    for (size_t o = 125; o <= 127; ++o) r.bytes[o] = ' ';
    r.bytes[128] = 'S';
    r.bytes[129] = 'W';
    r.SetI16(130, 5);
    r.SetI16(132, 3);
    r.SetCh(134, 'N');
    r.SetCh(135, ' ');
    r.SetI16(136, 4);
    r.SetCh(138, 'V');
    r.SetI16(139, 0);
    r.SetI16(141, 0);
    r.SetI16(176, 9);
    r.SetI16(196, 2);
    r.SetI16(204, 1);
    r.SetI16(208, 9);
    r.SetI16(210, 9);
    r.SetCh(238, 'Y');
    r.SetCh(239, '1');
    const char* letters256 = "NNNYNNNYYNNNNYY";  // 256..270
    for (int i = 0; i < 15; ++i) r.SetCh(256 + i, letters256[i]);
    r.SetCh(273, 'N');
    r.SetCh(274, 'N');
    r.SetCh(275, 'W');
    r.SetCh(276, 'L');
    r.SetCh(302, 'N');
    r.SetCh(306, 'N');
    r.SetCh(307, 'N');
    r.SetCh(308, 'C');
    r.SetCh(309, 'A');
    r.SetCh(316, '0');
    r.SetCh(317, 'N');
    r.SetCh(318, 'N');
    r.SetCh(380, 'Y');
    r.SetCh(381, 'Y');
    r.SetCh(896, 'N');
    r.SetCh(897, 'N');
    for (size_t o = 898; o <= 927; ++o) r.bytes[o] = ' ';
    r.SetCh(961, 'N');
    r.SetCh(962, 'N');
    r.SetI16(963, 0);
    r.SetI16(965, 2);
}

namespace {

// A length-prefixed field of n bytes becomes NUL-terminated in place.
void ConvertLengthPrefixed(InfoRecord& r, size_t off, size_t n) {
    uint8_t len = r.bytes[off];
    // A zero length byte already reads as an empty NUL-terminated text.
    if (len == 0) return;
    // The ranges overlap, hence memmove. With n = 6, the bytes 2, '1', '2' become '1', '2' and the
    // NUL lands at index 2; a length of 9 puts it at index 5, keeping five characters.
    std::memmove(&r.bytes[off], &r.bytes[off + 1], n - 1);
    // The NUL goes at position L; a length beyond the field is cut to its last byte.
    size_t at = len < n ? len : n - 1;
    r.bytes[off + at] = 0;
}

}  // namespace

namespace {

// Copies font entry 2 (1280 + 2 * 96 = 1472) to the time-stamp entry 12 (1280 + 12 * 96 = 2432),
// and the index and question/answer colours to the fp fields. The old fields remain; the fields
// with no older counterpart get fixed values.
void MoveV7Layout(InfoRecord& r) {
    std::memcpy(&r.bytes[2432], &r.bytes[1472], 96);
    std::memcpy(&r.bytes[3806], &r.bytes[1264], 4);
    std::memcpy(&r.bytes[3810], &r.bytes[1268], 2);
    r.SetCh(3812, 'N');
    std::memcpy(&r.bytes[3813], &r.bytes[1271], 4);
    r.SetCh(3817, 'N');
    std::memcpy(&r.bytes[3818], &r.bytes[1276], 4);
    r.SetI16(3822, 0);
    r.SetI16(3824, 2);
    for (size_t o = 3826; o <= 3835; ++o) r.bytes[o] = 'N';
}

}  // namespace

void UpgradeInfoLayout(InfoRecord& r) {
    // Anything above "V7" is left alone, so a second call finds "V8" and cannot overwrite the
    // newer fields with the old ones.
    if (std::memcmp(&r.bytes[382], "V7", 2) > 0) return;
    MoveV7Layout(r);
    r.bytes[382] = 'V';
    r.bytes[383] = '8';
}

// Run this once per record. A second pass would add another line per page and take the '1' of a
// converted "12" for a length of 49, leaving "2".
bool NormaliseInfoRecord(InfoRecord& r, const std::string& name, UserInterface& ui) {
    char v = static_cast<char>(r.bytes[383]);
    if (v <= '2') {
        ui.Tell("Quorvanta - OPNINF Error", "Old version of Information File", Icon::Error);
        return false;
    }
    if (v >= '3' && v <= '6') {
        ui.Tell("Quorvanta - OPNINF Error",
                "Old version of your information file (" + name +
                    ").\nYou must open your information file and then Exit.",
                Icon::Error);
        return false;
    }
    // The version bytes are not changed here, unlike in UpgradeInfoLayout, so a loaded "V7" record
    // still says "V7".
    if (std::memcmp(&r.bytes[382], "V7", 2) <= 0) MoveV7Layout(r);
    if (r.numberFromLine2() == 'Y') r.setLinesPerPage(r.linesPerPage() + 1);
    // A text starting with a blank counts as empty; this must be settled while the length byte is
    // still in front.
    if (r.bytes[292] == ' ') r.bytes[291] = 0;
    ConvertLengthPrefixed(r, 291, 9);
    // Seven bytes hold at most six characters after the length, so a larger length empties this
    // text instead of cutting it.
    if (r.bytes[145] > 6) r.bytes[145] = 0;
    ConvertLengthPrefixed(r, 145, 7);
    ConvertLengthPrefixed(r, 178, 6);
    ConvertLengthPrefixed(r, 188, 6);
    for (size_t off : {319u, 334u, 349u, 364u}) ConvertLengthPrefixed(r, off, 15);
    return true;
}

// When the read fails the record is untouched; after a version refusal it already holds the file's
// bytes.
bool OpenInfoFile(const std::string& prefix, const std::string& name, InfoRecord& record, UserInterface& ui) {
    std::string path = ResolveFileName(prefix + name + ".INF");
    std::string bytes;
    if (!ReadFilePrefix(path, bytes, InfoRecord::kSize)) return false;
    // Defaults go in first so that a file shorter than the record keeps them beyond its end. The
    // read is limited to kSize, so the copy fits.
    InitInfoRecord(record);
    std::memcpy(record.bytes.data(), bytes.data(), bytes.size());
    return NormaliseInfoRecord(record, name, ui);
}

bool IsReporterCodeFileName(std::string_view code) {
    // Two dots are refused anywhere, even in "A..B"; a single dot as in "J.S" passes.
    if (code.empty() || code.find("..") != std::string_view::npos) return false;
    for (char c : code) {
        // Compared as unsigned, so bytes from 0x80 up, as in accented letters, are not mistaken
        // for control bytes where char is signed.
        auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

bool LoadReporterInfo(const std::string& transcriptPath, const std::string& reporterCode, InfoRecord& record,
                      UserInterface& ui) {
    if (!IsReporterCodeFileName(reporterCode)) return false;
    std::string dir = DirectoryOf(transcriptPath);
    // Any failure here, a version refusal included, leads on to the current directory. With no
    // directory part in the transcript path, both attempts look for the same name.
    if (OpenInfoFile("", JoinPath(dir, reporterCode), record, ui)) return true;
    return OpenInfoFile("", reporterCode, record, ui);
}

}  // namespace qv
