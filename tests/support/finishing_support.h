// Fixtures for the finishing tests: small PDF files drawn with cairo, throwaway
// certificates, and running the independent PDF tools (qpdf, poppler) on results.
#pragma once

#include <string>
#include <vector>

namespace fintest {

// A letter-size PDF of `pages` pages with a mark near the top of each. With `navigation`
// it also has an outline (an open item with a child, a closed item with a child)
// and a link on page 1 to a named destination on the last page, as the PDF device
// writes them.
void MakePdf(const std::string& path, int pages, bool navigation = false);

// Runs a program found on PATH, without a shell. Returns its exit code.
int Run(const std::string& program, const std::vector<std::string>& args, std::string& out, std::string& err,
        const std::string& stdinText = "");

// True when a program is on PATH.
bool HaveProgram(const std::string& program);

// Writes a self-signed certificate with its key as a PKCS#12 file protected by
// `password`. `legacy` uses the old RC2/3DES protection (needs OpenSSL's legacy
// provider to read). Returns false when OpenSSL cannot make it.
bool MakeCertificate(const std::string& p12Path, const std::string& commonName, const std::string& password,
                     bool legacy = false);

}  // namespace fintest
