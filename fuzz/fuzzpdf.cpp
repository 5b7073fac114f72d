/*
 * Builds fixed material for the PDF targets: a signing key and certificate generated through
 * OpenSSL and stored as a file, and a document assembled in memory. While the certificate is made,
 * failure travels as null pointers and a false flag to one exit, which frees everything before
 * aborting. The document's cross-reference table is written from byte offsets noted as each object
 * was appended.
 */
#include "fuzz/fuzzpdf.h"

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/fuzzing.h"

namespace qvfuzz {

namespace {

std::string MakeCertificate() {
    std::string dir = ScratchDirectory() + "/certificate";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/signer.p12";
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = key ? X509_new() : nullptr;
    bool ok = cert != nullptr;
    if (ok) {
        // X.509 versions count from zero, so 2 means version 3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 86400);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Fuzz Signer"), -1,
                                   -1, 0);
        // Issuer equals subject and the key signs its own certificate, which makes it self-signed.
        // Signing comes last because it covers the fields set above.
        X509_set_issuer_name(cert, name);
        ok = X509_sign(cert, key, EVP_sha256()) > 0;
    }
    PKCS12* p12 = ok ? PKCS12_create(kCertificatePassword, "signer", key, cert, nullptr, 0, 0, 0, 0, 0) : nullptr;
    unsigned char* der = nullptr;
    // With der null, i2d_PKCS12 allocates the buffer itself, hence the OPENSSL_free below.
    int len = p12 ? i2d_PKCS12(p12, &der) : 0;
    ok = len > 0;
    if (ok) {
        WriteScratchFile("certificate/signer.p12",
                         std::string_view(reinterpret_cast<const char*>(der), static_cast<size_t>(len)));
    }
    OPENSSL_free(der);
    PKCS12_free(p12);
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) {
        std::fprintf(stderr, "qvfuzz: cannot make the signing certificate\n");
        std::abort();
    }
    return path;
}

}  // namespace

const std::string& CertificateFile() {
    static const std::string path = MakeCertificate();
    return path;
}

std::string SmallPdf() {
    // Position plus one is the object number that references such as "4 0 R" use, so the order
    // matters. The stream's Length of 16 counts the drawing line with its first newline.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << >> >>",
        "<< /Length 16 >>\nstream\n0 0 m 72 72 l S\n\nendstream",
        "<< /Producer (fuzz) >>",
    };
    std::string pdf = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t at : offsets) {
        char entry[24];
        // A table entry must be exactly 20 bytes, including the space before the newline. The
        // first object follows a 15-byte header, giving 0000000015.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace qvfuzz
