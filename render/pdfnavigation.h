// The navigation of a PDF document (named destinations, link annotations and the
// outline) kept as compact records while the pages are drawn, and the one pass that
// writes the finished file: the drawn pages as they are, then every navigation object
// packed into compressed object streams with a cross-reference stream, encrypted
// while it is written when the file is to be encrypted.
//
// Drawing libraries that keep a structure per link and per destination until the
// document ends (and a finishing pass that holds every object of the file at once)
// need memory in proportion to the links; these records take a few dozen bytes each
// and the objects are written in batches.
#pragma once

#include <string>
#include <vector>

#include "common/ui.h"
#include "render/finishing.h"

namespace qv {

struct PdfNavigation {
    // A named destination: the 0-based page and the top of the view in points from
    // the sheet's top edge.
    struct Destination {
        std::string name;
        int page = 0;
        float top = 0;
    };
    // A link: a rectangle in points from the sheet's top-left corner, to a named
    // destination, or to a URI when `uri` is set.
    struct Link {
        int page = 0;
        float left = 0, top = 0, width = 0, height = 0;
        std::string target;
        bool uri = false;
    };
    // An outline item; ids are positions in `outline` + 1, parent 0 is the top level.
    // Items are written closed, each pointing at its destination.
    struct OutlineItem {
        int parent = 0;
        std::string title;  // code page 1252
        std::string destination;
    };

    double pageHeight = 792;  // points
    std::vector<Destination> destinations;
    std::vector<Link> links;
    std::vector<OutlineItem> outline;
    // Each page's label by 0-based page (code page 1252); a page without one (empty or
    // beyond the list) is labelled by its place in the file, 1, 2, ...
    std::vector<std::string> pageLabels;
    // The document title viewers show (code page 1252); empty: the drawn document's.
    std::string title;
    // A filing copy's author (code page 1252; empty: the program's name).
    std::string author;

    bool empty() const { return destinations.empty() && links.empty() && outline.empty(); }
    void clear() {
        destinations.clear();
        links.clear();
        outline.clear();
        pageLabels.clear();
        title.clear();
        author.clear();
    }
};

// Writes the finished file `path` from `drawn` (the document as the drawing library
// made it, pages and resources only): the drawn objects are repaired and compressed,
// the navigation added, and the whole encrypted by `security` (AES-128, a private
// random owner password). The file is replaced safely; false when it cannot be made
// (the user was told, caption "Quorvanta - PDF Error", with the system's reason).
// `shownName` is the name the messages give the file (empty: `path`).
//
// Every file opens on its bookmarks (when it has any) and shows its title; its pages
// carry their labels. With `filingCopy` the file is written to PDF/A-2 level B (see
// docs/pdfa.md): never encrypted (`security` is not applied), with its XMP metadata
// and an sRGB output intent, its link annotations printable, no link to a web address
// (the text stays, without the link) and no image asking to be interpolated.
bool WriteFinishedPdf(const std::string& drawn, const PdfNavigation& navigation, const PdfSecurity& security,
                      const std::string& path, UserInterface& ui, const std::string& shownName = {},
                      bool filingCopy = false);

// The /PageLabels number tree's text for `labels` (one per page): runs of pages whose
// labels count on by one in decimal or roman numerals after a common prefix share one
// range. Empty when there are no labels.
std::string PageLabelTree(const std::vector<std::string>& labels);

// A PDF date ("D:YYYYMMDDHHmmSS" with an optional "Z" or "+HH'mm'") as an XMP date
// ("YYYY-MM-DDTHH:mm:SS+HH:mm"); empty when it is not a date.
std::string XmpDateFromPdfDate(const std::string& pdfDate);

// The sRGB ICC profile of a filing copy's output intent (Little CMS, version 2.1).
// Empty when it cannot be made.
std::string SrgbIccProfile();

}  // namespace qv
