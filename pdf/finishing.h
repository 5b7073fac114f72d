// Finishing a PDF file after the drawing device has written it: one rewrite pass
// that repairs the file (cross-reference table, outline counts) and encrypts it by
// the esign.atf rules, the digital signature on top of that, the view question, and
// the PDF converter connection the print programs configure before a PDF job.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "pdf/pdfsign.h"

namespace qv {

// The name under which the PDF device is offered among the printers, and the name
// the notes viewer uses for it.
inline constexpr const char* kPdfPrinterName = "Quorvanta PDF Printer";
inline constexpr const char* kPdfConverterName = "Quorvanta PDF Converter";
[[nodiscard]] bool IsPdfPrinterName(const std::string& name);

// ---------------------------------------------------------------------------------
// Security of a finished file.

// Permission value of the standard security scheme: -64, plus 4 when printing is
// allowed, plus 16 when copying is allowed.
int32_t PdfPermissionValue(bool allowPrinting, bool allowCopying);

struct PdfSecurity {
    bool encrypt = false;
    std::string openPassword;  // the password that opens the file (may be empty)
    bool allowPrinting = false;
    bool allowCopying = false;
    int32_t permissions() const { return PdfPermissionValue(allowPrinting, allowCopying); }
};

// The esign.atf rules: encrypt unless offset 183 is non-zero and the password is
// empty; printing and copying allowed when offsets 187 and 191 are 1.
PdfSecurity SecurityFromEsign(const EsignSettings& esign);
// The same for esign.atf in `settingsDirectory` ("" = the current directory).
PdfSecurity SecurityForJob(const std::string& settingsDirectory);

// ---------------------------------------------------------------------------------
// The filing copy: a PDF/A-2b file for courts' electronic filing, chosen in the PDF
// Options (both print programs) and kept in the suite's own settings file, never in
// esign.atf or a program's settings image. A filing copy is never encrypted: with it
// chosen, esign.atf's security settings are kept as they are but not applied.

inline constexpr const char* kFilingCopyKey = "pdf.filing";
inline constexpr const char* kFilingCopyLabel = "PDF for &filing (PDF/A)";
// Why the security settings are not applied while a filing copy is chosen.
inline constexpr const char* kFilingCopyNotEncrypted =
    "A PDF for filing is never encrypted: courts refuse files with passwords or security. "
    "These settings are kept and apply again when PDF for filing is off.";

// Whether the suite's settings file `path` ("" = SuiteSettings::DefaultPath()) chooses
// a filing copy; false when the file is missing or unreadable.
[[nodiscard]] bool FilingCopyChosen(const std::string& path = "");
// Records the choice in that file (its other lines kept; nothing is written when the
// file already says so). False, with the system's reason in `error`, when it cannot be
// written.
[[nodiscard]] bool SaveFilingCopyChoice(bool filingCopy, std::string* error = nullptr, const std::string& path = "");

// ---------------------------------------------------------------------------------
// The rewrite pass.

// Rewrites `path` in place: repairs what the drawing library left damaged, sets
// the outline counts right, and encrypts with AES-128 when `options.security` says
// so. Each encrypted file gets its own random owner password, so the permissions
// cannot be lifted by a reader. False when the file cannot be read or written (the
// user was told, caption "Quorvanta - PDF Error", with the system's reason); the file
// is then left as it was. The rewrite works in place on the file named, so a read-only
// file is rewritten (keeping its mode). `shownName` is the name the messages give the
// file (the user's PDF while a temporary file is finished); empty: `path`.
[[nodiscard]] bool FinishPdf(const std::string& path, const PdfSecurity& security, UserInterface& ui,
                             const std::string& shownName = {});

// The same rewrite on a document in memory, writing `out` with object streams and a
// cross-reference stream; `withoutSmoothing` drops every image's /Interpolate (a
// filing copy's pictures). Returns an empty text, or why it failed.
std::string RewritePdfInMemory(const std::string& original, const PdfSecurity& security, std::string& out,
                               bool withoutSmoothing = false);

// `qvtool encrypt`: reads `esignFile` (esign.atf of the current directory when
// empty) and finishes `path` by its rules.
[[nodiscard]] bool EncryptPdfByEsign(const std::string& path, const std::string& esignFile, UserInterface& ui,
                                     const std::string& shownName = {});

// ---------------------------------------------------------------------------------
// The digital signature.

// The request and the operation, SignPdf, are declared in pdf/pdfsign.h.

// The certificate setting kept beside esign.atf: a small text file "esign.cfg" in
// the same directory, line "certificate=PATH". A relative PATH is taken from that
// directory. Empty when none is set.
inline constexpr const char* kCertificateSettingFile = "esign.cfg";
std::string ReadCertificateSetting(const std::string& directory);
[[nodiscard]] bool WriteCertificateSetting(const std::string& directory, const std::string& certificatePath);

// ---------------------------------------------------------------------------------
// The PDF converter connection. The PDF device is the converter; what the print
// programs configured becomes the settings of that device.

// File-name option values.
inline constexpr uint32_t kPdfFileNameOptions = 0x00200013;
inline constexpr uint32_t kPdfAppendOption = 0x08000000;
// Page-setting request bits.
inline constexpr unsigned kRequestDuplex = 0x20;
inline constexpr unsigned kRequestLegal = 0x40;
inline constexpr unsigned kRequestLandscape = 0x80;

struct PdfConverter {
    bool active = false;
    std::string printerName;       // the name the connection was made for
    int resolution = 0;            // dots per inch of the device
    int paperSize = 0;             // 1 letter, 5 legal
    int orientation = 0;           // 1 portrait, 2 landscape
    int horizontalMargin = -1;     // 0 = no added margin
    uint32_t fileNameOptions = 0;  // kPdfFileNameOptions, | kPdfAppendOption, | extra
    std::string defaultFileName;   // PDF name without extension (may be empty)

