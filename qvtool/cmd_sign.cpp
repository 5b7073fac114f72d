// qvtool sign PDF --p12 FILE --page N --rect X,Y,W,H [--esign FILE] [--bmp FILE]:
// signs a PDF file with the certificate of a PKCS#12 file, in a signature field on
// page N at the rectangle given in twips from the page's top-left corner. The signer
// name and the two further texts, and the password that opens an encrypted file,
// come from esign.atf (the current directory's when --esign is not given); --bmp
// makes a picture the visible signature. When the certificate file has a password it
// is read from standard input (without echo on a terminal).
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/integers.h"
#include "common/settings.h"
#include "pdf/finishing.h"
#include "qvtool/tool.h"

namespace qvtool {

namespace {

bool ParseInt(const std::string& text, int& out) {
    std::optional<int> v = qv::ParseInteger<int>(text, -1000000000, 1000000000);
    if (!v) return false;
    out = *v;
    return true;
}

bool ParseRect(const std::string& text, qv::SignaturePlacement& p) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts.size() == 4 && ParseInt(parts[0], p.x) && ParseInt(parts[1], p.y) && ParseInt(parts[2], p.width) &&
           ParseInt(parts[3], p.height) && p.width > 0 && p.height > 0;
}

// One line of standard input; on a terminal it asks and does not echo.
std::optional<std::string> ReadPassword() {
    bool terminal = ::isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        std::fputs("Certificate password: ", stderr);
        std::fflush(stderr);
        if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
    }
    std::string line;
    bool got = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputc('\n', stderr);
    }
    if (!got) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

int CmdSign(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1 || !a.Has("p12") || !a.Has("page") || !a.Has("rect"))
        return UsageError(*ctx.command);
    qv::SignatureRequest r;
    if (!ParseInt(a.Get("page"), r.placement.page) || r.placement.page < 1)
        return UsageError("bad page number: " + a.Get("page"));
    if (!ParseRect(a.Get("rect"), r.placement)) return UsageError("bad rectangle (X,Y,W,H in twips): " + a.Get("rect"));
    r.pdfPath = qv::ResolveFileName(a.positional[0]);
    if (!qv::FileExists(r.pdfPath)) return Refuse("no such file: " + a.positional[0]);
    r.certificatePath = a.Get("p12");
    if (a.Has("bmp")) {
        r.picture = qv::ResolveFileName(a.Get("bmp"));
        if (!qv::FileExists(r.picture)) return Refuse("no such file: " + a.Get("bmp"));
    }
    qv::EsignSettings esign;
    std::string esignFile = a.Get("esign", qv::EsignSettings::kFileName);
    if (!esign.Load(esignFile) && a.Has("esign")) return Refuse("cannot read " + esignFile);
    r.signerName = esign.signerName();
    r.text2 = esign.signText2();
    r.text3 = esign.signText3();
    r.openPassword = esign.openPassword();
    r.askCertificatePassword = ReadPassword;
    return qv::SignPdf(r, ctx.ui) ? 0 : 1;
}

}  // namespace qvtool
