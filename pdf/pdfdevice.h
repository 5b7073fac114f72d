// The PDF device: the PDF converter printer of the print programs. Pages are drawn at
// 1200 device units per inch on letter or legal paper, portrait or landscape, with no
// unprintable margins; bookmarks become the document outline with a named
// destination each, and hyperlinks link text to them.
//
// cairo draws the pages only; bookmarks and links are kept as compact records and
// EndDocument writes the finished file in one pass (pdf/pdfnavigation.h): the
// pages compressed, the navigation in object streams, encrypted when the security
// set says so. A further finishing pass runs afterwards when one is set.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/outputfile.h"
#include "common/ui.h"
#include "pdf/cairodevice.h"
#include "pdf/finishing.h"

namespace qv {

constexpr int kPdfDeviceDpi = 1200;

// The PDF device's page: request bit 0x40 legal paper (else letter), 0x80 landscape.
PageMeasures PdfPageMeasures(unsigned requests);

class PdfDevice : public CairoDevice {
public:
    explicit PdfDevice(UserInterface& ui, unsigned requests = 0, std::shared_ptr<FontLibrary> fonts = nullptr);
    // Any page measures (a replayed recording keeps its own); the printable area is
    // placed on the sheet at the unprintable margins.
    PdfDevice(UserInterface& ui, const PageMeasures& measures, std::shared_ptr<FontLibrary> fonts = nullptr);

    // How the file is encrypted when it is written (by default it is not).
    void SetSecurity(const PdfSecurity& security) { security_ = security; }
    // A job whose file would be larger than `megabytes` (millions of bytes; 0: no
    // limit) is written as NAME-1.PDF, NAME-2.PDF, ... each at most that large
    // (pdf/pdfnavigation.h, WriteSplitPdf); the finishing pass runs on each part.
    void SetSplitMegabytes(int megabytes) { splitMegabytes_ = std::max(0, megabytes); }
    // The files the last document was written as (the one file, or its parts).
    const std::vector<std::string>& WrittenFiles() const { return writtenFiles_; }
    // Each written part's first page of the document (0-based).
    const std::vector<int>& PartFirstPages() const { return partFirstPages_; }
    // A filing copy (PDF/A-2b, never encrypted: the security set is not applied),
    // naming `author` (code page 1252) as the document's author.
    void SetFilingCopy(bool filingCopy, const std::string& author = {}) {
        filingCopy_ = filingCopy;
        author_ = author;
    }
    [[nodiscard]] bool FilingCopy() const { return filingCopy_; }
    // Run on the written file at EndDocument; its result becomes EndDocument's. The
    // pass works on a temporary file (`path`) and names the user's file (`shownName`)
    // in its messages.
    using FinishingPass = std::function<bool(const std::string& path, const std::string& shownName)>;
    void SetFinishingPass(FinishingPass pass) { finishing_ = std::move(pass); }
    void SetFinishingPass(std::function<bool(const std::string& path)> pass) {
        finishing_ = [pass = std::move(pass)](const std::string& path, const std::string&) { return pass(path); };
    }
    // What StartDocument does when the PDF file named is read-only (by default the
    // user is asked).
    void SetReadOnlyOutput(ReadOnlyOutput how) { readOnlyOutput_ = how; }

    // StartDocument's outputFile is the PDF file to write; it is required.
    [[nodiscard]] bool StartDocument(const std::string& name, const std::string& outputFile) override;

protected:
    [[nodiscard]] bool Deliver(std::string&& pdf) override;

private:
    [[nodiscard]] bool DeliverParts(std::string& pdf, int64_t wholeBytes);
    // Tells the user of files of an earlier print of this name that this job (written
    // whole when `parts` is 0, else in `parts` parts) left beside its own.
    void TellEarlierOutputs(int parts);

private:
    FinishingPass finishing_;
    PdfSecurity security_;
    int splitMegabytes_ = 0;
    std::vector<std::string> writtenFiles_;
    std::vector<int> partFirstPages_;
    bool filingCopy_ = false;
    std::string author_;
    ReadOnlyOutput readOnlyOutput_ = ReadOnlyOutput::Ask;
    ReadOnlyFile readOnly_ = ReadOnlyFile::Refuse;  // as decided at StartDocument
};

}  // namespace qv
