/*
 * Draws small PDFs with cairo, builds throwaway signing identities with OpenSSL, and passes
 * program launches and lookups straight on to the qvtest helpers. MakePdf and MakeCertificate each
 * write their result to the path given and release their own library objects before returning. The
 * functions share no state, so tests may call them in any order.
 */
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/finishing_support.h"
#include "tests/support/testsupport.h"


namespace fintest {

void MakePdf(const std::string& path, int pages, bool navigation) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
    cairo_t* cr = cairo_create(surface);
    if (navigation) {
        // These outline entries point at names that do not exist yet; the destination tags that
        // define p1 and last are written on the pages below, so the spellings must match.
        int first = cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, "Transcript", "dest='p1'",
                                                  CAIRO_PDF_OUTLINE_FLAG_OPEN);
        cairo_pdf_surface_add_outline(surface, first, "Page one", "dest='p1'",
                                      static_cast<cairo_pdf_outline_flags_t>(0));
        int second = cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, "Index", "dest='last'",
                                                   static_cast<cairo_pdf_outline_flags_t>(0));
        cairo_pdf_surface_add_outline(surface, second, "Words", "dest='last'",
                                      static_cast<cairo_pdf_outline_flags_t>(0));
    }
    for (int p = 1; p <= pages; ++p) {
        if (navigation && p == 1) {
            cairo_tag_begin(cr, CAIRO_TAG_DEST, "name='p1'");
            cairo_tag_end(cr, CAIRO_TAG_DEST);
            cairo_tag_begin(cr, CAIRO_TAG_LINK, "dest='last' rect=[72 60 120 20]");
            cairo_tag_end(cr, CAIRO_TAG_LINK);
        }
        // With a single page both blocks run on it, so the link then leads to its own page.
        if (navigation && p == pages) {
            cairo_tag_begin(cr, CAIRO_TAG_DEST, "name='last'");
            cairo_tag_end(cr, CAIRO_TAG_DEST);
        }
        // A mark per page (bars as wide as the page number) above 100 pt; no text,
        // so the system's font caches stay out of the fixtures.
        for (int bar = 0; bar < p; ++bar) cairo_rectangle(cr, 72 + bar * 12, 60, 8, 16);
        // Filling also clears the path, so each page starts with no bars. Page 3 gets bars at x =
        // 72, 84 and 96, all inside the link area used on page 1.
        cairo_fill(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

int Run(const std::string& program, const std::vector<std::string>& args, std::string& out, std::string& err,
        const std::string& stdinText) {
    return qvtest::RunProgram(program, args, out, err, stdinText);
}

bool HaveProgram(const std::string& program) { return qvtest::HaveProgram(program); }

bool MakeCertificate(const std::string& p12Path, const std::string& commonName, const std::string& password,
                     bool legacy) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) return false;
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 4242);
    // Starting an hour in the past keeps the certificate valid where clocks differ slightly.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 86400);
    X509_set_pubkey(cert, key);
    // This pointer belongs to the certificate: entries added through it change the subject in
    // place, and it must not be freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // Signing comes after every field is set, since a later change would invalidate the signature.
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    PKCS12* p12 = nullptr;
    OSSL_LIB_CTX* ctx = nullptr;
    OSSL_PROVIDER *def = nullptr, *leg = nullptr;
    if (ok && legacy) {
        // A private library context keeps the legacy algorithms out of the rest of the process.
        // The default provider is loaded explicitly because a context stops loading it by itself
        // once another provider is loaded. Without the legacy provider p12 stays null and the
        // function returns false.
        ctx = OSSL_LIB_CTX_new();
        def = OSSL_PROVIDER_load(ctx, "default");
        leg = OSSL_PROVIDER_load(ctx, "legacy");
        if (leg)
            p12 = PKCS12_create_ex(password.c_str(), "signer", key, cert, nullptr,
                                   NID_pbe_WithSHA1And3_Key_TripleDES_CBC, NID_pbe_WithSHA1And40BitRC2_CBC, 0, 0, 0,
                                   ctx, nullptr);
    } else if (ok) {
        p12 = PKCS12_create(password.c_str(), "signer", key, cert, nullptr, 0, 0, 0, 0, 0);
    }
    ok = p12 != nullptr;
    if (ok) {
        unsigned char* der = nullptr;
        // Given a null pointer, OpenSSL allocates the buffer itself, hence the OPENSSL_free below.
        int len = i2d_PKCS12(p12, &der);
        ok = len > 0;
        if (ok) {
            std::ofstream out(p12Path, std::ios::binary);
            out.write(reinterpret_cast<char*>(der), len);
            ok = static_cast<bool>(out);
        }
        OPENSSL_free(der);
        PKCS12_free(p12);
    }
    // Providers are unloaded before the context they were loaded into goes away, and after the
    // PKCS12 object is freed.
    if (leg) OSSL_PROVIDER_unload(leg);
    if (def) OSSL_PROVIDER_unload(def);
    if (ctx) OSSL_LIB_CTX_free(ctx);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace fintest
