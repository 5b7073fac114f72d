// print.atf: the full-page printer's settings image (736 bytes), read and written
// whole. Bytes without a name here are kept as read.
#pragma once

#include <string>

#include "common/recordfields.h"
#include "common/settings.h"

namespace qv {

struct PrintSettings : SettingsImage<736> {
    static constexpr const char* kFileName = "print.atf";

    QV_I32_FIELD(duplex, setDuplex, 4)
    QV_I32_FIELD(printToFile, setPrintToFile, 12)
    QV_I32_FIELD(legacyPrinter, setLegacyPrinter, 24)
    QV_I32_FIELD(dontPrintReverse, setDontPrintReverse, 128)
    QV_I32_FIELD(exportPdf, setExportPdf, 132)
    QV_I32_FIELD(reserved396, setReserved396, 396)
    QV_I32_FIELD(digitallySign, setDigitallySign, 664)
    QV_I32_FIELD(exportRtf, setExportRtf, 668)
    QV_I32_FIELD(quoteFormat, setQuoteFormat, 676)
    QV_I32_FIELD(copies, setCopies, 680)
    QV_I32_FIELD(dontAskViewPdf, setDontAskViewPdf, 684)
    QV_I32_FIELD(defaultExportPdf, setDefaultExportPdf, 688)
    QV_I32_FIELD(askPrintAnother, setAskPrintAnother, 692)
    QV_I32_FIELD(fontQuestionAnswered, setFontQuestionAnswered, 696)
    QV_I32_FIELD(addSuffix, setAddSuffix, 700)
    QV_I32_FIELD(fontAutoSize, setFontAutoSize, 720)
    QV_I32_FIELD(askAppendPdf, setAskAppendPdf, 724)
    QV_I32_FIELD(legalPaper, setLegalPaper, 728)
    QV_I32_FIELD(showAllFonts, setShowAllFonts, 732)

    static constexpr size_t kFontQuestionOffset = 696;

    // Text font face of the last job (informational only).
    QV_TEXT_FIELD(textFace, setTextFace, 28, 100)
    // PDF and RTF file names, without extension.
    QV_TEXT_FIELD(pdfName, setPdfName, 136, 260)
    QV_TEXT_FIELD(rtfName, setRtfName, 400, 260)
    // Word index wanted in PDF output / in printed output: 'Y' or 'N'.
    QV_CH_FIELD(wordIndexPdf, setWordIndexPdf, 660)
    QV_CH_FIELD(wordIndexPrint, setWordIndexPrint, 672)
    // The suffix for "Add Suffix to Job Name:" (at most 12 characters are used).
    std::string suffix() const { return Text(704, 13); }
    void setSuffix(const std::string& t) { SetText(704, 16, t.substr(0, 12)); }

    int Read(const std::string& name = kFileName) { return SettingsImage::Read(name); }
    int Write(const std::string& name = kFileName) const { return SettingsImage::Write(name); }
};

}  // namespace qv
