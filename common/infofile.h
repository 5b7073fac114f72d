// The reporter's information file <code>.INF: a 6144-byte image with named fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/recordfields.h"

namespace qv {

class UserInterface;

struct InfoFont {
    int32_t points = 0;
    int32_t height = 0;
    std::string style;
    std::string face;
    bool underline = false;
    uint32_t colour = 0;
};

struct InfoRecord {
    static constexpr size_t kSize = 6144;
    static constexpr int kFontCount = 13;  // entries 0..12; 12 is the time-stamp font
    std::array<uint8_t, kSize> bytes{};

    // Raw access for the fields that have no name here.
    int16_t I16(size_t off) const { return GetI16(&bytes[off]); }
    void SetI16(size_t off, int v) { PutI16(&bytes[off], v); }
    int32_t I32(size_t off) const { return GetI32(&bytes[off]); }
    void SetI32(size_t off, int64_t v) { PutI32(&bytes[off], v); }
    char Ch(size_t off) const { return static_cast<char>(bytes[off]); }
    void SetCh(size_t off, char c) { bytes[off] = static_cast<uint8_t>(c); }
    std::string Text(size_t off, size_t width) const { return GetText(&bytes[off], width); }
    void SetText(size_t off, size_t width, const std::string& t) { PutText(&bytes[off], width, t); }
    char* CharPtr(size_t off) { return reinterpret_cast<char*>(&bytes[off]); }
    const char* CharPtr(size_t off) const { return reinterpret_cast<const char*>(&bytes[off]); }

    QV_I16_FIELD(textWidth, setTextWidth, 119)
    QV_I16_FIELD(linesPerPage, setLinesPerPage, 121)
    QV_I16_FIELD(startPageNumber, setStartPageNumber, 123)
    QV_I16_FIELD(questionNumberGap, setQuestionNumberGap, 152)
    QV_I16_FIELD(numberColumnWidth, setNumberColumnWidth, 154)
    QV_I16_FIELD(pageNumberHeaderLine, setPageNumberHeaderLine, 156)
    QV_I16_FIELD(pageNumberHeaderColumn, setPageNumberHeaderColumn, 158)
    QV_I16_FIELD(pageNumberFooterLine, setPageNumberFooterLine, 160)
    QV_I16_FIELD(pageNumberFooterColumn, setPageNumberFooterColumn, 162)
    QV_I16_FIELD(questionColumn, setQuestionColumn, 164)
    QV_I16_FIELD(questionGap, setQuestionGap, 166)
    QV_I16_FIELD(answerColumn, setAnswerColumn, 168)
    QV_I16_FIELD(answerGap, setAnswerGap, 170)
    // Character pitch ("12", "12.5") and half-line ("8") texts, NUL-terminated once loaded.
    QV_TEXT_FIELD(pitchText, setPitchText, 178, 6)
    QV_TEXT_FIELD(halfLineText, setHalfLineText, 188, 6)
    QV_I16_FIELD(footerLeftColumn, setFooterLeftColumn, 184)
    QV_I16_FIELD(headerTopLines, setHeaderTopLines, 186)
    QV_I16_FIELD(headerBottomLines, setHeaderBottomLines, 198)
    QV_I16_FIELD(footerTopLines, setFooterTopLines, 200)
    QV_I16_FIELD(frameType, setFrameType, 214)
    QV_I16_FIELD(frameTop, setFrameTop, 216)
    QV_I16_FIELD(frameLeft, setFrameLeft, 218)
    QV_I16_FIELD(frameHeight, setFrameHeight, 220)
    QV_I16_FIELD(frameWidth, setFrameWidth, 222)
    QV_I16_FIELD(framePenWidth, setFramePenWidth, 224)
    QV_I16_FIELD(fullPageTextWeight, setFullPageTextWeight, 226)
    QV_I16_FIELD(boxLineWidth, setBoxLineWidth, 228)
    QV_I16_FIELD(textWeight, setTextWeight, 230)
    QV_CH_FIELD(designatorPeriod, setDesignatorPeriod, 232)
    QV_CH_FIELD(boldByFont, setBoldByFont, 233)
    QV_CH_FIELD(underlineByFont, setUnderlineByFont, 234)
    QV_CH_FIELD(numberFromLine2, setNumberFromLine2, 236)
    QV_CH_FIELD(questionNumberingAtStart, setQuestionNumberingAtStart, 237)
    // The steno correction mode ('0' to '4', strokes/notefile.h tells what each does).
    QV_CH_FIELD(correctionMode, setCorrectionMode, 239)
    QV_CH_FIELD(printUpperCase, setPrintUpperCase, 310)
    QV_CH_FIELD(ignoreNumberBar, setIgnoreNumberBar, 1262)  // 'Y': translation ignores the number bar
    QV_CH_FIELD(proportionalFonts, setProportionalFonts, 1263)
    QV_U32_FIELD(indexWordColour, setIndexWordColour, 1264)
    QV_I16_FIELD(indexColumns, setIndexColumns, 1268)
    QV_CH_FIELD(boldQuestionLines, setBoldQuestionLines, 1270)
    QV_U32_FIELD(questionColour, setQuestionColour, 1271)
    QV_CH_FIELD(boldAnswerLines, setBoldAnswerLines, 1275)
    QV_U32_FIELD(answerColour, setAnswerColour, 1276)
    QV_U32_FIELD(fpIndexWordColour, setFpIndexWordColour, 3806)
    QV_I16_FIELD(fpIndexColumns, setFpIndexColumns, 3810)
    QV_CH_FIELD(fpBoldQuestionLines, setFpBoldQuestionLines, 3812)
    QV_U32_FIELD(fpQuestionColour, setFpQuestionColour, 3813)
    QV_CH_FIELD(fpBoldAnswerLines, setFpBoldAnswerLines, 3817)
    QV_U32_FIELD(fpAnswerColour, setFpAnswerColour, 3818)
    QV_I16_FIELD(timeStampLeftColumn, setTimeStampLeftColumn, 3822)
    QV_I16_FIELD(timeStampRightGap, setTimeStampRightGap, 3824)
    QV_U32_FIELD(timeStampColour, setTimeStampColour, 3836)
    QV_CH_FIELD(timeStampColourLetter, setTimeStampColourLetter, 3840)

