// Joining documents drawn side by side: hand-made parts in the drawing library's
// plain form, with strings, names, comments and stream data that look like
// references, joined and read back with qpdf.
#include <gtest/gtest.h>

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "render/pdfdrawn.h"
#include "tests/render/finishing_support.h"
#include "tests/support/testsupport.h"

namespace {

// A plain PDF of `objects` (bodies without their "N 0 obj" lines, numbered from 1)
// with one classic table and a trailer naming `root` and `info`.
std::string HandMade(const std::vector<std::string>& objects, int root, int info) {
    std::string pdf = "%PDF-1.5\n%\xb5\xed\xae\xfb\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t at : offsets) {
        char row[32];
        std::snprintf(row, sizeof row, "%010zu 00000 n \n", at);
        pdf += row;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + "\n   /Root " + std::to_string(root) +
           " 0 R\n   /Info " + std::to_string(info) + " 0 R\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string Stream(const std::string& data, int lengthObject) {
    return "<< /Length " + std::to_string(lengthObject) + " 0 R >>\nstream\n" + data + "\nendstream";
}

const std::string kA1 = "0 0 m 100 100 l S\n% page A1";
const std::string kB1 = "0 0 m 200 200 l S\n% B1 draws 3 0 R and 5 0 R only in a comment";
const std::string kB2 = "0 0 m 300 300 l S\n% page B2";

// One page.
std::string PartA() {
    return HandMade({"<< /Type /Pages\n   /Kids [ 3 0 R ]\n   /Count 1\n>>",
                     "<< /Type /Catalog\n   /Pages 1 0 R\n>>",
                     "<< /Type /Page % 1\n   /Parent 1 0 R\n   /MediaBox [ 0 0 612 792 ]\n   /Contents 4 0 R\n"
                     "   /Resources << >>\n>>",
                     Stream(kA1, 5), std::to_string(kA1.size()), "<< /Title (Part A) >>"},
                    2, 6);
}

// Two pages; the first one's resources hold texts that look like references.
std::string PartB() {
    return HandMade({"<< /Type /Pages\n   /Kids [ 3 0 R 7 0 R ]\n   /Count 2\n>>",
                     "<< /Type /Catalog\n   /Pages 1 0 R\n>>",
                     "<< /Type /Page % 1\n   /Parent 1 0 R\n   /MediaBox [ 0 0 612 792 ]\n   /Contents 4 0 R\n"
                     "   /Resources 8 0 R\n>>",
                     Stream(kB1, 5), std::to_string(kB1.size()), "<< /Title (Part B) >>",
                     "<< /Type /Page % 2\n   /Parent 1 0 R\n   /MediaBox [ 0 0 612 792 ]\n   /Contents 9 0 R\n"
                     "   /Resources << >>\n>>",
                     "<< /Names [ (see 3 0 R \\) 7 0 R) <3320302052> ]\n   /Pages [ 3 0 R 7 0 R ]\n"
                     "   /F3 /X5 % 9 0 R stays a comment\n   /Deep << /Deeper [ 4 0 R ] >>\n>>",
                     Stream(kB2, 10), std::to_string(kB2.size())},
                    2, 6);
}

TEST(JoinDrawnDocuments, PagesComeInOrderWithEveryReferenceRenumberedAndNothingElse) {
    std::string joined;
    ASSERT_EQ(qv::JoinDrawnDocuments({PartA(), PartB()}, {1, 0, 1}, joined), "");
    qv::DrawnTable table;
    EXPECT_TRUE(qv::ReadDrawnTable(joined, table)) << "the joined document is plain again";

    qvtest::TempDir dir;
    const std::string path = dir / "joined.pdf";
    qvtest::WriteFile(path, joined);
    std::string out, err;
    EXPECT_EQ(fintest::Run("qpdf", {"--check", path}, out, err), 0) << out << err;
    EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;

    QPDF q;
    q.processMemoryFile("joined", joined.data(), joined.size());
    std::vector<QPDFObjectHandle> pages = q.getAllPages();
    ASSERT_EQ(pages.size(), 3u);
    const std::string want[] = {kB1, kA1, kB2};
    QPDFObjectHandle root = q.getRoot().getKey("/Pages");
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].getKey("/Contents").getRawStreamData()->getSize(), want[i].size()) << i;
        auto data = pages[i].getKey("/Contents").getRawStreamData();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()), want[i]) << i;
        EXPECT_EQ(pages[i].getKey("/Parent").getObjGen(), root.getObjGen()) << i;
    }
    EXPECT_EQ(root.getKey("/Count").getIntValue(), 3);

    // The second part's references point at its own objects under their new numbers;
    // strings, names and comments that look like references are left as they were.
    QPDFObjectHandle resources = pages[0].getKey("/Resources");
    EXPECT_EQ(resources.getKey("/Names").getArrayItem(0).getStringValue(), "see 3 0 R ) 7 0 R");
    EXPECT_EQ(resources.getKey("/Names").getArrayItem(1).getStringValue(), "3 0 R");
    EXPECT_EQ(resources.getKey("/Pages").getArrayItem(0).getObjGen(), pages[0].getObjGen());
    EXPECT_EQ(resources.getKey("/Pages").getArrayItem(1).getObjGen(), pages[2].getObjGen());
    EXPECT_EQ(resources.getKey("/F3").getName(), "/X5");
    EXPECT_EQ(resources.getKey("/Deep").getKey("/Deeper").getArrayItem(0).getObjGen(),
              pages[0].getKey("/Contents").getObjGen());
    EXPECT_NE(joined.find("% 9 0 R stays a comment"), std::string::npos);

    // The first part's information dictionary and catalog; the second's are gone.
    EXPECT_EQ(q.getTrailer().getKey("/Info").getKey("/Title").getStringValue(), "Part A");
    EXPECT_EQ(joined.find("Part B"), std::string::npos);
}

