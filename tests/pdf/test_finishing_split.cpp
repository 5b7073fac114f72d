// A job written as several files of at most a given size: cut at page boundaries,
// each part with the destinations and bookmarks of its own pages, the index pages
// (those linking back to earlier pages) in the last part, and every link to a page of
// another part leading to that file, where the destination it names is on that page;
// the page labels continue.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include <map>

#include "common/files.h"
#include "pdf/pdfnavigation.h"
#include "tests/support/finishing_support.h"
#include "tests/support/testsupport.h"

namespace {

constexpr int kPages = 30;
constexpr int kIndexPages = 3;  // the last pages: each links to every tenth page

// A destination on every page, a bookmark for each under one top item, and index
// pages at the end linking to every page's destination.
qv::PdfNavigation Navigation() {
    qv::PdfNavigation nav;
    nav.outline.push_back({0, "Transcript", "p1"});
    for (int p = 0; p < kPages; ++p) {
        const std::string name = "p" + std::to_string(p + 1);
        nav.destinations.push_back({name, p, 100.0f + static_cast<float>(p)});
        nav.outline.push_back({1, "Page " + std::to_string(p + 1), name});
    }
    for (int p = 0; p < kPages; ++p) {
        const int page = kPages - kIndexPages + p % kIndexPages;
        nav.links.push_back({page, 72, 100.0f + 14.0f * static_cast<float>(p / kIndexPages), 40, 12,
                             "p" + std::to_string(p + 1), false});
    }
    nav.links.push_back({kPages - 1, 72, 700, 80, 12, "https://example.invalid/", true});
    // The printed page numbers of a second volume: "2:1", "2:2", ...
    for (int p = 0; p < kPages; ++p) nav.pageLabels.push_back("2:" + std::to_string(p + 1));
    return nav;
}

struct Part {
    int pages = 0;
    std::map<std::string, std::pair<int, double>> destinations;  // name -> page in the part, top
    std::vector<std::string> bookmarks;                          // titles, depth first
    std::vector<std::string> labels;                             // each page's label
};

Part ReadPart(const std::string& path) {
    Part part;
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    part.pages = static_cast<int>(pages.size());
    std::map<QPDFObjGen, int> index;
    for (size_t i = 0; i < pages.size(); ++i) index[pages[i].getObjectHandle().getObjGen()] = static_cast<int>(i);
    QPDFObjectHandle names = pdf.getRoot().getKey("/Names").getKey("/Dests");
    if (names.isDictionary()) {
        QPDFNameTreeObjectHelper tree(names, pdf);
        for (auto [name, dest] : tree)
            part.destinations[name] = {index.at(dest.getArrayItem(0).getObjGen()),
                                       dest.getArrayItem(3).getNumericValue()};
    }
    QPDFPageLabelDocumentHelper labels(pdf);
    for (int k = 0; k < part.pages; ++k) {
        QPDFObjectHandle label = labels.getLabelForPage(k);
        std::string text;
        if (label.isDictionary()) {
            if (label.getKey("/P").isString()) text = label.getKey("/P").getUTF8Value();
            if (label.getKey("/S").isName() && label.getKey("/S").getName() == "/D")
                text += std::to_string(label.getKey("/St").isInteger() ? label.getKey("/St").getIntValue() : 1);
        }
        part.labels.push_back(text);
    }
    QPDFOutlineDocumentHelper outlines(pdf);
    std::function<void(std::vector<QPDFOutlineObjectHelper>)> walk = [&](std::vector<QPDFOutlineObjectHelper> items) {
        for (auto& item : items) {
            part.bookmarks.push_back(item.getTitle());
            walk(item.getKids());
        }
    };
    walk(outlines.getTopLevelOutlines());
    return part;
}

TEST(SplitFile, AJobSplitInThreeKeepsEveryReferenceLandingOnItsPage) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    fintest::MakePdf(dir / "drawn.pdf", kPages);
    const std::string drawn = qvtest::ReadFile(dir / "drawn.pdf");
    const qv::PdfNavigation nav = Navigation();
    ASSERT_TRUE(qv::WriteFinishedPdf(drawn, nav, qv::PdfSecurity{}, dir / "whole.pdf", ui));
    const int64_t whole = qv::FileSize(dir / "whole.pdf");
    const int64_t cap = whole * 55 / 100;

    auto path = [&](int k) { return qv::SplitPartPath(dir / "JOB.PDF", k); };
    auto name = [&](int k) { return qv::FileNameOf(path(k)); };
    const int written = qv::WriteSplitPdf(drawn, nav, qv::PdfSecurity{}, cap, whole, path, name, ui, "JOB.PDF");
    ASSERT_EQ(written, 3);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(name(2), "JOB-2.PDF");
    EXPECT_FALSE(qv::FileExists(path(4)));

