// The PDF syntax every part of the writer shares: strings (literal, hexadecimal, of
// either case) written and read back, coordinates rounded as printf rounds them,
// cross-reference rows, the last startxref, FlateDecode data that zlib inflates, and
// the cipher of a file qpdf has opened.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <zlib.h>

#include <string>

#include "pdf/finishing.h"
#include "pdf/pdfcrypt.h"
#include "pdf/pdfsyntax.h"
#include "tests/support/finishing_support.h"
#include "tests/support/testsupport.h"

namespace {

std::string AllBytes() {
    std::string bytes;
    for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
    return bytes;
}

TEST(PdfSyntaxNumbers, TwoDecimalsRoundedAsPrintfRoundsThem) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {792, "792"},
        {-36, "-36"},
        {100.5, "100.5"},
        {0.1, "0.1"},
        {758.04, "758.04"},
        {static_cast<double>(72.06f), "72.06"},  // a device coordinate held as a float
        {-0.004, "0"},                           // never "-0"
        {-1e-9, "0"},
        {0.005, "0.01"},  // held a little above the tie
        {5.225, "5.22"},  // held a little below it
        {4.125, "4.12"},  // a tie: the even neighbour
        {4.375, "4.38"},
        {-2.125, "-2.12"},
        {1234567.891, "1234567.89"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(qv::PdfNumber(value), text) << value;
        std::string appended = "x";
        qv::AppendPdfNumber(appended, value);
        EXPECT_EQ(appended, std::string("x") + text);
    }
}

TEST(PdfSyntaxNumbers, IntegersOverTheWholeRange) {
    std::string out;
    for (long long v : {0LL, 7LL, -12LL, 9223372036854775807LL, -9223372036854775807LL - 1}) {
        out.clear();
        qv::AppendPdfInteger(out, v);
        EXPECT_EQ(out, std::to_string(v));
    }
}

TEST(PdfSyntaxStrings, HexadecimalStringsInEitherCaseAndBack) {
    EXPECT_EQ(qv::PdfHexString(std::string("\x00\x9f\xAB\x10", 4)), "<009fab10>");
    EXPECT_EQ(qv::PdfHexString(std::string("\x00\x9f\xAB\x10", 4), qv::HexCase::Upper), "<009FAB10>");
    EXPECT_EQ(qv::PdfHexString(""), "<>");
    EXPECT_EQ(qv::HexDigitsOf("\x01\xfe"), "01fe");
    const std::string all = AllBytes();
    for (qv::HexCase letters : {qv::HexCase::Lower, qv::HexCase::Upper})
        EXPECT_EQ(qv::DecodePdfHexString(qv::PdfHexString(all, letters)), all);
    // White space between digits, both cases, an odd last digit read as its high half.
    EXPECT_EQ(qv::DecodePdfHexString("<4a 6B\n7>"), "\x4a\x6b\x70");
    EXPECT_EQ(qv::DecodePdfHexString("<>"), "");
}

TEST(PdfSyntaxStrings, LiteralStringsEscapedAndBack) {
    const std::pair<const char*, const char*> written[] = {
        {"plain text", "(plain text)"},
        {"a(b)\\c", "(a\\(b\\)\\\\c)"},
        {"line\nend\t", "(line\\012end\\011)"},
        {"caf\xE9 \x80", "(caf\\351 \\200)"},
    };
    for (const auto& [bytes, text] : written) EXPECT_EQ(qv::PdfLiteral(bytes), text) << text;
    const std::string all = AllBytes();
    EXPECT_EQ(qv::DecodePdfLiteral(qv::PdfLiteral(all)), all);
    // What other writers put in literal strings.
    const std::pair<const char*, const char*> read[] = {
        {"(a\\nb\\r\\t\\b\\f)", "a\nb\r\t\b\f"},
        {"(\\101\\7x\\0612)",
         "A\x07x"
         "12"},
        {"(line\r\nend\rlast)", "line\nend\nlast"},
        {"(joined \\\nline \\\r\nend)", "joined line end"},
        {"(nested (parentheses) \\q)", "nested (parentheses) q"},
    };
    for (const auto& [token, bytes] : read) EXPECT_EQ(qv::DecodePdfLiteral(token), bytes) << token;
}

