// The digital signature of a finished PDF file: what is asked for (the signer's texts,
// where the visible signature goes, the certificate) and SignPdf, which signs. Its
// parts: the certificate and key (signcredentials.h), the visible picture or texts
// (signappearance.h), the incremental update that holds the signature
// (signupdate.h); pdfsign.cpp makes the signature over the file and writes it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/ui.h"

namespace qv {

// Where the signature goes: 1-based page number; rectangle in twips (1/1440 inch)
// from the page's top-left corner.
struct SignaturePlacement {
    int page = 1;
    int x = 0;
    int y = 0;
    int width = 4320;
    int height = 480;
};

// Asks for the certificate's password (the GUI shows a password box, qvtool reads
// standard input). nullopt when the user cancels.
using PasswordPrompt = std::function<std::optional<std::string>()>;

struct SignatureRequest {
    std::string pdfPath;
    std::string signerName;  // code page 1252
    std::string text2;
    std::string text3;
    SignaturePlacement placement;
    std::string picture;          // esign.bmp for the visible appearance; empty = texts
    std::string certificatePath;  // PKCS#12 file
    std::string openPassword;     // opens an encrypted PDF (the esign.atf password)
    PasswordPrompt askCertificatePassword;
    bool filingCopy = false;  // keep the file PDF/A-2b: every font of the appearance embedded
};

// Signs `pdfPath` with a detached PKCS#7 signature in a signature field on the
// requested page and rectangle, as an incremental update (an encrypted file stays
// encrypted; the earlier bytes are left exactly as they were). False on failure: the
// user was told, and the file is unchanged. A cancelled password prompt returns false
// without a message.
[[nodiscard]] bool SignPdf(const SignatureRequest& request, UserInterface& ui);

// The caption of every message signing gives.
inline constexpr const char* kSignatureErrorCaption = "Quorvanta - Digital Signature Error";

// Tells the user of a failure no file or certificate explains, numbered by where it
// happened: 1 the cryptographic library, 2 a file encrypted by a method of an unknown
// kind, 3 the trial signature that sizes the room, 4 the byte ranges, 5 the signature.
void TellUnexpectedSigningFailure(UserInterface& ui, int where);

}  // namespace qv
