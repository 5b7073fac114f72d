// tessalin.atf: the condensed printer's settings image (1039 bytes, read and written
// whole). Multi-byte values are little-endian; texts are NUL-terminated in their field.
#pragma once

#include <cstdint>
#include <string>

#include "common/settings.h"

namespace qv {

struct TessalinSettings : SettingsImage<1039> {
    static constexpr const char* kFileName = "tessalin.atf";

#define QV_TS_I32(name, setter, off) \
    int32_t name() const { return I32(off); } \
    void setter(int32_t v) { SetI32(off, v); }
#define QV_TS_CH(name, setter, off) \
    char name() const { return static_cast<char>(bytes[off]); } \
    void setter(char c) { bytes[off] = static_cast<uint8_t>(c); }
#define QV_TS_TEXT(name, setter, off, width) \
    std::string name() const { return Text(off, width); } \
    void setter(const std::string& t) { SetText(off, width, t); }

    QV_TS_TEXT(headerText, setHeaderText, 15, 81)
    // Single bytes holding 0 or 1.
    bool doubleSided() const { return bytes[104] == 1; }
    void setDoubleSided(bool on) { bytes[104] = on ? 1 : 0; }
    QV_TS_CH(wordIndex, setWordIndex, 105)             // 'Y', 'N', 'O'
    QV_TS_CH(formerPagesPerSide, setFormerPagesPerSide, 106)  // '2', '4', '6', 'N'
    bool printUpperCase() const { return bytes[107] == 1; }
    void setPrintUpperCase(bool on) { bytes[107] = on ? 1 : 0; }
    QV_TS_TEXT(footerText, setFooterText, 126, 81)
    QV_TS_I32(printTimeStamps, setPrintTimeStamps, 207)
    QV_TS_I32(printToFile, setPrintToFile, 211)
    QV_TS_I32(useInfoFooter, setUseInfoFooter, 215)
    QV_TS_I32(textDarkness, setTextDarkness, 219)
    QV_TS_I32(boxDarkness, setBoxDarkness, 223)
    QV_TS_I32(legacyPrinter, setLegacyPrinter, 231)
    QV_TS_TEXT(setupHeaderFace, setSetupHeaderFace, 235, 100)
    int16_t verticalAdjust() const { return I16(335); }
    void setVerticalAdjust(int v) { SetI16(335, v); }
    QV_TS_CH(lastFileType, setLastFileType, 337)  // 'P' print file, blank otherwise
    QV_TS_CH(bindAt, setBindAt, 338)              // 'N', 'L', 'T'
    QV_TS_I32(formerLayout, setFormerLayout, 339)
    QV_TS_I32(setupHeaderSize, setSetupHeaderSize, 343)
    QV_TS_I32(setupHeaderColour, setSetupHeaderColour, 347)
    QV_TS_TEXT(setupHeaderStyle, setSetupHeaderStyle, 351, 31)
    QV_TS_TEXT(setupTextFace, setSetupTextFace, 382, 100)
    QV_TS_I32(setupTextSize, setSetupTextSize, 482)
    QV_TS_I32(setupTextColour, setSetupTextColour, 486)
    QV_TS_TEXT(setupTextStyle, setSetupTextStyle, 490, 31)
    QV_TS_TEXT(setupFooterFace, setSetupFooterFace, 521, 100)
    QV_TS_I32(setupFooterSize, setSetupFooterSize, 621)
    QV_TS_I32(setupFooterColour, setSetupFooterColour, 625)
    QV_TS_TEXT(setupFooterStyle, setSetupFooterStyle, 629, 31)
    QV_TS_I32(showFixedFontsOnly, setShowFixedFontsOnly, 660)
    QV_TS_I32(dontPrintReverse, setDontPrintReverse, 664)
    QV_TS_I32(exportToPdf, setExportToPdf, 668)
    QV_TS_TEXT(pdfName, setPdfName, 697, 260)
    QV_TS_I32(pagesPerSide, setPagesPerSide, 957)  // 2, 4, 6, 8; 0 = take offset 106
    QV_TS_I32(withNotes, setWithNotes, 961)
    QV_TS_I32(landscape, setLandscape, 965)
    QV_TS_I32(digitallySign, setDigitallySign, 969)
    QV_TS_CH(pageOrder, setPageOrder, 973)  // 'L', 'T'
    QV_TS_I32(formatQuotes, setFormatQuotes, 974)
    QV_TS_I32(roughDraft, setRoughDraft, 978)
    QV_TS_I32(dontAskToViewPdf, setDontAskToViewPdf, 982)
    QV_TS_I32(defaultToPdf, setDefaultToPdf, 986)
    QV_TS_I32(askPrintAnother, setAskPrintAnother, 990)
    QV_TS_I32(fontAutoSize, setFontAutoSize, 1006)
    QV_TS_I32(fontQuestionAnswer, setFontQuestionAnswer, 1010)
    QV_TS_I32(addSuffix, setAddSuffix, 1014)
    QV_TS_TEXT(jobSuffix, setJobSuffix, 1018, 13)
    QV_TS_I32(askAppendPdf, setAskAppendPdf, 1031)
    QV_TS_I32(legalPaper, setLegalPaper, 1035)
#undef QV_TS_I32
#undef QV_TS_CH
#undef QV_TS_TEXT

    // Offset of the change-font answer field (handed to the font question).
    static constexpr size_t kFontQuestionAnswerOffset = 1010;

    // Pages per side the print options dialog preselects: offset 957 when set, else
    // the former value at 106 ('N' means 4 with notes), else the layout value at 339.
    // 0 when none says.
    int EffectivePagesPerSide() const;
    // True when the former value asks for notes ('N' at 106 while 957 is 0).
    bool FormerLayoutHasNotes() const;

    // Reads the file as the program window does on creation: a missing file gives
    // offset 339 = 4 and no notes; 339 reading 0 becomes 4. True when the file was read.
    bool Load(const std::string& name = kFileName);
    int Save(const std::string& name = kFileName) const { return Write(name); }
};

}  // namespace qv