    std::vector<Part> parts;
    std::vector<int> firstPage;  // of the job, by part
    int pages = 0;
    for (int k = 1; k <= 3; ++k) {
        std::string out, err;
        EXPECT_EQ(fintest::Run("qpdf", {"--check", path(k)}, out, err), 0) << out << err;
        EXPECT_LE(qv::FileSize(path(k)), cap) << k;
        parts.push_back(ReadPart(path(k)));
        firstPage.push_back(pages);
        pages += parts.back().pages;
        EXPECT_GT(parts.back().pages, 0);
    }
    ASSERT_EQ(pages, kPages);
    EXPECT_GE(parts[2].pages, kIndexPages);  // the index pages are all in the last part

    // Each part: the destinations and the bookmarks of its own pages, on those pages.
    for (size_t k = 0; k < parts.size(); ++k) {
        EXPECT_EQ(parts[k].destinations.size(), static_cast<size_t>(parts[k].pages)) << k;
        for (int p = 0; p < parts[k].pages; ++p) {
            const int jobPage = firstPage[k] + p;
            const std::string dest = "p" + std::to_string(jobPage + 1);
            ASSERT_TRUE(parts[k].destinations.count(dest)) << dest;
            EXPECT_EQ(parts[k].destinations[dest].first, p);
            // The page labels continue from part to part.
            EXPECT_EQ(parts[k].labels[static_cast<size_t>(p)], "2:" + std::to_string(jobPage + 1));
            EXPECT_NEAR(parts[k].destinations[dest].second, 792 - 100 - jobPage, 0.01);
            EXPECT_NE(std::find(parts[k].bookmarks.begin(), parts[k].bookmarks.end(),
                                "Page " + std::to_string(jobPage + 1)),
                      parts[k].bookmarks.end());
        }
        EXPECT_EQ(parts[k].bookmarks.size(), static_cast<size_t>(parts[k].pages) + (k == 0 ? 1 : 0)) << k;
    }

    // Every reference of the index: in its own part a link to the destination, in
    // another a link to that file; either way the destination is on the page it names.
    QPDF last;
    last.processFile(path(3).c_str());
    int references = 0, remote = 0;
    for (auto& page : QPDFPageDocumentHelper(last).getAllPages()) {
        for (auto& link : page.getAnnotations("/Link")) {
            QPDFObjectHandle annot = link.getObjectHandle();
            std::string file = name(3), dest;
            if (annot.getKey("/Dest").isString()) {
                dest = annot.getKey("/Dest").getUTF8Value();
            } else {
                QPDFObjectHandle action = annot.getKey("/A");
                const std::string kind = action.getKey("/S").getName();
                if (kind == "/URI") continue;
                ASSERT_EQ(kind, "/GoToR");
                file = action.getKey("/F").getUTF8Value();
                dest = action.getKey("/D").getUTF8Value();
                ++remote;
            }
            ++references;
            const int jobPage = std::stoi(dest.substr(1)) - 1;
            size_t k = 0;
            while (k + 1 < parts.size() && firstPage[k + 1] <= jobPage) ++k;
            EXPECT_EQ(file, name(static_cast<int>(k) + 1)) << dest;
            ASSERT_TRUE(parts[k].destinations.count(dest)) << dest << " in " << file;
            EXPECT_EQ(parts[k].destinations[dest].first, jobPage - firstPage[k]) << dest;
        }
    }
    EXPECT_EQ(references, kPages);
    EXPECT_EQ(remote, firstPage[2]);
}

// A limit below any page still gives parts, a page each, and the user is told that a
// part is larger than the limit.
TEST(SplitFile, APartThatCannotBeCutFurtherIsWrittenAndTold) {
    qvtest::TempDir dir;
    qv::ScriptedUserInterface ui;
    fintest::MakePdf(dir / "drawn.pdf", 4);
    const std::string drawn = qvtest::ReadFile(dir / "drawn.pdf");
    qv::PdfNavigation nav;
    auto path = [&](int k) { return qv::SplitPartPath(dir / "tiny.pdf", k); };
    auto name = [&](int k) { return qv::FileNameOf(path(k)); };
    const int parts = qv::WriteSplitPdf(drawn, nav, qv::PdfSecurity{}, 100, 4000, path, name, ui, "tiny.pdf");
    EXPECT_EQ(parts, 4);
    for (int k = 1; k <= parts; ++k) EXPECT_TRUE(qv::FileExists(path(k))) << k;
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_NE(ui.shown[0].text.find("tiny.pdf"), std::string::npos) << ui.shown[0].text;
}

}  // namespace
