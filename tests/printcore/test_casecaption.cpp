// The document title of a PDF: the case caption from the header lines.
#include <gtest/gtest.h>

#include "common/infofile.h"
#include "printcore/jobphases.h"

namespace {

TEST(CaseCaption, TheFirstHeaderLineWithTextWithoutItsMarks) {
    struct Case {
        const char* h1;
        const char* h2;
        const char* h3;
        const char* caption;
    };
    const Case cases[] = {
        {"~SMITH v. ACME FREIGHT LINES, INC.", "", "", "SMITH v. ACME FREIGHT LINES, INC."},
        {"   >  IN RE: ESTATE OF DOE   ", "", "", "IN RE: ESTATE OF DOE"},
        {"<Jones v. Jones", "", "", "Jones v. Jones"},
        // A first line with only the page number (its '#' as stored, or blanked) is
        // passed over.
        {"                                                          #", "~SMITH v. ACME", "", "SMITH v. ACME"},
        {"                                                           ", "", "<Third line", "Third line"},
        {"   ~   ", "  ", "", "job name"},
        {"", "", "", "job name"},
    };
    for (const Case& c : cases) {
        qv::InfoRecord info;
        qv::InitInfoRecord(info);
        info.setHeaderText(1, c.h1);
        info.setHeaderText(2, c.h2);
        info.setHeaderText(3, c.h3);
        EXPECT_EQ(qv::CaseCaption(info, "job name"), c.caption) << c.h1 << "|" << c.h2 << "|" << c.h3;
    }
}

}  // namespace
