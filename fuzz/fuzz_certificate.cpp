// The signing certificate and its setting: esign.cfg read (and, for an absolute path,
// written and read back: the same path must come back), and a PKCS#12 file opened as
// signing opens it (the MAC with no password, the empty one, then the password the
// user gives; the key and certificate; the chain) and used to sign a small PDF.
//
// Input: one byte choosing the file (even: esign.cfg, odd: the PKCS#12 file), one byte
// choosing the password the prompt answers with (by its value modulo 3: "fuzz", none,
// a cancel); the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/fuzzing.h"
#include "fuzz/fuzzpdf.h"
#include "pdf/finishing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const bool pkcs12 = (in.Byte() & 1) != 0;
    const int password = in.Byte() % 3;
    const std::string_view bytes = in.Rest();
    const std::string& dir = qvfuzz::ScratchDirectory();
    qvfuzz::QuietUserInterface ui;

    if (!pkcs12) {
        qvfuzz::WriteScratchFile(qv::kCertificateSettingFile, bytes);
        const std::string setting = qv::ReadCertificateSetting(dir);
        // An absolute path is kept as it is; what is written is read back alike.
        if (!setting.empty() && setting[0] == '/' && qv::WriteCertificateSetting(dir, setting) &&
            qv::ReadCertificateSetting(dir) != setting)
            std::abort();
        return 0;
    }

    static const std::string pdf = qvfuzz::SmallPdf();
    qv::SignatureRequest request;
    request.pdfPath = qvfuzz::WriteScratchFile("DOC.PDF", pdf);
    request.signerName = "Fuzz Signer";
    request.certificatePath = qvfuzz::WriteScratchFile("signer.p12", bytes);
    request.askCertificatePassword = [password]() -> std::optional<std::string> {
        if (password == 0) return std::string(qvfuzz::kCertificatePassword);
        if (password == 1) return std::string();
        return std::nullopt;
    };
    (void)qv::SignPdf(request, ui);
    return 0;
}
