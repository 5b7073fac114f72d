// Settings files (.atf memory images), the current-job file QUORVANT.DAT and help.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/bytes.h"

namespace qv {

// Zero-fills `buffer`, reads up to `size` bytes of `name` (found case-insensitively).
// Returns the bytes read, 0 when the file cannot be opened.
int ReadSettingsFile(const std::string& name, void* buffer, size_t size);
// Replaces the file whole (read-only files too). Returns the bytes written, 0 on failure.
int WriteSettingsFile(const std::string& name, const void* buffer, size_t size, unsigned mode = 0644);

// Reads QUORVANT.DAT from `directory` (the current directory when empty). Both
// outputs are empty when the file is missing or empty.
void FindCurrentJob(const std::string& directory, std::string& job, std::string& reporterCode);
// Writes QUORVANT.DAT in the NUL form: 520 bytes, job NUL reporter code NUL. False
// when the file could not be replaced (the old one is then kept).
bool StoreCurrentJob(const std::string& directory, const std::string& job, const std::string& reporterCode);

// The name a job dialog ("Job to Print", "Open Note File") starts with, so that Enter
// alone opens the current job: the job's name (QUORVANT.DAT keeps it with or without
// its extension) with the first of `extensions` (the dialog's filters, in their order,
// ".wrk") whose file exists in `directory`, found without regard to case
// ("SMITH.WRK" for a job "smith" and a file "SMITH.WRK"). Without such a file, the
// job's name without its extension; empty when there is no current job.
std::string PreselectedJobFile(const std::string& directory, const std::string& job,
                               const std::vector<std::string>& extensions);

inline constexpr const char* kCurrentJobFile = "QUORVANT.DAT";
inline constexpr size_t kCurrentJobSize = 520;

// The help page for `context` of a help file ("velmar.chm"). The pages live under
// help/<file stem>/ in the installed files. The file "contexts" there maps context
// numbers to pages and anchors, one per line: "<number> <page>[#anchor]" (decimal or
// 0x hex; "#" starts a comment line). Without a line for the context:
// <context>.html, else index.html. Showing it (and telling the user when it cannot
// be shown) is the desktop layer's OpenHelp.
struct HelpPage {
    // The page's file; when no page is installed, the index page where the installed
    // help would be (for the message that says so).
    std::string path;
    std::string url;  // file:// URL with its anchor; empty when not found
    bool found = false;
};
HelpPage FindHelpPage(const std::string& helpFile, uint32_t context);
// The page's URL (FindHelpPage's url), or empty.
std::string HelpPageFor(const std::string& helpFile, uint32_t context);

// A fixed-size settings image.
template <size_t N>
struct SettingsImage {
    static constexpr size_t kSize = N;
    std::array<uint8_t, N> bytes{};

    int Read(const std::string& name) { return ReadSettingsFile(name, bytes.data(), N); }
    int Write(const std::string& name, unsigned mode = 0644) const {
        return WriteSettingsFile(name, bytes.data(), N, mode);
    }
    int16_t I16(size_t off) const { return GetI16(&bytes[off]); }
    int32_t I32(size_t off) const { return GetI32(&bytes[off]); }
    void SetI16(size_t off, int v) { PutI16(&bytes[off], v); }
    void SetI32(size_t off, int64_t v) { PutI32(&bytes[off], v); }
    std::string Text(size_t off, size_t width) const { return GetText(&bytes[off], width); }
    void SetText(size_t off, size_t width, const std::string& t) { PutText(&bytes[off], width, t); }
};

// edit.atf: the editing program's preferences. Only these fields are ours; every
// other byte is kept as read.
struct EditSettings : SettingsImage<5880> {
    static constexpr const char* kFileName = "edit.atf";
    static constexpr const char* kWriteName = "EDIT.ATF";
    int32_t timeStampAdjust() const { return I32(878); }
    int32_t setBreak() const { return I32(3146); }
    void setSetBreak(int32_t v) { SetI32(3146, v); }
    int32_t breakInterval() const { return I32(3150); }
    void setBreakInterval(int32_t v) { SetI32(3150, v); }
    // The web look-up templates (general, medical, drug), 260 bytes each, holding the
    // placeholder where the looked-up text goes.
    static constexpr size_t kLookupTemplateSize = 260;
    std::string generalLookup() const { return Text(1811, kLookupTemplateSize); }
    void setGeneralLookup(const std::string& t) { SetText(1811, kLookupTemplateSize, t); }
    std::string medicalLookup() const { return Text(2071, kLookupTemplateSize); }
    void setMedicalLookup(const std::string& t) { SetText(2071, kLookupTemplateSize, t); }
    std::string drugLookup() const { return Text(2331, kLookupTemplateSize); }
    void setDrugLookup(const std::string& t) { SetText(2331, kLookupTemplateSize, t); }
};

// esign.atf: signature and PDF security options. It holds the PDF open password, so
// it is written readable by its owner only.
struct EsignSettings : SettingsImage<423> {
    static constexpr const char* kFileName = "esign.atf";
    std::string signerName() const { return Text(0, 61); }
    void setSignerName(const std::string& t) { SetText(0, 61, t); }
    std::string signText2() const { return Text(61, 61); }
    void setSignText2(const std::string& t) { SetText(61, 61, t); }
    std::string signText3() const { return Text(122, 61); }
    void setSignText3(const std::string& t) { SetText(122, 61, t); }
    int32_t encryptOnlyWithPassword() const { return I32(183); }
    void setEncryptOnlyWithPassword(int32_t v) { SetI32(183, v); }
    int32_t allowPrinting() const { return I32(187); }
    void setAllowPrinting(int32_t v) { SetI32(187, v); }
    int32_t allowCopying() const { return I32(191); }
    void setAllowCopying(int32_t v) { SetI32(191, v); }
    std::string openPassword() const { return Text(211, 212); }
    void setOpenPassword(const std::string& p) { SetText(211, 212, p); }