TEST(JoinDrawnDocuments, RefusesPartsItCannotJoinSafely) {
    std::string joined;
    // The order names more (or fewer) pages than a part drew, or a part that is not there.
    EXPECT_NE(qv::JoinDrawnDocuments({PartA(), PartB()}, {1, 0}, joined), "");
    EXPECT_NE(qv::JoinDrawnDocuments({PartA(), PartB()}, {0, 1, 1, 0}, joined), "");
    EXPECT_NE(qv::JoinDrawnDocuments({PartA(), PartB()}, {1, 0, 2}, joined), "");
    // A part whose table points past its objects.
    std::string damaged = PartB();
    size_t row = damaged.find(" 00000 n", damaged.rfind("\nxref\n")) - 1;
    damaged[row] = damaged[row] == '9' ? '8' : static_cast<char>(damaged[row] + 1);
    EXPECT_NE(qv::JoinDrawnDocuments({PartA(), damaged}, {1, 0, 1}, joined), "");
    // A part referring to an object the join leaves out (its information dictionary).
    std::string dangling = PartB();
    dangling.replace(dangling.find("/Contents 9 0 R"), 15, "/Contents 6 0 R");
    EXPECT_NE(qv::JoinDrawnDocuments({PartA(), dangling}, {1, 0, 1}, joined), "");
    // One part is the part itself.
    ASSERT_EQ(qv::JoinDrawnDocuments({PartB()}, {0, 0}, joined), "");
    qv::DrawnTable table;
    EXPECT_TRUE(qv::ReadDrawnTable(joined, table));
}

// `data` in the zlib format without compression (stored blocks), as a drawing
// library at its lowest level would leave it: larger than any compression of it.
std::string StoredZlib(const std::string& data) {
    std::string out = "\x78\x01";
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(data.size() - at, 65535);
        out.push_back(at + n == data.size() ? '\x01' : '\x00');
        out.push_back(static_cast<char>(n & 0xff));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xff));
        out.push_back(static_cast<char>((~n >> 8) & 0xff));
        out.append(data, at, n);
        at += n;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = (b << 16) | a;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((adler >> shift) & 0xff));
    return out;
}

