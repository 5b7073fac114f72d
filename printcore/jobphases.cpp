#include "printcore/jobphases.h"

#include <algorithm>
#include <optional>

#include "common/files.h"
#include "common/format.h"
#include "common/suitesettings.h"
#include "common/ui.h"
#include "render/finishing.h"
#include "render/pdfdevice.h"
#include "render/printdevice.h"
#include "wordindex/wordindex.h"

namespace qv {

std::unique_ptr<WordIndex> PrepareJobWordIndex(UserInterface& ui, bool& cancelled) {
    cancelled = false;
    auto index = std::make_unique<WordIndex>(ui);
    if (index->InitWordIndex(DataDirectory())) return index;
    Answer a = ui.Ask("Quorvanta - Error ", " No memory (RAM) available for word index ", Buttons::OkCancel,
                      Answer::Ok, Icon::Warning);
    cancelled = a == Answer::Cancel;
    return nullptr;
}

DocumentEnd EndJobDocument(PrintDevice& device, bool pdf, bool started, const std::string& settingsDirectory) {
    DocumentEnd end;
    auto* pdfDevice = pdf ? dynamic_cast<PdfDevice*>(&device) : nullptr;
    if (pdfDevice) {
        pdfDevice->SetSecurity(SecurityForJob(settingsDirectory));
        pdfDevice->SetSplitMegabytes(PdfSplitMegabytes());
    }
    end.writtenFinished = pdfDevice != nullptr;
    if (started) end.ended = device.EndDocument();
    return end;
}

int PdfSplitMegabytes() {
    SuiteSettings settings;
    if (!settings.Load(SuiteSettings::DefaultPath())) return 0;
    return static_cast<int>(settings.GetInt(kPdfSplitMegabytesKey, 0, 0, kMaxPdfSplitMegabytes));
}

bool StorePdfSplitMegabytes(int megabytes, UserInterface& ui) {
    const std::string path = SuiteSettings::DefaultPath();
    SuiteSettings settings;
    std::string error;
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

std::string ProgressPageText(int32_t page) { return StringPrintf("%5d", page); }

}  // namespace qv
