// The digital signature's writer: the signer's credentials loaded, the file read and
// the update built (signupdate.h), then the detached CMS signature made over the file
// and the update but the room left for it, its bytes placed in that room as
// hexadecimal digits, and the file replaced by the file as read followed by the
// update.
#include "pdf/pdfsign.h"

#include <cstdio>
#include <ctime>
#include <string_view>

#include "common/files.h"
#include "pdf/pdfsyntax.h"
#include "pdf/signcredentials.h"
#include "pdf/signupdate.h"

namespace qv {

void TellUnexpectedSigningFailure(UserInterface& ui, int where) {
    char text[128];
    std::snprintf(text, sizeof text, "An unexpected error (%d) occurred when applying the digital signature.", where);
    ui.Tell(kSignatureErrorCaption, text, Icon::Information);
}

namespace {

// The signature over the file and the update but the gap, digested in place and
// written into the gap. False (the user told) when it cannot be made or does not fit.
bool SignUpdate(Signing& s, const SigningCredentials& credentials) {
    const std::string_view updateBytes(s.update.bytes);
    std::string der = CmsSign(credentials, {s.file, updateBytes.substr(0, s.contentsAt),
                                            updateBytes.substr(s.contentsAt + s.contentsHexLength + 2)});
    if (der.empty() || der.size() * 2 > s.contentsHexLength) {
        TellUnexpectedSigningFailure(s.ui, 5);
        return false;
    }
    std::string hex = HexDigitsOf(der, HexCase::Upper);
    s.update.bytes.replace(s.contentsAt + 1, hex.size(), hex);
    return true;
}

// Replaces the file with the file as read followed by the update. Signing works in
// place on the file named, so a read-only file is signed too (and keeps its mode).
bool WriteSigned(const Signing& s) {
    std::string reason;
    bool written = ReplaceFileWith(
        s.path,
        [&](std::FILE* f) {
            return std::fwrite(s.file.data(), 1, s.file.size(), f) == s.file.size() &&
                   std::fwrite(s.update.bytes.data(), 1, s.update.bytes.size(), f) == s.update.bytes.size();
        },
        0644, ReadOnlyFile::Replace, &reason);
    if (!written)
        s.ui.Tell(kSignatureErrorCaption,
                  "The signed PDF file " + s.request.pdfPath + " could not be written:\n" + reason + ".",
                  Icon::Information);
    return written;
}

}  // namespace

bool SignPdf(const SignatureRequest& request, UserInterface& ui) {
    SigningCryptoScope crypto;
    if (!crypto.ok()) {
        TellUnexpectedSigningFailure(ui, 1);
        return false;
    }
    SigningCredentials credentials;
    if (LoadSigningCredentials(request.certificatePath, request.askCertificatePassword, credentials, ui) !=
        CredentialsResult::Ok)
        return false;
    Signing s(request, ui);
    if (!ReadForSigning(s)) return false;
    s.withPicture = !request.picture.empty() && LoadSignaturePicture(request.picture, s.picture);
    s.now = std::time(nullptr);
    return BuildSignatureUpdate(s, credentials) && CloseSignatureUpdate(s) && SignUpdate(s, credentials) &&
           WriteSigned(s);
}

}  // namespace qv
