// Phases both print jobs (full page and condensed) run the same way: preparing the
// word index, ending the document, and closing the PDF converter connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class PrintDevice;
class UserInterface;
class WordIndex;
struct PdfConverter;
struct InfoRecord;

// The word index a job collects, prepared with the common word list of the data
// directory. When it cannot be prepared the user is asked " No memory (RAM)
// available for word index " (OK/Cancel): the result is then null, and `cancelled`
// tells whether the user chose Cancel (end the job) or OK (go on without it).
std::unique_ptr<WordIndex> PrepareJobWordIndex(UserInterface& ui, bool& cancelled);

// How a job's document ended.
struct DocumentEnd {
    bool ended = false;            // the device ended it (its file written, the job accepted)
    bool writtenFinished = false;  // a PDF device wrote the file finished and encrypted
    bool filingCopy = false;       // the file is a filing copy (PDF/A-2b, not encrypted)
    // A job written in parts ("Split at N MB"): their files, and each one's first page
    // of the job (0-based). Empty when the job is one file.
    std::vector<std::string> parts;
    std::vector<int> partFirstPages;
};

// Ends the device's document (when it was started). A PDF device writes its file
// finished: encrypted as esign.atf in `settingsDirectory` asks ("" = the current
// directory), so the finishing pass need not rewrite it; or, when the suite's settings
// choose a PDF for filing, as a filing copy, never encrypted, naming esign.atf's
// signature name as its author.
DocumentEnd EndJobDocument(PrintDevice& device, bool pdf, bool started, const std::string& settingsDirectory);

// "Split at N MB": a PDF job larger than this many megabytes (millions of bytes) is
// written as NAME-1.PDF, NAME-2.PDF, ... each at most that large. Kept in the suite's
// own settings file; 0 (or none) writes one file whatever its size.
inline constexpr const char* kPdfSplitMegabytesKey = "pdf.splitMegabytes";
inline constexpr int kMaxPdfSplitMegabytes = 100000;
int PdfSplitMegabytes();
// Stores the choice; false (the user told, with the settings file's name and the
// system's reason) when the settings file cannot be written.
[[nodiscard]] bool StorePdfSplitMegabytes(int megabytes, UserInterface& ui);

// Ends the PDF converter connection when one is open: with the job, finished or not.
void EndConverterConnection(PdfConverter& converter);

// The document title a PDF viewer shows: the case caption. That is the first of the
// header lines (as the transcript's .H1-.H3 or the reporter's record set them) that
// holds text once its alignment mark ("~", ">" or "<" before the text) and its page
// number mark ("#") are left out, without its blanks; the job name when none does (a
// first header line that holds only the page number is passed over).
std::string CaseCaption(const InfoRecord& info, const std::string& jobName);

// A page number as the progress dialog shows it ("%5d").
std::string ProgressPageText(int32_t page);

}  // namespace qv
