// print.atf: the full-page printer's settings image (736 bytes), read and written
// whole. Bytes without a name here are kept as read.
#pragma once

#include <string>

#include "common/settings.h"

namespace qv {

struct PrintSettings : SettingsImage<736> {
    static constexpr const char* kFileName = "print.atf";

#define QV_FLAG_FIELD(name, setter, off) \
    int32_t name() const { return I32(off); } \
    void setter(int32_t v) { SetI32(off, v); }
    QV_FLAG_FIELD(duplex, setDuplex, 4)
    QV_FLAG_FIELD(printToFile, setPrintToFile, 12)
    QV_FLAG_FIELD(legacyPrinter, setLegacyPrinter, 24)
    QV_FLAG_FIELD(dontPrintReverse, setDontPrintReverse, 128)
    QV_FLAG_FIELD(exportPdf, setExportPdf, 132)
    QV_FLAG_FIELD(reserved396, setReserved396, 396)
    QV_FLAG_FIELD(digitallySign, setDigitallySign, 664)
    QV_FLAG_FIELD(exportRtf, setExportRtf, 668)
    QV_FLAG_FIELD(quoteFormat, setQuoteFormat, 676)
    QV_FLAG_FIELD(copies, setCopies, 680)
    QV_FLAG_FIELD(dontAskViewPdf, setDontAskViewPdf, 684)
    QV_FLAG_FIELD(defaultExportPdf, setDefaultExportPdf, 688)
    QV_FLAG_FIELD(askPrintAnother, setAskPrintAnother, 692)
    QV_FLAG_FIELD(fontQuestionAnswered, setFontQuestionAnswered, 696)
    QV_FLAG_FIELD(addSuffix, setAddSuffix, 700)
    QV_FLAG_FIELD(fontAutoSize, setFontAutoSize, 720)
    QV_FLAG_FIELD(askAppendPdf, setAskAppendPdf, 724)
    QV_FLAG_FIELD(legalPaper, setLegalPaper, 728)
    QV_FLAG_FIELD(showAllFonts, setShowAllFonts, 732)
#undef QV_FLAG_FIELD

    static constexpr size_t kFontQuestionOffset = 696;

    // Text font face of the last job (informational only).
    std::string textFace() const { return Text(28, 100); }
    void setTextFace(const std::string& t) { SetText(28, 100, t); }
    // PDF and RTF file names, without extension.
    std::string pdfName() const { return Text(136, 260); }
    void setPdfName(const std::string& t) { SetText(136, 260, t); }
    std::string rtfName() const { return Text(400, 260); }
    void setRtfName(const std::string& t) { SetText(400, 260, t); }
    // Word index wanted in PDF output / in printed output: 'Y' or 'N'.
    char wordIndexPdf() const { return static_cast<char>(bytes[660]); }
    void setWordIndexPdf(char c) { bytes[660] = static_cast<uint8_t>(c); }
    char wordIndexPrint() const { return static_cast<char>(bytes[672]); }
    void setWordIndexPrint(char c) { bytes[672] = static_cast<uint8_t>(c); }
    // The suffix for "Add Suffix to Job Name:" (at most 12 characters are used).
    std::string suffix() const { return Text(704, 13); }
    void setSuffix(const std::string& t) { SetText(704, 16, t.substr(0, 12)); }

    int Read(const std::string& name = kFileName) { return SettingsImage::Read(name); }
    int Write(const std::string& name = kFileName) const { return SettingsImage::Write(name); }
};

}  // namespace qv