    // Reads esign.atf; when it cannot be read the image is zero except offset 183 = 1.
    [[nodiscard]] bool Load(const std::string& name = kFileName);
    int Save(const std::string& name = kFileName) const { return Write(name, 0600); }
};


// STENO.ATF: the notes viewer's options, including the notes print options.
struct StenoSettings : SettingsImage<570> {
    static constexpr const char* kFileName = "STENO.ATF";
    int32_t showTranslation() const { return I32(0); }
    void setShowTranslation(int32_t v) { SetI32(0, v); }
    std::string displayFontFace() const { return Text(4, 32); }
    void setDisplayFontFace(const std::string& t) { SetText(4, 32, t); }
    int32_t addToPersonalByDefault() const { return I32(36); }
    void setAddToPersonalByDefault(int32_t v) { SetI32(36, v); }
    int32_t fastEdit() const { return I32(40); }
    void setFastEdit(int32_t v) { SetI32(40, v); }
    int32_t showTimeStampColumn() const { return I32(44); }
    void setShowTimeStampColumn(int32_t v) { SetI32(44, v); }
    int32_t showAvsyncColumn() const { return I32(48); }
    void setShowAvsyncColumn(int32_t v) { SetI32(48, v); }
    int32_t homeStopsAtFlags() const { return I32(52); }
    void setHomeStopsAtFlags(int32_t v) { SetI32(52, v); }
    int32_t homeStopsAtUntranslates() const { return I32(56); }
    void setHomeStopsAtUntranslates(int32_t v) { SetI32(56, v); }
    int32_t homeStopsAtJobBreaks() const { return I32(60); }
    void setHomeStopsAtJobBreaks(int32_t v) { SetI32(60, v); }
    int32_t toolBarHidden() const { return I32(64); }
    void setToolBarHidden(int32_t v) { SetI32(64, v); }
    int32_t functionKeysHidden() const { return I32(68); }
    void setFunctionKeysHidden(int32_t v) { SetI32(68, v); }
    int32_t exportToPdf() const { return I32(72); }
    void setExportToPdf(int32_t v) { SetI32(72, v); }
    std::string pdfFileName() const { return Text(76, 260); }
    void setPdfFileName(const std::string& t) { SetText(76, 260, t); }
    std::string headerText() const { return Text(336, 81); }
    void setHeaderText(const std::string& t) { SetText(336, 81, t); }
    std::string footerText() const { return Text(417, 81); }
    void setFooterText(const std::string& t) { SetText(417, 81, t); }
    int32_t headerPageColumn() const { return I32(498); }
    void setHeaderPageColumn(int32_t v) { SetI32(498, v); }
    int32_t footerPageColumn() const { return I32(502); }
    void setFooterPageColumn(int32_t v) { SetI32(502, v); }
    int32_t columns() const { return I32(506); }
    void setColumns(int32_t v) { SetI32(506, v); }
    int32_t headerJobName() const { return I32(510); }
    void setHeaderJobName(int32_t v) { SetI32(510, v); }
    int32_t footerJobName() const { return I32(514); }
    void setFooterJobName(int32_t v) { SetI32(514, v); }
    int32_t headerReporterCode() const { return I32(518); }
    void setHeaderReporterCode(int32_t v) { SetI32(518, v); }
    int32_t footerReporterCode() const { return I32(522); }
    void setFooterReporterCode(int32_t v) { SetI32(522, v); }
    std::string printFontFace() const { return Text(526, 32); }
    void setPrintFontFace(const std::string& t) { SetText(526, 32, t); }
    int32_t updatePersonalDictionary() const { return I32(558); }
    void setUpdatePersonalDictionary(int32_t v) { SetI32(558, v); }
    int32_t returnToPreviousFold() const { return I32(562); }
    void setReturnToPreviousFold(int32_t v) { SetI32(562, v); }
    int32_t showStrokeNumbers() const { return I32(566); }
    void setShowStrokeNumbers(int32_t v) { SetI32(566, v); }

    // Reads STENO.ATF with the start-up defaults: translation shown when the file is
    // missing; Home stops at flags and untranslates (not job breaks) when it is short;
    // "Courier New" for empty font names.
    int Load(const std::string& name = kFileName);
};

}  // namespace qv