    // The layout version, two letters ("V7", "V8"), not NUL-terminated.
    static constexpr size_t kVersionOffset = 382;
    std::string version() const { return Text(kVersionOffset, 2); }
    void setVersion(std::string_view v) {
        for (size_t i = 0; i < 2; ++i) bytes[kVersionOffset + i] = i < v.size() ? static_cast<uint8_t>(v[i]) : 0;
    }

    // Header lines 1-3 and footer lines 1-5 (1-based), 64 bytes each.
    static constexpr size_t kHeaderOffset = 384;
    static constexpr size_t kFooterOffset = 576;
    static constexpr size_t kHeaderFooterWidth = 64;
    static constexpr size_t HeaderFooterAt(size_t first, int line) {
        return first + kHeaderFooterWidth * static_cast<size_t>(line - 1);
    }
    std::string headerText(int line) const { return Text(HeaderFooterAt(kHeaderOffset, line), kHeaderFooterWidth); }
    void setHeaderText(int line, const std::string& t) {
        SetText(HeaderFooterAt(kHeaderOffset, line), kHeaderFooterWidth, t);
    }
    std::string footerText(int line) const { return Text(HeaderFooterAt(kFooterOffset, line), kHeaderFooterWidth); }
    void setFooterText(int line, const std::string& t) {
        SetText(HeaderFooterAt(kFooterOffset, line), kHeaderFooterWidth, t);
    }
    // The texts printed before and after the page number, 21 bytes each.
    static constexpr size_t kBeforePageOffset = 1018;
    static constexpr size_t kAfterPageOffset = 1039;
    static constexpr size_t kPageTextWidth = 21;
    std::string beforePageText() const { return Text(kBeforePageOffset, kPageTextWidth); }
    void setBeforePageText(const std::string& t) { SetText(kBeforePageOffset, kPageTextWidth, t); }
    std::string afterPageText() const { return Text(kAfterPageOffset, kPageTextWidth); }
    void setAfterPageText(const std::string& t) { SetText(kAfterPageOffset, kPageTextWidth, t); }
    std::string defaultHeaderText() const { return Text(2816, 128); }
    void setDefaultHeaderText(const std::string& t) { SetText(2816, 128, t); }
    std::string infoFooter() const { return Text(2944, 128); }
    void setInfoFooter(const std::string& t) { SetText(2944, 128, t); }
    std::string personalDictionaryName() const { return Text(3311, 64); }
    // The first-line text (the L1 dot command's), 64 bytes.
    static constexpr size_t kFirstLineOffset = 3740;
    static constexpr size_t kFirstLineWidth = 64;
    std::string firstLineText() const { return Text(kFirstLineOffset, kFirstLineWidth); }
    void setFirstLineText(const std::string& t) { SetText(kFirstLineOffset, kFirstLineWidth, t); }

