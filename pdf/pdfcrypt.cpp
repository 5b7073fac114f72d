/*
 * Encrypts strings and streams for objects added to a PDF, using the file's own key.
 * PdfObjectCryptOf reads the key and methods from qpdf into a PdfObjectCrypt, whose String and
 * Stream both go through Apply. Apply derives a key for the object and hands the bytes to Rc4 or
 * AesCbcEncrypt. The free functions keep no state between calls, and random or cipher failures
 * come back as an empty string.
 */
#include "pdf/pdfcrypt.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <qpdf/QPDF.hh>

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "pdf/pdfsyntax.h"

namespace qv {

PdfObjectCrypt::PdfObjectCrypt(std::string fileKey, int v, int r, PdfCryptMethod strings, PdfCryptMethod streams)
    : key_(std::move(fileKey)), v_(v), r_(r), strings_(strings), streams_(streams) {}

std::string PdfObjectCrypt::String(const std::string& plain, int num, int gen) const {
    return Apply(strings_, plain, num, gen);
}

std::string PdfObjectCrypt::Stream(const std::string& plain, int num, int gen) const {
    return Apply(streams_, plain, num, gen);
}

std::string PdfObjectCrypt::Apply(PdfCryptMethod method, const std::string& plain, int num, int gen) const {
    if (method == PdfCryptMethod::None) return plain;
    bool aes = method == PdfCryptMethod::Aes128 || method == PdfCryptMethod::Aes256;
    // For the 256-bit scheme the file key is used as it is; otherwise it is mixed
    // with the object number (and "sAlT" for AES).
    std::string objectKey = QPDF::compute_data_key(key_, num, gen, aes, v_, r_);
    // RC4 keeps the length, so an empty input gives an empty result here without any failure; AES
    // output is at least 32 bytes, the IV and one padding block.
    if (method == PdfCryptMethod::Rc4) return Rc4(objectKey, plain);
    // A fresh IV for each call makes equal texts under one object key encrypt differently.
    // AesCbcEncrypt puts it in front of the result, where a reader needs it.
    std::string iv(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), 16) != 1) return {};
    return AesCbcEncrypt(objectKey, iv, plain);
}

namespace {

// The cipher of a method qpdf reports; none for a method this writer does not know.
std::optional<PdfCryptMethod> MethodOf(QPDF::encryption_method_e m) {
    switch (m) {
        case QPDF::e_none: return PdfCryptMethod::None;
        case QPDF::e_rc4: return PdfCryptMethod::Rc4;
        case QPDF::e_aes: return PdfCryptMethod::Aes128;
        case QPDF::e_aesv3: return PdfCryptMethod::Aes256;
        // Kept apart from None, which would let the bytes be written in the clear; an empty
        // optional makes PdfObjectCryptOf refuse the file.
        default: return std::nullopt;
    }
}

}  // namespace

bool PdfObjectCryptOf(QPDF& pdf, PdfObjectCrypt& crypt) {
    int r = 0, p = 0, v = 0;
    QPDF::encryption_method_e streamMethod, stringMethod, fileMethod;
    if (!pdf.isEncrypted(r, p, v, streamMethod, stringMethod, fileMethod)) {
        crypt = PdfObjectCrypt();
        return true;
    }
    const std::optional<PdfCryptMethod> strings = MethodOf(stringMethod);
    const std::optional<PdfCryptMethod> streams = MethodOf(streamMethod);
    if (!strings || !streams) return false;
    crypt = PdfObjectCrypt(pdf.getEncryptionKey(), v, r, *strings, *streams);
    return true;
}

std::string RandomOwnerPassword() {
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1) return {};
    // The explicit size keeps zero bytes among the random ones from ending the string early.
    return HexDigitsOf(std::string(reinterpret_cast<const char*>(raw), sizeof raw));
}

std::string Rc4(const std::string& key, const std::string& data) {
    std::array<unsigned char, 256> s{};
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    // An empty key would make the modulo below divide by zero; the table then stays in its initial
    // order.
    if (!key.empty()) {
        unsigned j = 0;
        for (int i = 0; i < 256; ++i) {
            j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 255;
            std::swap(s[i], s[j]);
        }
    }
    std::string out(data.size(), '\0');
    unsigned i = 0, j = 0;
    for (size_t k = 0; k < data.size(); ++k) {
        i = (i + 1) & 255;
        j = (j + s[i]) & 255;
        std::swap(s[i], s[j]);
        // The sum can pass the table's end, so it wraps: 200 + 100 gives index 44.
        out[k] = static_cast<char>(static_cast<unsigned char>(data[k]) ^ s[(s[i] + s[j]) & 255]);
    }
    return out;
}

std::string AesCbcEncrypt(const std::string& key, const std::string& iv, const std::string& plain) {
    const EVP_CIPHER* cipher = nullptr;
    if (key.size() == 16)
        cipher = EVP_aes_128_cbc();
    else if (key.size() == 32)
        cipher = EVP_aes_256_cbc();
    if (!cipher || iv.size() != 16) return {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return {};
    auto* k = reinterpret_cast<const unsigned char*>(key.data());
    auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, k, v) != 1) return {};
    std::string out = iv;
    // Room for the IV, the text and up to one block of padding. For 20 bytes that is 52; the
    // update writes 16, the final call 16, and the result is cut to 48.
    out.resize(16 + plain.size() + 16);
    int len1 = 0, len2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data()) + 16;
    if (EVP_EncryptUpdate(ctx.get(), o, &len1, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1)
        return {};
    if (EVP_EncryptFinal_ex(ctx.get(), o + len1, &len2) != 1) return {};
    out.resize(16 + static_cast<size_t>(len1) + static_cast<size_t>(len2));
    return out;
}

// Both StmF and StrF name the one filter StdCF. The outer Length counts bits and the inner one
// bytes, so 128 and 16 are the same key size.
std::string Aes128EncryptionDictionary(int p, const std::string& o, const std::string& u) {
    return "<</Filter/Standard/V 4/R 4/Length 128/CF<</StdCF<</AuthEvent/DocOpen/CFM/AESV2/Length 16>>>>"
           "/StmF/StdCF/StrF/StdCF/P " +
           std::to_string(p) + "/O" + PdfHexString(o) + "/U" + PdfHexString(u) + ">>";
}

}  // namespace qv
