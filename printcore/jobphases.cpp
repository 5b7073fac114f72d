/*
 * Holds the steps around a print job's drawing: the word index before it, the document's end and
 * the converter's closing after it, and the texts shown for the job. The choices that shape a PDF
 * are read from the settings files when the document ends, not when it starts. The split size is
 * written and read back through the same key in the suite's settings.
 */
#include "printcore/jobphases.h"

#include <algorithm>
#include <optional>

#include "common/files.h"
#include "common/format.h"
#include "common/infofile.h"
#include "common/suitesettings.h"
#include "common/ui.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "render/printdevice.h"
#include "wordindex/wordindex.h"

namespace qv {

std::unique_ptr<WordIndex> PrepareJobWordIndex(UserInterface& ui, bool& cancelled) {
    cancelled = false;
    auto index = std::make_unique<WordIndex>(ui);
    if (index->InitWordIndex(DataDirectory())) return index;
    Answer a = ui.Ask("Quorvanta - Error ", " No memory (RAM) available for word index ", Buttons::OkCancel, Answer::Ok,
                      Icon::Warning);
    cancelled = a == Answer::Cancel;
    return nullptr;
}

DocumentEnd EndJobDocument(PrintDevice& device, bool pdf, bool started, const std::string& settingsDirectory) {
    DocumentEnd end;
    // Null when the job is not a PDF or the device is of another type; the PDF settings are then
    // skipped and writtenFinished stays false.
    auto* pdfDevice = pdf ? dynamic_cast<PdfDevice*>(&device) : nullptr;
    end.filingCopy = pdf && FilingCopyChosen();
    if (pdfDevice) {
        if (end.filingCopy) {
            EsignSettings esign;
            // An unreadable esign.atf gives its documented stand-in (no signer name, encrypted only with a password).
            (void)esign.Load(JoinPath(settingsDirectory, EsignSettings::kFileName));
            // Empty security replaces whatever was set on the device before, since a filing copy
            // is not encrypted.
            pdfDevice->SetSecurity(PdfSecurity{});
            pdfDevice->SetFilingCopy(true, esign.signerName());
        } else {
            pdfDevice->SetSecurity(SecurityForJob(settingsDirectory));
        }
        pdfDevice->SetSplitMegabytes(PdfSplitMegabytes());
    }
    end.writtenFinished = pdfDevice != nullptr;
    // Security, filing copy and split size must be set by now, because ending the document writes
    // the file.
    if (started) end.ended = device.EndDocument();
    if (pdfDevice && pdfDevice->WrittenFiles().size() > 1) {
        end.parts = pdfDevice->WrittenFiles();
        end.partFirstPages = pdfDevice->PartFirstPages();
    }
    return end;
}

// Settings that cannot be loaded count as 0, one unsplit file.
int PdfSplitMegabytes() {
    SuiteSettings settings;
    if (!settings.Load(SuiteSettings::DefaultPath())) return 0;
    return static_cast<int>(settings.GetInt(kPdfSplitMegabytesKey, 0, 0, kMaxPdfSplitMegabytes));
}

bool StorePdfSplitMegabytes(int megabytes, UserInterface& ui) {
    const std::string path = SuiteSettings::DefaultPath();
    SuiteSettings settings;
    std::string error;
    // Loading first keeps the file's other settings, and a failed load stops before anything is
    // saved. The comma expression yields false, so the chain runs on from SetInt to Save; a
    // negative size is stored as 0.
    if (!settings.Load(path, &error) || (settings.SetInt(kPdfSplitMegabytesKey, std::max(0, megabytes)), false) ||
        !settings.Save(path, &error)) {
        ui.Tell("Quorvanta - Error", "The settings file " + path + " could not be written:\n" + error + ".",
                Icon::Error);
        return false;
    }
    return true;
}

void EndConverterConnection(PdfConverter& converter) {
    if (converter.active) ConfigurePdfConverter(converter, std::nullopt, 0, false, 0);
}

// With "~ In re Estate #" the "#" turns into a blank, the search steps past "~" to the "I", and
// the last non-blank ends the text: "In re Estate". A line of "~#" has nothing after its mark, so
// the next line is tried. Only one alignment mark is skipped, and text after a NUL is dropped.
std::string CaseCaption(const InfoRecord& info, const std::string& jobName) {
    for (int line = 1; line <= 3; ++line) {
        std::string text = info.headerText(line);
        const size_t end = text.find('\0');
        if (end != std::string::npos) text.resize(end);
        for (char& c : text)
            if (c == '#' || c == '\t') c = ' ';
        size_t from = text.find_first_not_of(' ');
        if (from == std::string::npos) continue;
        if (text[from] == '~' || text[from] == '>' || text[from] == '<') from = text.find_first_not_of(' ', from + 1);
        if (from == std::string::npos) continue;
        const size_t last = text.find_last_not_of(' ');
        return text.substr(from, last + 1 - from);
    }
    return jobName;
}

// Page 7 is padded to four blanks and the digit, so the width stays the same up to page 99999.
std::string ProgressPageText(int32_t page) { return StringPrintf("%5d", page); }

}  // namespace qv