    // The fields the dot commands and the header and footer layout edit in place, as
    // their bytes: header line 1-3 and footer line 1-5 (kHeaderFooterWidth bytes), the
    // texts before and after the page number (kPageTextWidth), the first line
    // (kFirstLineWidth), a section's five flag letters.
    char* headerField(int line) { return CharPtr(HeaderFooterAt(kHeaderOffset, line)); }
    const char* headerField(int line) const { return CharPtr(HeaderFooterAt(kHeaderOffset, line)); }
    char* footerField(int line) { return CharPtr(HeaderFooterAt(kFooterOffset, line)); }
    const char* footerField(int line) const { return CharPtr(HeaderFooterAt(kFooterOffset, line)); }
    char* beforePageField() { return CharPtr(kBeforePageOffset); }
    char* afterPageField() { return CharPtr(kAfterPageOffset); }
    char* firstLineField() { return CharPtr(kFirstLineOffset); }
    const char* firstLineField() const { return CharPtr(kFirstLineOffset); }
    char* sectionFlagsField(size_t flags) { return CharPtr(flags); }

    // Section flags (five letters each): title 240, exhibit 245, body 250, other 311.
    static constexpr size_t kTitleFlags = 240;
    static constexpr size_t kExhibitFlags = 245;
    static constexpr size_t kBodyFlags = 250;
    static constexpr size_t kOtherFlags = 311;
    std::string sectionFlags(size_t off) const { return std::string(CharPtr(off), 5); }
    // Letter k (0..4) of the body section flags.
    char bodyFlag(int k) const { return Ch(kBodyFlags + static_cast<size_t>(k)); }
    void setBodyFlag(int k, char c) { SetCh(kBodyFlags + static_cast<size_t>(k), c); }

    // Style letters: full-page 3826..3830 and condensed 3831..3835 ('N' every output,
    // 'Y' PDF only).
    char fullPageStyleLetter(int k) const { return Ch(3826 + static_cast<size_t>(k)); }
    void setFullPageStyleLetter(int k, char c) { SetCh(3826 + static_cast<size_t>(k), c); }
    char condensedStyleLetter(int k) const { return Ch(3831 + static_cast<size_t>(k)); }
    void setCondensedStyleLetter(int k, char c) { SetCh(3831 + static_cast<size_t>(k), c); }

    // Font entry k (0..12) at 1280 + 96k.
    static constexpr size_t FontOffset(int k) { return 1280 + 96 * static_cast<size_t>(k); }
    InfoFont font(int k) const;
    void setFont(int k, const InfoFont& f);
};

// Zero-fills the record and sets the editing program's new-file defaults.
void InitInfoRecord(InfoRecord& record);

// The record the print programs (and the word index) use when no information file is
// found: zeroed, 28 lines a page, pitch "12" and half-line "8" as loaded texts are
// (NUL-terminated), body flags Y N N, the page number in footer line 2 at column 41.
void DefaultInfoWithoutFile(InfoRecord& record);

// Loads prefix + name + ".INF" over the defaults, checks the version (messages through
// `ui`), upgrades a V7 layout and normalises the length-prefixed texts. False when the
// file cannot be opened (no message) or is too old (after the message).
[[nodiscard]] bool OpenInfoFile(const std::string& prefix, const std::string& name, InfoRecord& record,
                                UserInterface& ui);

// Moves a "V7" record's fields into the newer layout, as loading a V7 file does, and
// marks the record "V8" (the version the editing program writes today).
void UpgradeInfoLayout(InfoRecord& record);

// The normalisation steps of OpenInfoFile on a record already in memory (version
// check, upgrade, lines from 2, length-prefixed texts). `name` names it in messages.
[[nodiscard]] bool NormaliseInfoRecord(InfoRecord& record, const std::string& name, UserInterface& ui);

// A reporter code becomes the file name <code>.INF inside a directory the program
// chose. A code holding a path separator, "..", or a control byte names no file
// there: readers of reporter codes (transcripts, QUORVANT.DAT, note file headers)
// treat it as no reporter code at all.
[[nodiscard]] bool IsReporterCodeFileName(std::string_view code);

// The print programs' lookup: the job's directory (reporter code + ".INF" beside the
// transcript), then the current directory. True when one of them loaded; false at once
// for a code that is no file name.
[[nodiscard]] bool LoadReporterInfo(const std::string& transcriptPath, const std::string& reporterCode,
                                    InfoRecord& record, UserInterface& ui);

}  // namespace qv
