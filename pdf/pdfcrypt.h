// Encryption of strings and streams written into an already encrypted PDF file (the
// objects an incremental update adds), with the file's own key: RC4 or AES-CBC with
// the per-object key of the standard security handler.
#pragma once

#include <string>

class QPDF;

namespace qv {

enum class PdfCryptMethod { None, Rc4, Aes128, Aes256 };

class PdfObjectCrypt {
public:
    PdfObjectCrypt() = default;
    // `fileKey` is the document's encryption key; V and R come from its /Encrypt
    // dictionary.
    PdfObjectCrypt(std::string fileKey, int v, int r, PdfCryptMethod strings, PdfCryptMethod streams);

    [[nodiscard]] bool encryptsStrings() const { return strings_ != PdfCryptMethod::None; }
    [[nodiscard]] bool encryptsStreams() const { return streams_ != PdfCryptMethod::None; }
    // The bytes to store for a string / stream of object `num` `gen`. Unchanged when
    // the file does not encrypt them. Empty on a failure of the cipher.
    std::string String(const std::string& plain, int num, int gen) const;
    std::string Stream(const std::string& plain, int num, int gen) const;

private:
    std::string Apply(PdfCryptMethod method, const std::string& plain, int num, int gen) const;

    std::string key_;
    int v_ = 0;
    int r_ = 0;
    PdfCryptMethod strings_ = PdfCryptMethod::None;
    PdfCryptMethod streams_ = PdfCryptMethod::None;
};

// The cipher for objects added to the file `pdf` (opened by qpdf with its password):
// its key and the methods it encrypts strings and streams with. An unencrypted file
// gives a cipher that changes nothing. False when the file is encrypted by a method
// this writer does not know (`crypt` is left as it was).
[[nodiscard]] bool PdfObjectCryptOf(QPDF& pdf, PdfObjectCrypt& crypt);

// A private owner password for a file encrypted whole: 16 random bytes as 32
// hexadecimal digits. Empty when no random numbers are available.
std::string RandomOwnerPassword();

// The encryption dictionary of the standard security handler's revision 4 with
// AES-128 for strings and streams: permission value `p`, owner and user keys `o`, `u`.
std::string Aes128EncryptionDictionary(int p, const std::string& o, const std::string& u);

// RC4 keystream applied to `data` (the same call decrypts).
std::string Rc4(const std::string& key, const std::string& data);
// AES-CBC with PKCS#7 padding; the result starts with the 16-byte `iv`. The key is 16
// or 32 bytes. Empty on failure.
std::string AesCbcEncrypt(const std::string& key, const std::string& iv, const std::string& plain);

}  // namespace qv