std::string Inflate(const std::string& data) {
    std::string out;
    Pl_String sink("inflated", nullptr, out);
    Pl_Flate flate("inflate", &sink, Pl_Flate::a_inflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    return out;
}

// The stream data and the declared length of a packed stream object's text.
void StreamOf(const std::string& text, std::string& data, long long& length) {
    const size_t key = text.find("/Length ");
    ASSERT_NE(key, std::string::npos) << text;
    length = std::stoll(text.substr(key + 8));
    const size_t start = text.find("stream\n");
    const size_t stop = text.rfind("endstream");
    ASSERT_TRUE(start != std::string::npos && stop != std::string::npos && stop > start) << text;
    data = text.substr(start + 7, stop - start - 7);
    while (!data.empty() && (data.back() == '\n' || data.back() == '\r')) data.pop_back();
}

TEST(PackDrawnObjects, CompressesFlateStreamsAgainToTheSameBytesAndLeavesOthersAsDrawn) {
    std::string content;
    for (int i = 0; i < 400; ++i) content += "BT /f-0-0 1 Tf 12 0 0 12 72 " + std::to_string(700 - i) + " Tm [(line)] TJ ET\n";
    const std::string stored = StoredZlib(content);
    ASSERT_EQ(Inflate(stored), content) << "the hand-made zlib data is valid";
    std::string damaged = stored;
    damaged.back() = static_cast<char>(damaged.back() ^ 0x01);  // its check sum no longer holds
    const std::string chained = "<< /Length " + std::to_string(stored.size()) +
                                "\n   /Filter [ /FlateDecode /ASCIIHexDecode ] >>\nstream\n" + stored + "\nendstream";
    const std::string pdf = HandMade(
        {"<< /Type /Pages\n   /Kids [ 3 0 R ]\n   /Count 1\n>>", "<< /Type /Catalog\n   /Pages 1 0 R\n>>",
         "<< /Type /Page\n   /Parent 1 0 R\n   /MediaBox [ 0 0 612 792 ]\n   /Contents [ 4 0 R 6 0 R 8 0 R 9 0 R ]\n"
         "   /Resources << >>\n>>",
         "<< /Length 5 0 R\n   /Filter /FlateDecode\n>>\nstream\n" + stored + "\nendstream",
         std::to_string(stored.size()),
         "<< /Length " + std::to_string(damaged.size()) + "\n   /Filter /FlateDecode\n>>\nstream\n" + damaged +
             "\nendstream",
         "<< /Title (Packed) >>", Stream(kA1, 10),
         chained,
         std::to_string(kA1.size())},
        2, 7);
    qv::DrawnTable table;
    ASSERT_TRUE(qv::ReadDrawnTable(pdf, table));
    qv::PackedDrawnObjects packed;
    ASSERT_TRUE(qv::PackDrawnObjects(pdf, table, nullptr, packed));

    // The one-filter stream: whole, smaller, its length its new data's, the same bytes decoded.
    ASSERT_EQ(packed.kind[4], qv::PackedDrawnObjects::kWhole);
    EXPECT_EQ(packed.rest[4], -1);
    std::string data;
    long long length = 0;
    StreamOf(packed.text[4], data, length);
    EXPECT_EQ(length, static_cast<long long>(data.size()));
    EXPECT_LT(data.size(), stored.size() / 4);
    EXPECT_EQ(Inflate(data), content);
    EXPECT_EQ(packed.kind[5], qv::PackedDrawnObjects::kNone) << "its length object is left out";

    // Data that does not inflate whole, no filter, and a chain of filters: as drawn.
    for (size_t num : {size_t{6}, size_t{8}, size_t{9}}) {
        ASSERT_EQ(packed.kind[num], qv::PackedDrawnObjects::kWhole) << num;
        EXPECT_GE(packed.rest[num], 0) << "object " << num << " keeps its drawn bytes";
    }
}

}  // namespace
