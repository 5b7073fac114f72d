// The signer's credentials: the private key, certificate and chain of a PKCS#12 file
// (.p12), opened with its password when it has one (asked for only then, and wiped
// after use), and the detached CMS (PKCS#7) signature made with them.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/ui.h"
#include "pdf/pdfsign.h"

namespace qv {

// A private OpenSSL library context with the default and the legacy providers
// (older .p12 files protect the certificate with ciphers only the legacy provider
// has), made this thread's default while the signature is made.
class SigningCryptoScope {
public:
    SigningCryptoScope();
    ~SigningCryptoScope();
    SigningCryptoScope(const SigningCryptoScope&) = delete;
    SigningCryptoScope& operator=(const SigningCryptoScope&) = delete;
    [[nodiscard]] bool ok() const { return ctx_ && default_; }

private:
    OSSL_LIB_CTX* ctx_ = nullptr;
    OSSL_LIB_CTX* previous_ = nullptr;
    OSSL_PROVIDER* default_ = nullptr;
    OSSL_PROVIDER* legacy_ = nullptr;
};

// The key, the certificate and the chain of certificates above it.
struct SigningCredentials {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509) * chain = nullptr;
    SigningCredentials() = default;
    SigningCredentials(const SigningCredentials&) = delete;
    SigningCredentials& operator=(const SigningCredentials&) = delete;
    ~SigningCredentials();
};

enum class CredentialsResult { Ok, Cancelled, Failed };

// Reads the PKCS#12 file `path`, asking `ask` for its password when it needs one.
// Failed: the user was told why (no file chosen, unreadable, a wrong password, no
// key); Cancelled: the prompt was cancelled, nothing told.
CredentialsResult LoadSigningCredentials(const std::string& path, const PasswordPrompt& ask, SigningCredentials& out,
                                         UserInterface& ui);

// The DER bytes of a detached CMS signature over the concatenation of `pieces` (fed
// to the digest one after the other, so the signed bytes need no copy of their own);
// empty on failure.
std::string CmsSign(const SigningCredentials& c, std::initializer_list<std::string_view> pieces);

}  // namespace qv
