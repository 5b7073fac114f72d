// Joining documents drawn side by side: hand-made parts in the drawing library's
// plain form, with strings, names, comments and stream data that look like
// references, joined and read back with qpdf.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdio>

#include "pdf/pdfdrawn.h"
#include "tests/support/finishing_support.h"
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

// NOLINTBEGIN(bugprone-suspicious-missing-comma): an object's text written on two lines
// One page.
std::string PartA() {
    return HandMade({"<< /Type /Pages\n   /Kids [ 3 0 R ]\n   /Count 1\n>>", "<< /Type /Catalog\n   /Pages 1 0 R\n>>",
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
// NOLINTEND(bugprone-suspicious-missing-comma)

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

}  // namespace
