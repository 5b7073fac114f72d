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

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/ui.h"
#include "pdf/finishing.h"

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
        // Set: the destination `target` is in this other file (a part of the same job
        // split in several files), named as it sits beside this one.
        std::string file = {};
    };
    // An outline item; ids are positions in `outline` + 1, parent 0 is the top level.
    // Items are written closed, each pointing at its destination.
    struct OutlineItem {
        int parent = 0;
        std::string title;  // code page 1252
        std::string destination;
    };

    // The links as compact records: a long word index makes hundreds of thousands of
    // them. Each is 24 bytes: its page, its corner in points, its size in 1/64 point
    // (rounded up: the clickable area never shrinks) and its target packed four bits
    // a character when it is a line's name (digits, ':', '.', '-', up to 16 of them);
    // any other link (a web address, another file, a longer or other name, a size of
    // 1,024 points or more) keeps its target's characters in text blocks beside it.
    // Records and texts are kept in blocks (the list never copies what it holds to
    // grow); a Link is made when one is read.
    class LinkList {
    public:
        LinkList() = default;
        LinkList(std::initializer_list<Link> given) {
            for (const Link& l : given) push_back(l);
        }
        LinkList& operator=(std::initializer_list<Link> given) {
            clear();
            for (const Link& l : given) push_back(l);
            return *this;
        }
        void push_back(const Link& l);
        size_t size() const { return size_; }
        [[nodiscard]] bool empty() const { return size_ == 0; }
        void clear();
        Link operator[](size_t i) const;
        // The page of link i, without making the Link.
        int page(size_t i) const { return At(i).page; }

        class const_iterator {
        public:
            const_iterator(const LinkList* list, size_t i) : list_(list), i_(i) {}
            Link operator*() const { return (*list_)[i_]; }
            const_iterator& operator++() {
                ++i_;
                return *this;
            }
            bool operator!=(const const_iterator& o) const { return i_ != o.i_; }
            bool operator==(const const_iterator& o) const { return i_ == o.i_; }

        private:
            const LinkList* list_;
            size_t i_;
        };
        const_iterator begin() const { return {this, 0}; }
        const_iterator end() const { return {this, size_}; }

    private:
        struct Record {
            int32_t page;
            float left, top;
            uint16_t width, height;  // 1/64 point; kWide: in the link's Other record
            uint64_t target;         // 4 bits a character (kEnd after the last); first kEnd: Other record (target >> 4)
        };
        // A link whose target or size does not fit a record.
        struct Other {
            float width, height;
            uint32_t block;  // the text block holding the target, and where in it
            uint32_t at;
            uint32_t length : 31;
            uint32_t uri : 1;
            uint32_t file;  // 0: none, else files_[file - 1]
        };
        static constexpr uint16_t kWide = 0xFFFF;
        static constexpr uint64_t kEnd = 0xF;
        static constexpr size_t kRecordsPerBlock = 1 << 14;
        static constexpr size_t kTextBlock = 1 << 18;
        const Record& At(size_t i) const { return records_[i / kRecordsPerBlock][i % kRecordsPerBlock]; }
        std::vector<std::unique_ptr<Record[]>> records_;
        std::vector<Other> others_;
        std::vector<std::string> texts_;  // blocks of about kTextBlock characters (a longer target: one of its own)
        std::vector<std::string> files_;  // the other files links lead to
        size_t size_ = 0;
    };

    double pageHeight = 792;  // points
    // In blocks (a deque) rather than one array: a job with a bookmark per line has tens
    // of thousands, and an array growing to hold them would copy them and keep up to
    // twice their room.
    std::deque<Destination> destinations;
    LinkList links;
    std::deque<OutlineItem> outline;
    // Each page's label by 0-based page (code page 1252); a page without one (empty or
    // beyond the list) is labelled by its place in the file, 1, 2, ...
    std::vector<std::string> pageLabels;
    // The document title viewers show (code page 1252); empty: the drawn document's.
    std::string title;
    // A filing copy's author (code page 1252; empty: the program's name).
    std::string author;

    [[nodiscard]] bool empty() const { return destinations.empty() && links.empty() && outline.empty(); }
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
[[nodiscard]] bool WriteFinishedPdf(const std::string& drawn, const PdfNavigation& navigation,
                                    const PdfSecurity& security, const std::string& path, UserInterface& ui,
                                    const std::string& shownName = {}, bool filingCopy = false);

// The /PageLabels number tree's text for `labels` (one per page): runs of pages whose
// labels count on by one in decimal or roman numerals after a common prefix share one
// range. Empty when there are no labels.
std::string PageLabelTree(const std::vector<std::string>& labels);

// A PDF date ("D:YYYYMMDDHHmmSS" with an optional "Z" or "+HH'mm'") as an XMP date
// ("YYYY-MM-DDTHH:mm:SS+HH:mm"); empty when it is not a date.
std::string XmpDateFromPdfDate(const std::string& pdfDate);

// The sRGB ICC profile of a filing copy's output intent (Little CMS, version 2.1),
// dated in its header at SOURCE_DATE_EPOCH when that is set (see SourceDateEpoch),
// else at the time it is made. Empty when it cannot be made.
std::string SrgbIccProfile();

// The file of part `part` (from 1) of a job split in several files: "NAME-2.PDF"
// beside "NAME.PDF".
std::string SplitPartPath(const std::string& path, int part);

// Writes the job as parts of at most `maxBytes` each, cut at page boundaries (the job
// written as one file took `wholeBytes`):
// `workPath(k)` is where part k (from 1) is written, `fileName(k)` the name it has
// beside the others (what links from another part name). Each part has the named
// destinations and the bookmarks of its own pages; the pages from the first that
// carries a link to a page before it (the word index) all go into the last part,
// and a link to a destination in another part leads to that file and destination;
// the page labels continue from part to part. `filingCopy` as WriteFinishedPdf's.
// `firstPages` receives each part's first page (0-based).
// Returns the number of parts written (the user told why when 0). A part over
// `maxBytes` (the word index alone may be) is written and the user is told.
int WriteSplitPdf(const std::string& drawn, const PdfNavigation& navigation, const PdfSecurity& security,
                  int64_t maxBytes, int64_t wholeBytes, const std::function<std::string(int)>& workPath,
                  const std::function<std::string(int)>& fileName, UserInterface& ui, const std::string& shownName,
                  bool filingCopy = false, std::vector<int>* firstPages = nullptr);

}  // namespace qv
