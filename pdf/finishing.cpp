/*
 * Turns a drawn PDF into its finished form and runs the steps that end a PDF job. The rewrite on
 * disk and the one in memory take the same path: parse from memory, refuse encrypted input,
 * correct the outline counts, copy encryption parameters from a tiny seed document, write. The
 * esign settings decide the security, and a random owner password is drawn for each encrypted
 * rewrite. The job end rewrites first and signs afterwards, because rewriting a signed file would
 * change the bytes its signature covers. It then ends the converter connection and may ask about
 * viewing.
 */
#include "pdf/finishing.h"

#include <openssl/rand.h>

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <set>
#include <vector>

#include "common/files.h"
#include "common/suitesettings.h"
#include "pdf/pdfcrypt.h"
#include "pdf/pdfsyntax.h"

namespace qv {

namespace {

constexpr const char* kPdfErrorCaption = "Quorvanta - PDF Error";

// The outline items of one level: `parent`'s /First, then /Next. Guards against
// loops a damaged file may hold.
std::vector<QPDFObjectHandle> Children(QPDFObjectHandle parent, std::set<QPDFObjGen>& seen) {
    std::vector<QPDFObjectHandle> out;
    QPDFObjectHandle item = parent.getKey("/First");
    while (item.isDictionary()) {
        // Direct objects have no object number, so they cannot be tracked. The set spans the whole
        // outline, not one level: an item reached a second time ends this /Next chain, and the
        // items gathered before it are kept.
        if (item.isIndirect() && !seen.insert(item.getObjGen()).second) break;
        out.push_back(item);
        item = item.getKey("/Next");
    }
    return out;
}

// Sets /Count of every item under `parent` and returns how many items under it
// are visible when `parent` is open. An item with children keeps the open or
// closed state it was written with (a positive count is open).
int FixOutlineLevel(const QPDFObjectHandle& parent, std::set<QPDFObjGen>& seen, int depth) {
    // Bounds the recursion on deeply nested outlines. The top items are read at depth 0; a level
    // beyond 64 reports nothing visible, so the item above it loses its /Count as if it had no
    // children.
    if (depth > 64) return 0;
    int visible = 0;
    for (auto& item : Children(parent, seen)) {
        // The item itself is visible in its parent whether it is open or closed. Example: A is
        // open with two leaves, B is closed with three. A gets /Count 2 and adds 1 + 2, B gets -3
        // and adds 1, so the level returns 4.
        ++visible;
        int below = FixOutlineLevel(item, seen, depth + 1);
        if (below == 0) {
            item.removeKey("/Count");
            continue;
        }
        QPDFObjectHandle count = item.getKey("/Count");
        // The old sign must be read before the value is replaced, as it is the sole record of the
        // open state. A missing or zero count is taken as closed.
        bool open = count.isInteger() && count.getIntValue() > 0;
        item.replaceKey("/Count", QPDFObjectHandle::newInteger(open ? below : -below));
        if (open) visible += below;
    }
    return visible;
}

// An empty encrypted document carrying exactly the security the finished file is
// to have (AES-128, the standard handler's revision 4, the permission value as
// given). The writer copies its encryption parameters, so the permission value is
// written as it stands instead of being rebuilt from separate flags.
bool MakeEncryptionSeed(QPDF& seed, std::string& buffer, const PdfSecurity& security, const std::string& owner) {
    // The file identifier enters into the key derivation, so the bytes hashed into O and U must be
    // the same ones written to the trailer's /ID below.
    unsigned char idBytes[16];
    if (RAND_bytes(idBytes, sizeof idBytes) != 1) return false;
    std::string id(reinterpret_cast<char*>(idBytes), sizeof idBytes);
    std::string o, u;
    // Version 4, revision 4 and a key of 16 bytes, with metadata encrypted too. The permission
    // value is hashed in as well, so the dictionary below has to carry the same one.
    QPDF::compute_encryption_O_U(security.openPassword.c_str(), owner.c_str(), 4, 4, 16, security.permissions(), true,
                                 id, o, u);
    // The order fixes the object numbers: entry i becomes object i + 1. The references 2 0 R here
    // and 1 0 R and 3 0 R in the trailer depend on it.
    std::vector<std::string> objects = {
        "<</Type/Catalog/Pages 2 0 R>>",
        "<</Type/Pages/Kids[]/Count 0>>",
        Aes128EncryptionDictionary(security.permissions(), o, u),
    };
    buffer = "%PDF-1.6\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so that it points at the object's first byte. The
        // first offset is 9, the length of the header line.
        offsets.push_back(buffer.size());
        buffer += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    size_t xref = buffer.size();
    buffer += "xref\n0 " + std::to_string(objects.size() + 1) + "\n";
    // Entry 0 is the head of the free list, which makes the table one longer than the object list:
    // three objects give "0 4" and /Size 4.
    AppendXrefRow(buffer, 0, 65535, false, XrefLineEnd::CrLf);
    for (size_t off : offsets) AppendXrefRow(buffer, static_cast<int64_t>(off), 0, true, XrefLineEnd::CrLf);
    buffer += "trailer\n<</Size " + std::to_string(objects.size() + 1) + "/Root 1 0 R/Encrypt 3 0 R/ID[" +
              PdfHexString(id) + PdfHexString(id) + "]>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    seed.setSuppressWarnings(true);
    // qpdf reads from the buffer without copying it, which is why the buffer belongs to the caller
    // and has to last as long as the seed is used. Opening with the password also tests the O and
    // U just computed; a mismatch throws, and both callers catch it.
    seed.processMemoryFile("encryption", buffer.data(), buffer.size(), security.openPassword.c_str());
    // Suppressed warnings are not printed but still recorded, so a seed that qpdf had to repair is
    // rejected here.
    return seed.isEncrypted() && !seed.anyWarnings();
}

void FixOutlineCounts(QPDF& pdf) {
    QPDFObjectHandle root = pdf.getRoot().getKey("/Outlines");
    if (!root.isDictionary()) return;
    std::set<QPDFObjGen> seen;
    // Marks the outline root as visited, so an item that links back to it ends the walk instead of
    // being counted.
    if (root.isIndirect()) seen.insert(root.getObjGen());
    int visible = FixOutlineLevel(root, seen, 0);
    if (visible > 0)
        root.replaceKey("/Count", QPDFObjectHandle::newInteger(visible));
    else
        root.removeKey("/Count");
}

}  // namespace

bool IsPdfPrinterName(const std::string& name) { return name == kPdfPrinterName || name == kPdfConverterName; }

int32_t PdfPermissionValue(bool allowPrinting, bool allowCopying) {
    // The low six bits of -64 are zero, so each addition sets one bit without a carry: -64 for
    // neither, -60 for printing, -48 for copying, -44 for both.
    int32_t p = -64;
    if (allowPrinting) p += 4;
    if (allowCopying) p += 16;
    return p;
}

PdfSecurity SecurityFromEsign(const EsignSettings& esign) {
    PdfSecurity s;
    s.openPassword = esign.openPassword();
    // Encryption is left out in one case: the setting is non-zero and the password is empty. With
    // the setting at zero, an empty password still gives an encrypted file that opens without
    // asking.
    s.encrypt = !(esign.encryptOnlyWithPassword() != 0 && s.openPassword.empty());
    // Exactly 1 grants the right; other values deny it.
    s.allowPrinting = esign.allowPrinting() == 1;
    s.allowCopying = esign.allowCopying() == 1;
    return s;
}

PdfSecurity SecurityForJob(const std::string& settingsDirectory) {
    EsignSettings esign;
    // An unreadable esign.atf gives its documented stand-in (no signer name, encrypted only with a password).
    (void)esign.Load(JoinPath(settingsDirectory, EsignSettings::kFileName));
    return SecurityFromEsign(esign);
}

bool FinishPdf(const std::string& path, const PdfSecurity& security, UserInterface& ui, const std::string& shownName) {
    const std::string& shown = shownName.empty() ? path : shownName;
    std::string owner;
    if (security.encrypt) {
        // Drawn before the file is touched, so a lack of random numbers ends the call with the
        // file as it was.
        owner = RandomOwnerPassword();
        if (owner.empty()) {
            ui.Tell(kPdfErrorCaption, "The PDF file could not be encrypted:\nno random numbers are available.",
                    Icon::Error);
            return false;
        }
    }
    try {
        // Read from memory: parsing a file through stdio seeks for every object.
        std::string original;
        if (ReadWholeFileOutcome(path, original) != ReadOutcome::Read) {
            // Saved at once, since building the message may change errno. Zero means no system
            // reason is known, and the message then ends without one.
            const int error = errno;
            ui.Tell(kPdfErrorCaption,
                    "The PDF file " + shown + " could not be read" + (error ? ":\n" + SystemReason(error) + "." : "."),
                    Icon::Error);
            return false;
        }
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(shown.c_str(), original.data(), original.size());
        // Reached for a file that opens with an empty password. One that needs a password makes
        // the parse above throw and is reported by the catch block.
        if (pdf.isEncrypted()) {
            ui.Tell(kPdfErrorCaption, "The PDF file " + shown + " is already encrypted.", Icon::Error);
            return false;
        }
        FixOutlineCounts(pdf);
        QPDF seed;
        std::string seedBuffer;
        if (security.encrypt && !MakeEncryptionSeed(seed, seedBuffer, security, owner)) {
            ui.Tell(kPdfErrorCaption, "The PDF file " + shown + " could not be encrypted.", Icon::Error);
            return false;
        }
        std::string reason;
        // The writer throws on a failed write; the replacement then fails as it does on
        // a write error it sees itself.
        bool written = ReplaceFileWith(
            path,
            [&](std::FILE* f) {
                // The last argument leaves the stream open: it belongs to ReplaceFileWith, and the
                // ferror check below still needs it.
                QPDFWriter w(pdf, shown.c_str(), f, false);
                w.setObjectStreamMode(qpdf_o_disable);
                if (security.encrypt) w.copyEncryptionParameters(seed);
                w.write();
                return std::ferror(f) == 0;
            },
            0644, ReadOnlyFile::Replace, &reason);
        if (!written) {
            ui.Tell(kPdfErrorCaption, "The PDF file " + shown + " could not be written:\n" + reason + ".", Icon::Error);
            return false;
        }
    } catch (const std::exception& e) {
        ui.Tell(kPdfErrorCaption, "The PDF file " + shown + " could not be finished:\n" + e.what(), Icon::Error);
        return false;
    }
    return true;
}

std::string RewritePdfInMemory(const std::string& original, const PdfSecurity& security, std::string& out,
                               bool withoutSmoothing) {
    std::string owner;
    if (security.encrypt) {
        owner = RandomOwnerPassword();
        if (owner.empty()) return "no random numbers are available";
    }
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("drawn document", original.data(), original.size());
        if (pdf.isEncrypted()) return "it is already encrypted";
        FixOutlineCounts(pdf);
        if (withoutSmoothing)
            for (QPDFObjectHandle object : pdf.getAllObjects())
                if (object.isStream() && object.getDict().getKey("/Subtype").isName() &&
                    object.getDict().getKey("/Subtype").getName() == "/Image")
                    object.getDict().removeKey("/Interpolate");
        QPDF seed;
        std::string seedBuffer;
        if (security.encrypt && !MakeEncryptionSeed(seed, seedBuffer, security, owner))
            return "it could not be encrypted";
        // The sink appends, so old content has to go first. From here on a failure can leave a
        // partial document in `out`; the returned text decides whether it may be used. `original`
        // must be a different string, because the parsed document still reads from it during the
        // write.
        out.clear();
        Pl_String sink("finished document", nullptr, out);
        QPDFWriter w(pdf);
        w.setOutputPipeline(&sink);
        w.setObjectStreamMode(qpdf_o_generate);
        // The drawn streams are compressed already: copied as they are, not inflated
        // and compressed again.
        w.setDecodeLevel(qpdf_dl_none);
        if (security.encrypt) w.copyEncryptionParameters(seed);
        w.write();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

bool EncryptPdfByEsign(const std::string& path, const std::string& esignFile, UserInterface& ui,
                       const std::string& shownName) {
    EsignSettings esign;
    // An unreadable esign.atf gives its documented stand-in (no signer name, encrypted only with a password).
    (void)esign.Load(esignFile.empty() ? std::string(EsignSettings::kFileName) : esignFile);
    return FinishPdf(path, SecurityFromEsign(esign), ui, shownName);
}

// ---------------------------------------------------------------------------------

std::string ReadCertificateSetting(const std::string& directory) {
    std::string text;
    if (!ReadWholeFile(ResolveFileName(JoinPath(directory, kCertificateSettingFile)), text, 1 << 16)) return {};
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // Steps past the newline. For a last line without one this gives size + 1, which ends the
        // loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string key = "certificate=";
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // The first matching line decides, even when it is empty; later ones are not looked at.
        if (value.empty()) return {};
        if (value[0] != '/' && !directory.empty()) value = JoinPath(directory, value);
        return value;
    }
    return {};
}

bool WriteCertificateSetting(const std::string& directory, const std::string& certificatePath) {
    // The reader takes one line, so a path with a line break would come back cut short. errno is
    // set for callers that report the system's reason.
    if (certificatePath.find('\n') != std::string::npos || certificatePath.find('\r') != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    return ReplaceFile(ResolveFileName(JoinPath(directory, kCertificateSettingFile)),
                       "certificate=" + certificatePath + "\n", 0600, ReadOnlyFile::MakeWritable);
}

// ---------------------------------------------------------------------------------

bool ConfigurePdfConverter(PdfConverter& converter, const std::optional<std::string>& pdfName, uint32_t extraOptions,
                           bool append, unsigned requests, const std::string& printerName) {
    // An inactive connection is started even when `pdfName` is absent. On an active one `requests`
    // and `printerName` have no effect: paper, orientation and name stay as they were at the
    // start.
    if (!converter.active) {
        converter = PdfConverter{};
        converter.printerName = printerName;
        converter.resolution = 1200;
        converter.paperSize = (requests & kRequestLegal) ? 5 : 1;
        converter.orientation = (requests & kRequestLandscape) ? 2 : 1;
        converter.horizontalMargin = 0;
        converter.active = true;
    } else if (!pdfName) {
        converter.active = false;
        return false;
    }
    // Built anew on each call, so an append flag from an earlier call does not linger. With
    // `append` and no extra options the result is 0x08200013.
    uint32_t options = kPdfFileNameOptions;
    if (append) options |= kPdfAppendOption;
    std::string name = pdfName.value_or("");
    if (!name.empty()) options |= extraOptions;
    converter.fileNameOptions = options;
    converter.defaultFileName = name;
    return true;
}

// ---------------------------------------------------------------------------------

void OfferToViewPdf(const std::string& pdfPath, UserInterface& ui) {
    Answer a = ui.Ask("Quorvanta - View PDF?", "Do you wish to view the PDF file? ", Buttons::YesNo, Answer::No,
                      Icon::Question);
    if (a != Answer::Yes) return;
    if (!OpenWithDesktop(pdfPath))
        ui.Tell("Quorvanta - View PDF?", "No program to view PDF files could be started.", Icon::Information);
}

bool FilingCopyChosen(const std::string& path) {
    SuiteSettings settings;
    if (!settings.Load(path.empty() ? SuiteSettings::DefaultPath() : path)) return false;
    return settings.GetBool(kFilingCopyKey, false);
}

bool SaveFilingCopyChoice(bool filingCopy, std::string* error, const std::string& path) {
    const std::string file = path.empty() ? SuiteSettings::DefaultPath() : path;
    SuiteSettings settings;
    // Ends before any save, so settings that could not be loaded are not overwritten.
    if (!settings.Load(file, error)) return false;
    // A file that says nothing means no filing copy: it is written only for a change.
    if (settings.GetBool(kFilingCopyKey, false) == filingCopy) return true;
    settings.SetBool(kFilingCopyKey, filingCopy);
    return settings.Save(file, error);
}

bool FinishPdfJob(const PdfJobEnd& job, PdfConverter& converter, UserInterface& ui) {
    const std::string& dir = job.settingsDirectory;
    EsignSettings esign;
    // An unreadable esign.atf gives its documented stand-in (no signer name, encrypted only with a password).
    (void)esign.Load(JoinPath(dir, EsignSettings::kFileName));
    // A filing copy is never encrypted; esign.atf keeps its settings.
    PdfSecurity security = job.filingCopy ? PdfSecurity{} : SecurityFromEsign(esign);
    // A file the device already finished must skip the rewrite: FinishPdf refuses encrypted input,
    // so it would fail on one that is encrypted.
    bool ok = job.writtenFinished || FinishPdf(job.pdfPath, security, ui);
    if (ok && job.sign) {
        // This leaves `ok` true: the unsigned file is still a finished document and may be offered
        // for viewing.
        if (!job.signatureLineSeen) {
            ui.Tell("Quorvanta - No .ES", "Digital Signature box was checked,\nbut no .es dot command was found.",
                    Icon::Information);
        } else {
            SignatureRequest r;
            r.pdfPath = job.pdfPath;
            r.placement = job.placement;
            // In a job written in parts, the part that holds the signature's page.
            for (size_t k = 0; k < job.parts.size() && k < job.partFirstPages.size(); ++k)
                if (job.partFirstPages[k] < job.placement.page) {
                    r.pdfPath = job.parts[k];
                    r.placement.page = job.placement.page - job.partFirstPages[k];
                }
            r.signerName = esign.signerName();
            r.text2 = esign.signText2();
            r.text3 = esign.signText3();
            std::string bmp = ResolveFileName(JoinPath(dir, "esign.bmp"));
            if (FileExists(bmp)) r.picture = bmp;
            r.certificatePath = ReadCertificateSetting(dir);
            // `security` is worked out even when the rewrite was skipped, because the password of
            // the encrypted file is needed here.
            r.openPassword = security.encrypt ? security.openPassword : std::string();
            r.askCertificatePassword = job.askCertificatePassword;
            r.filingCopy = job.filingCopy;
            ok = SignPdf(r, ui);
        }
    }
    // The check matters: on an inactive converter the same call would start a connection. This
    // also runs after a failure, so the connection does not outlast the job.
    if (converter.active) ConfigurePdfConverter(converter, std::nullopt, 0, false, 0);
    // After a failure (told already) the file is not offered as a finished document.
    if (ok && job.askToView) OfferToViewPdf(job.parts.empty() ? job.pdfPath : job.parts.front(), ui);
    return ok;
}

}  // namespace qv
