#include "pdf/pdfdevice.h"

#include "common/files.h"
#include "pdf/pdfnavigation.h"

#include <unistd.h>

namespace qv {

PageMeasures PdfPageMeasures(unsigned requests) {
    PageMeasures m;
    m.dpiX = kPdfDeviceDpi;
    m.dpiY = kPdfDeviceDpi;
    int shortSide = kPdfDeviceDpi * 17 / 2;  // 8.5 in
    int longSide = (requests & 0x40) ? kPdfDeviceDpi * 14 : kPdfDeviceDpi * 11;
    bool landscape = (requests & 0x80) != 0;
    m.physicalWidth = landscape ? longSide : shortSide;
    m.physicalHeight = landscape ? shortSide : longSide;
    m.printableWidth = m.physicalWidth;
    m.printableHeight = m.physicalHeight;
    m.marginLeft = 0;
    m.marginTop = 0;
    return m;
}

PdfDevice::PdfDevice(UserInterface& ui, unsigned requests, std::shared_ptr<FontLibrary> fonts)
    : CairoDevice(PdfPageMeasures(requests), ui, std::move(fonts)) {
    EnableNavigation();
}

PdfDevice::PdfDevice(UserInterface& ui, const PageMeasures& measures, std::shared_ptr<FontLibrary> fonts)
    : CairoDevice(measures, ui, std::move(fonts)) {
    EnableNavigation();
}

bool PdfDevice::StartDocument(const std::string& name, const std::string& outputFile) {
    if (outputFile.empty()) {
        ui().Tell("Quorvanta - PDF Error", "No PDF file name was given.", Icon::Error);
        return false;
    }
    // A read-only PDF is not replaced unasked; asked before anything is drawn.
    if (!MayReplaceOutput(outputFile, readOnlyOutput_, ui(), readOnly_)) return false;
    return CairoDevice::StartDocument(name, outputFile);
}

bool PdfDevice::Deliver(std::string&& pdf) {
    const std::string& path = OutputFile();
    // The document is finished (navigation, encryption, then any further pass) under a
    // temporary name and only then takes the place of the older file: a crash never
    // leaves a PDF that is half finished, or not yet encrypted, under the name the user
    // chose. The messages name the user's file, never the temporary one.
    writtenFiles_.clear();
    partFirstPages_.clear();
    RemoveStaleTemporaries(path);
    const std::string work = TemporaryPathBeside(path);
    SetDocumentAuthor(author_);
    bool written = WriteFinishedPdf(pdf, Navigation(), security_, work, ui(), path, filingCopy_);
    if (written && splitMegabytes_ > 0 && FileSize(work) > static_cast<int64_t>(splitMegabytes_) * 1000000) {
        const int64_t whole = FileSize(work);
        ::unlink(work.c_str());
        return DeliverParts(pdf, whole);
    }
    pdf.clear();
    pdf.shrink_to_fit();
    if (!written) {
        ::unlink(work.c_str());
        return false;  // told
    }
    if (finishing_ && !finishing_(work, path)) {
        ::unlink(work.c_str());
        return false;  // the finishing pass has told the user
    }
    std::string reason;
    if (!ReplaceFileFrom(path, work, 0644, readOnly_, &reason)) {
        ui().Tell("Quorvanta - PDF Error", "The PDF file " + path + " could not be written:\n" + reason + ".",
                  Icon::Error);
        return false;
    }
    writtenFiles_ = {path};
    TellEarlierOutputs(0);
    return true;
}

void PdfDevice::TellEarlierOutputs(int parts) {
    // Files of an earlier print of this PDF name that this one did not replace: the
    // whole file when this job came out in parts, parts beyond this job's (or any, when
    // it came out whole). They are left alone, but a reporter must not take them for
    // this job's.
    const std::string& path = OutputFile();
    std::vector<std::string> earlier;
    if (parts > 0 && FileExists(path)) earlier.push_back(path);
    for (int k = parts + 1; FileExists(SplitPartPath(path, k)); ++k) earlier.push_back(SplitPartPath(path, k));
    if (earlier.empty()) return;
    std::string text = parts > 0 ? "This job was written in " + std::to_string(parts) + " parts."
                                 : "This job was written whole.";
    text += " These files beside it are from an earlier print and are not this job's:";
    for (const std::string& f : earlier) text += "\n" + f;
    ui().Tell("Quorvanta - PDF", text, Icon::Information);
}

bool PdfDevice::DeliverParts(std::string& pdf, int64_t wholeBytes) {
    const std::string& path = OutputFile();
    std::vector<std::string> works;
    auto workPath = [&](int part) {
        const std::string final = SplitPartPath(path, part);
        RemoveStaleTemporaries(final);
        return TemporaryPathBeside(final);
    };
    // Each part's temporary name is made once (it is unique to this run).
    auto work = [&](int part) {
        while (static_cast<int>(works.size()) < part) works.push_back(workPath(static_cast<int>(works.size()) + 1));
        return works[static_cast<size_t>(part - 1)];
    };
    auto fileName = [&](int part) { return FileNameOf(SplitPartPath(path, part)); };
    const int parts = WriteSplitPdf(pdf, Navigation(), security_, static_cast<int64_t>(splitMegabytes_) * 1000000,
                                    wholeBytes, work, fileName, ui(), path, filingCopy_, &partFirstPages_);
    pdf.clear();
    pdf.shrink_to_fit();
    auto removeAll = [&] {
        for (const std::string& w : works) ::unlink(w.c_str());
    };
    if (parts == 0) {
        removeAll();
        return false;  // told
    }
    for (int k = 1; k <= parts; ++k)
        if (finishing_ && !finishing_(work(k), SplitPartPath(path, k))) {
            removeAll();
            return false;  // the finishing pass has told the user
        }
    for (int k = 1; k <= parts; ++k) {
        std::string reason;
        const std::string final = SplitPartPath(path, k);
        if (!ReplaceFileFrom(final, work(k), 0644, readOnly_, &reason)) {
            ui().Tell("Quorvanta - PDF Error", "The PDF file " + final + " could not be written:\n" + reason + ".",
                      Icon::Error);
            removeAll();
            return false;
        }
        writtenFiles_.push_back(final);
    }
    removeAll();
    TellEarlierOutputs(parts);
    return true;
}

}  // namespace qv
