// tessalin.atf: the condensed printer's settings image (1039 bytes, read and written
// whole). Multi-byte values are little-endian; texts are NUL-terminated in their field.
#pragma once

#include <cstdint>
#include <string>

#include "common/recordfields.h"
#include "common/settings.h"

namespace qv {

struct TessalinSettings : SettingsImage<1039> {
    static constexpr const char* kFileName = "tessalin.atf";

    QV_TEXT_FIELD(headerText, setHeaderText, 15, 81)
    // Single bytes holding 0 or 1.
    [[nodiscard]] bool doubleSided() const { return bytes[104] == 1; }
    void setDoubleSided(bool on) { bytes[104] = on ? 1 : 0; }
    QV_CH_FIELD(wordIndex, setWordIndex, 105)                    // 'Y', 'N', 'O'
    QV_CH_FIELD(formerPagesPerSide, setFormerPagesPerSide, 106)  // '2', '4', '6', 'N'
    [[nodiscard]] bool printUpperCase() const { return bytes[107] == 1; }
    void setPrintUpperCase(bool on) { bytes[107] = on ? 1 : 0; }
    QV_TEXT_FIELD(footerText, setFooterText, 126, 81)
    QV_I32_FIELD(printTimeStamps, setPrintTimeStamps, 207)
    QV_I32_FIELD(printToFile, setPrintToFile, 211)
    QV_I32_FIELD(useInfoFooter, setUseInfoFooter, 215)
    QV_I32_FIELD(textDarkness, setTextDarkness, 219)
    QV_I32_FIELD(boxDarkness, setBoxDarkness, 223)
    QV_I32_FIELD(legacyPrinter, setLegacyPrinter, 231)
    QV_TEXT_FIELD(setupHeaderFace, setSetupHeaderFace, 235, 100)
    int16_t verticalAdjust() const { return I16(335); }
    void setVerticalAdjust(int v) { SetI16(335, v); }
    QV_CH_FIELD(lastFileType, setLastFileType, 337)  // 'P' print file, blank otherwise
    QV_CH_FIELD(bindAt, setBindAt, 338)              // 'N', 'L', 'T'
    QV_I32_FIELD(formerLayout, setFormerLayout, 339)
    QV_I32_FIELD(setupHeaderSize, setSetupHeaderSize, 343)
    QV_I32_FIELD(setupHeaderColour, setSetupHeaderColour, 347)
    QV_TEXT_FIELD(setupHeaderStyle, setSetupHeaderStyle, 351, 31)
    QV_TEXT_FIELD(setupTextFace, setSetupTextFace, 382, 100)
    QV_I32_FIELD(setupTextSize, setSetupTextSize, 482)
    QV_I32_FIELD(setupTextColour, setSetupTextColour, 486)
    QV_TEXT_FIELD(setupTextStyle, setSetupTextStyle, 490, 31)
    QV_TEXT_FIELD(setupFooterFace, setSetupFooterFace, 521, 100)
    QV_I32_FIELD(setupFooterSize, setSetupFooterSize, 621)
    QV_I32_FIELD(setupFooterColour, setSetupFooterColour, 625)
    QV_TEXT_FIELD(setupFooterStyle, setSetupFooterStyle, 629, 31)
    QV_I32_FIELD(showFixedFontsOnly, setShowFixedFontsOnly, 660)
    QV_I32_FIELD(dontPrintReverse, setDontPrintReverse, 664)
    QV_I32_FIELD(exportToPdf, setExportToPdf, 668)
    QV_TEXT_FIELD(pdfName, setPdfName, 697, 260)
    QV_I32_FIELD(pagesPerSide, setPagesPerSide, 957)  // 2, 4, 6, 8; 0 = take offset 106
    QV_I32_FIELD(withNotes, setWithNotes, 961)
    QV_I32_FIELD(landscape, setLandscape, 965)
    QV_I32_FIELD(digitallySign, setDigitallySign, 969)
    QV_CH_FIELD(pageOrder, setPageOrder, 973)  // 'L', 'T'
    QV_I32_FIELD(formatQuotes, setFormatQuotes, 974)
    QV_I32_FIELD(roughDraft, setRoughDraft, 978)
    QV_I32_FIELD(dontAskToViewPdf, setDontAskToViewPdf, 982)
    QV_I32_FIELD(defaultToPdf, setDefaultToPdf, 986)
    QV_I32_FIELD(askPrintAnother, setAskPrintAnother, 990)
    QV_I32_FIELD(fontAutoSize, setFontAutoSize, 1006)
    QV_I32_FIELD(fontQuestionAnswer, setFontQuestionAnswer, 1010)
    QV_I32_FIELD(addSuffix, setAddSuffix, 1014)
    QV_TEXT_FIELD(jobSuffix, setJobSuffix, 1018, 13)
    QV_I32_FIELD(askAppendPdf, setAskAppendPdf, 1031)
    QV_I32_FIELD(legalPaper, setLegalPaper, 1035)

    // Offset of the change-font answer field (handed to the font question).
    static constexpr size_t kFontQuestionAnswerOffset = 1010;

    // Pages per side the print options dialog preselects: offset 957 when set, else
    // the former value at 106 ('N' means 4 with notes), else the layout value at 339.
    // 0 when none says.
    int EffectivePagesPerSide() const;
    // True when the former value asks for notes ('N' at 106 while 957 is 0).
    [[nodiscard]] bool FormerLayoutHasNotes() const;

    // Reads the file as the program window does on creation: a missing file gives
    // offset 339 = 4 and no notes; 339 reading 0 becomes 4. True when the file was read.
    [[nodiscard]] bool Load(const std::string& name = kFileName);
    int Save(const std::string& name = kFileName) const { return Write(name); }
};

}  // namespace qv
