// What the PDF targets share: a signing certificate made once per process, and a
// small well-formed PDF document for targets whose fuzzed input is something else.
#pragma once

#include <string>

namespace qvfuzz {

// The password of the certificate CertificateFile makes.
inline constexpr const char* kCertificatePassword = "fuzz";

// A PKCS#12 file (a P-256 key and its self-signed certificate, protected by
// kCertificatePassword) in its own directory, made on first use. Aborts when it
// cannot be made: the signing targets test nothing without it.
const std::string& CertificateFile();

// A one-page PDF document with an information dictionary, its cross-reference table
// at the right offsets.
std::string SmallPdf();

}  // namespace qvfuzz
