// The PDF reading of finishing and signing: a PDF file as the drawing device or the
// user hands it over, rewritten in memory and in place (repair, outline counts,
// encryption), written finished with navigation (destinations, links, outline), and
// signed as an incremental update with a certificate of the target's own.
//
// Input: one byte choosing the operation (by its value modulo 4: 0 the rewrite in
// memory, 1 the rewrite in place, 2 signing, 3 the finished file with navigation), one
// byte of flags (1 encrypt, 2 allow printing, 4 allow copying, 8 the open password
// "open" instead of none, 16 a signature picture, 32 the placement on page 2), the
// rest the PDF file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzzing.h"
#include "fuzz/fuzzpdf.h"
#include "pdf/finishing.h"
#include "pdf/pdfnavigation.h"
#include "pdf/pdfsyntax.h"

namespace {

// A 2 x 2 picture of 24 bits for the visible signature.
std::string SignaturePicture() {
    std::string bmp = "BM";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        bmp += static_cast<char>(v & 0xFF);
        bmp += static_cast<char>(v >> 8);
    };
    u32(70);  // file size
    u32(0);
    u32(54);  // pixel data offset
    u32(40);  // header size
    u32(2);
    u32(2);
    u16(1);
    u16(24);
    u32(0);
    u32(16);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    bmp += std::string("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8);
    bmp += std::string("\x00\xFF\x00\xFF\x00\x00\x00\x00", 8);
    return bmp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string certificate = qvfuzz::CertificateFile();
    static const std::string picture = qvfuzz::WriteScratchFile("esign.bmp", SignaturePicture());
    qvfuzz::InputReader in(data, size);
    const int operation = in.Byte() % 4;
    const uint8_t flags = in.Byte();
    const std::string pdf(in.Rest());

    qv::PdfSecurity security;
    security.encrypt = (flags & 1) != 0;
    security.allowPrinting = (flags & 2) != 0;
    security.allowCopying = (flags & 4) != 0;
    security.openPassword = (flags & 8) ? "open" : "";
    qvfuzz::QuietUserInterface ui;

    switch (operation) {
        case 0: {
            std::string out;
            qv::RewritePdfInMemory(pdf, security, out);
            int64_t xref = 0;
            (void)qv::FindStartXref(pdf, xref);
            break;
        }
        case 1: {
            const std::string path = qvfuzz::WriteScratchFile("FINISH.PDF", pdf);
            (void)qv::FinishPdf(path, security, ui);
            break;
        }
        case 2: {
            qv::SignatureRequest request;
            request.pdfPath = qvfuzz::WriteScratchFile("SIGN.PDF", pdf);
            request.signerName = "Fuzz Signer";
            request.text2 = "Certified Shorthand Reporter";
            request.text3 = "";
            request.placement.page = (flags & 32) ? 2 : 1;
            request.placement.x = 1440;
            request.placement.y = 1440;
            request.picture = (flags & 16) ? picture : std::string();
            request.certificatePath = certificate;
            request.openPassword = security.openPassword;
            request.askCertificatePassword = [] { return std::optional<std::string>(qvfuzz::kCertificatePassword); };
            (void)qv::SignPdf(request, ui);
            break;
        }
        default: {
            qv::PdfNavigation navigation;
            navigation.destinations.push_back({"P1", 0, 72});
            navigation.destinations.push_back({"P2", 1, 144});
            navigation.links.push_back({0, 72, 72, 144, 12, "P2", false});
            navigation.links.push_back({0, 72, 100, 144, 12, "https://example.org/", true});
            navigation.outline.push_back({0, "Index", "P1"});
            navigation.outline.push_back({1, "Witness \xE9", "P2"});
            (void)qv::WriteFinishedPdf(pdf, navigation, security, qvfuzz::ScratchDirectory() + "/FINISHED.PDF", ui);
            break;
        }
    }
    return 0;
}