    [[nodiscard]] bool legal() const { return paperSize == 5; }
    [[nodiscard]] bool landscape() const { return orientation == 2; }
    [[nodiscard]] bool append() const { return (fileNameOptions & kPdfAppendOption) != 0; }
};

// Starts the connection (first call; paper and orientation from `requests`) or
// reconfigures it; with `pdfName` absent it ends the connection. Returns whether the
// connection is active afterwards.
bool ConfigurePdfConverter(PdfConverter& converter, const std::optional<std::string>& pdfName, uint32_t extraOptions,
                           bool append, unsigned requests, const std::string& printerName = kPdfPrinterName);

// ---------------------------------------------------------------------------------
// The end of a PDF job, after the document has ended.

struct PdfJobEnd {
    std::string pdfPath;
    std::string settingsDirectory;   // where esign.atf, esign.cfg and esign.bmp are ("" = current)
    bool sign = false;               // "Digitally Sign" chosen (and not an index-only run)
    bool signatureLineSeen = false;  // a .es line was met
    SignaturePlacement placement;    // recorded at the .es line
    bool askToView = true;           // unless "Don't Ask to View PDF"
    bool writtenFinished = false;    // the PDF device already wrote it finished and
                                     // encrypted by SecurityForJob: no rewrite
    bool filingCopy = false;         // a filing copy: never encrypted
    PasswordPrompt askCertificatePassword;
    // A job written in parts ("Split at N MB"): the part holding the signature's page
    // is signed, the first part offered for viewing. Empty: the one file `pdfPath`.
    std::vector<std::string> parts;
    std::vector<int> partFirstPages;  // each part's first page of the job (0-based)
};

// Finishes the file (repair + encryption by esign.atf) unless the device already
// did, signs it when asked,
// ends the converter connection, and asks "Do you wish to view the PDF file? ",
// opening the file in the desktop's viewer on Yes. False when the file could not be
// finished or signed (the user was told, and the view question is not asked).
[[nodiscard]] bool FinishPdfJob(const PdfJobEnd& job, PdfConverter& converter, UserInterface& ui);

// The view question on its own (Yes opens the file through the desktop).
void OfferToViewPdf(const std::string& pdfPath, UserInterface& ui);

}  // namespace qv
