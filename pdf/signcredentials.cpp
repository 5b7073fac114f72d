/*
 * Opens a PKCS#12 file into a private key, certificate and chain, and makes detached CMS
 * signatures with them through OpenSSL. A SigningCryptoScope swaps this thread's default library
 * context, so it has to be in force before loading and signing for older files to open.
 * LoadSigningCredentials fills a SigningCredentials, which owns what it receives and frees it;
 * CmsSign then borrows that to sign. OpenSSL failures in these two clear its error queue and come
 * back as a result code or an empty string.
 */
#include "pdf/signcredentials.h"

#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "common/files.h"

namespace qv {

// A failed allocation leaves ctx_ null, which makes ok() false and the destructor do nothing.
SigningCryptoScope::SigningCryptoScope() {
    ctx_ = OSSL_LIB_CTX_new();
    if (!ctx_) return;
    default_ = OSSL_PROVIDER_load(ctx_, "default");
    legacy_ = OSSL_PROVIDER_load(ctx_, "legacy");  // may be missing; new files work without
    // A missing legacy provider leaves an error queued, which later OpenSSL calls could report as
    // their own.
    ERR_clear_error();
    previous_ = OSSL_LIB_CTX_set0_default(ctx_);
}

SigningCryptoScope::~SigningCryptoScope() {
    if (!ctx_) return;
    // The thread goes back to its earlier context first; freeing ctx_ while it is still the
    // default would leave the thread with a dangling one.
    OSSL_LIB_CTX_set0_default(previous_);
    if (legacy_) OSSL_PROVIDER_unload(legacy_);
    if (default_) OSSL_PROVIDER_unload(default_);
    OSSL_LIB_CTX_free(ctx_);
}

SigningCredentials::~SigningCredentials() {
    EVP_PKEY_free(key);
    X509_free(cert);
    sk_X509_pop_free(chain, X509_free);
}

namespace {

// A password held only as long as needed, wiped afterwards.
struct Secret {
    std::string text;
    ~Secret() {
        if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    }
};

}  // namespace

CredentialsResult LoadSigningCredentials(const std::string& path, const PasswordPrompt& ask, SigningCredentials& out,
                                         UserInterface& ui) {
    if (path.empty()) {
        ui.Tell(kSignatureErrorCaption,
                "No signing certificate has been chosen.\nChoose your certificate file (.p12) in the PDF Options.",
                Icon::Information);
        return CredentialsResult::Failed;
    }
    std::string resolved = ResolveFileName(path);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(resolved.c_str(), "rb"), BIO_free);
    PKCS12* raw = bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr;
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(raw, PKCS12_free);
    if (!p12) {
        ERR_clear_error();
        ui.Tell(kSignatureErrorCaption, "The signing certificate " + path + " could not be read.", Icon::Information);
        return CredentialsResult::Failed;
    }
    Secret password;
    // A file without a MAC counts as opened. Otherwise zero length and null are both tried,
    // because PKCS#12 derives different MAC keys from an empty and an absent password.
    bool opened = !PKCS12_mac_present(p12.get()) || PKCS12_verify_mac(p12.get(), "", 0) ||
                  PKCS12_verify_mac(p12.get(), nullptr, 0);
    ERR_clear_error();
    if (!opened) {
        if (!ask) {
            ui.Tell(kSignatureErrorCaption, "The signing certificate " + path + " needs its password.",
                    Icon::Information);
            return CredentialsResult::Failed;
        }
        std::optional<std::string> given = ask();
        if (!given) return CredentialsResult::Cancelled;
        password.text = std::move(*given);
        OPENSSL_cleanse(given->data(), given->size());
        if (!PKCS12_verify_mac(p12.get(), password.text.c_str(), -1)) {
            ERR_clear_error();
            ui.Tell(kSignatureErrorCaption, "The password of the signing certificate is not correct.",
                    Icon::Information);
            return CredentialsResult::Failed;
        }
    }
    // PKCS12_parse can succeed with no key or no certificate in the file, so both pointers are
    // checked too.
    if (!PKCS12_parse(p12.get(), password.text.c_str(), &out.key, &out.cert, &out.chain) || !out.key || !out.cert) {
        ERR_clear_error();
        ui.Tell(kSignatureErrorCaption, "The signing certificate " + path + " holds no usable key and certificate.",
                Icon::Information);
        return CredentialsResult::Failed;
    }
    return CredentialsResult::Ok;
}

std::string CmsSign(const SigningCredentials& c, std::initializer_list<std::string_view> pieces) {
    // CMS_PARTIAL leaves the structure open for the data fed below, CMS_BINARY keeps line ends
    // from being translated, and CMS_DETACHED leaves the data out of the result.
    const unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP | CMS_PARTIAL;
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(CMS_sign(c.cert, c.key, c.chain, nullptr,
                                                                                   flags),
                                                                          CMS_ContentInfo_free);
    if (!cms) {
        ERR_clear_error();
        return {};
    }
    BIO* digest = CMS_dataInit(cms.get(), nullptr);
    bool ok = digest != nullptr;
    for (std::string_view piece : pieces) {
        size_t at = 0;
        while (ok && at < piece.size()) {
            // BIO_write takes an int length, so at most 1048576 bytes go in at once: a piece of
            // 2500000 bytes is fed as 1048576, 1048576 and 402848.
            int n = static_cast<int>(std::min<size_t>(piece.size() - at, 1 << 20));
            ok = BIO_write(digest, piece.data() + at, n) == n;
            at += static_cast<size_t>(n);
        }
    }
    ok = ok && BIO_flush(digest) == 1 && CMS_dataFinal(cms.get(), digest) == 1;
    if (digest) BIO_free_all(digest);
    if (!ok) {
        ERR_clear_error();
        return {};
    }
    // A null der makes i2d_CMS_ContentInfo allocate the buffer, hence the OPENSSL_free after the
    // copy.
    unsigned char* der = nullptr;
    int len = i2d_CMS_ContentInfo(cms.get(), &der);
    if (len <= 0) {
        ERR_clear_error();
        return {};
    }
    std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(len));
    OPENSSL_free(der);
    return out;
}

}  // namespace qv