TEST(PdfSyntaxStrings, TextStringsArePlainOrUtf16) {
    EXPECT_EQ(qv::PdfTextString("Plain text"), "Plain text");
    EXPECT_EQ(qv::PdfTextString("A\x97"), std::string("\xFE\xFF\x00\x41\x20\x14", 6));  // the em dash
}

TEST(PdfSyntaxCrossReference, RowsAreTwentyBytesWithEitherLineEnd) {
    std::string out;
    qv::AppendXrefRow(out, 1234, 0, true, qv::XrefLineEnd::CrLf);
    qv::AppendXrefRow(out, 0, 65535, false, qv::XrefLineEnd::SpaceLf);
    qv::AppendXrefRow(out, 9876543210LL, 2, true, qv::XrefLineEnd::SpaceLf);
    EXPECT_EQ(out, "0000001234 00000 n\r\n0000000000 65535 f \n9876543210 00002 n \n");
}

TEST(PdfSyntaxCrossReference, TheLastStartxrefIsFound) {
    const std::pair<const char*, long long> cases[] = {
        {"%PDF-1.4\n...startxref\n123\n%%EOF\n", 123},
        {"startxref 1\n%%EOF\nupdate startxref\r\n  456789\n%%EOF", 456789},
        {"no section here", -1},
        {"startxref\n%%EOF", -1},
        {"startxref\n99999999999999999999\n%%EOF", -1},  // beyond any file
    };
    for (const auto& [pdf, expected] : cases) {
        int64_t at = -1;
        const bool found = qv::FindStartXref(pdf, at);
        EXPECT_EQ(found, expected >= 0) << pdf;
        if (found) {
            EXPECT_EQ(at, expected) << pdf;
        }
    }
}

TEST(PdfSyntaxDeflate, ZlibInflatesWhatIsCompressed) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "<</Subtype/Link/Rect[" + std::to_string(i) + " 10 20 30]>>\n";
    qv::PdfDeflater deflater;
    for (const std::string& data : {text, std::string(), AllBytes()}) {
        const std::string packed = deflater.Deflate(data);
        EXPECT_EQ(packed, qv::PdfDeflate(data)) << "a deflater used again gives the same bytes";
        uLongf length = static_cast<uLongf>(data.size());
        std::string unpacked(data.size() + 1, '\0');
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &length,
                             reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())),
                  Z_OK);
        unpacked.resize(length);
        EXPECT_EQ(unpacked, data);
    }
    EXPECT_LT(qv::PdfDeflate(text).size(), text.size() / 10);
}

// The cipher for objects added to a file: none for a plain file, AES-128 for strings
// and streams for a file the finishing pass encrypted, a file opened with its password.
TEST(PdfSyntaxCrypt, TheCipherOfAnOpenedFile) {
    qvtest::TempDir dir;
    fintest::MakePdf(dir / "plain.pdf", 1);
    const std::string plain = qvtest::ReadFile(dir / "plain.pdf");
    {
        QPDF pdf;
        pdf.processMemoryFile("plain", plain.data(), plain.size());
        qv::PdfObjectCrypt crypt(std::string(16, 'k'), 4, 4, qv::PdfCryptMethod::Rc4, qv::PdfCryptMethod::Rc4);
        ASSERT_TRUE(qv::PdfObjectCryptOf(pdf, crypt));
        EXPECT_FALSE(crypt.encryptsStrings());
        EXPECT_FALSE(crypt.encryptsStreams());
        EXPECT_EQ(crypt.String("text", 5, 0), "text");
    }
    qv::PdfSecurity security;
    security.encrypt = true;
    security.openPassword = "open";
    std::string encrypted;
    ASSERT_EQ(qv::RewritePdfInMemory(plain, security, encrypted), "");
    QPDF pdf;
    pdf.processMemoryFile("encrypted", encrypted.data(), encrypted.size(), "open");
    qv::PdfObjectCrypt crypt;
    ASSERT_TRUE(qv::PdfObjectCryptOf(pdf, crypt));
    EXPECT_TRUE(crypt.encryptsStrings());
    EXPECT_TRUE(crypt.encryptsStreams());
    // AES: a 16-byte initialisation vector, then the text padded to a whole block.
    EXPECT_EQ(crypt.String("text", 5, 0).size(), 32u);
}

TEST(PdfSyntaxCrypt, OwnerPasswordsAreRandomHexadecimalDigits) {
    const std::string a = qv::RandomOwnerPassword(), b = qv::RandomOwnerPassword();
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    EXPECT_NE(a, b);
}

}  // namespace
