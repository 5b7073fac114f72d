// The condensed side composer: transcript pages shrunk into framed cells, several to a
// side, each with its own line numbers; the side header, footer, page caption and job
// name; the frame of the word index pages in narrow columns (printcore/indexpages.h draws
// the listing in them); and, in PDF output, the bookmarks and links of the document
// outline.
//
// All positions are device units of the output device, origin at the top-left of the
// printable area, text placed by its top-left corner; integer arithmetic, divisions
// truncate toward zero.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/infofile.h"
#include "condensed/geometry.h"
#include "printcore/indexpages.h"
#include "printcore/picturecache.h"
#include "printcore/runrender.h"
#include "render/printdevice.h"
#include "transcript/aitfile.h"
#include "transcript/attributes.h"
#include "transcript/dotcommands.h"
#include "transcript/pages.h"
#include "transcript/reader.h"

namespace qv {

class UserInterface;
class WordIndex;

// What the print options decided for a run.
struct CondensedOptions {
    int pagesPerSide = 4;  // 2, 4, 6, 8
    PageOrder order = PageOrder::LeftToRight;
    BindAt bind = BindAt::None;
    bool withNotes = false;
    bool landscape = false;
    bool legalPaper = false;
    bool doubleSided = false;
    bool dontPrintReverse = false;
    char wordIndex = 'Y';         // 'Y' with, 'N' without, 'O' index only
    int32_t beginPageNumber = 0;  // index only: the first "Page:" number, 0 = none
    std::string headerText;       // side header
    std::string footerText;       // side footer
    bool removeHeaderText = false;
    bool printTimeStamps = false;
    bool upperCase = false;
    bool printRedacted = true;  // false: redacted characters print as '*'
    bool formatQuotes = false;
    bool fontAutoSize = false;
    bool roughDraft = false;
    bool pdf = false;
    std::string pdfName;  // without extension
    bool digitallySign = false;
    bool dontAskToViewPdf = false;
    bool printToFile = false;
    int copies = 1;
    std::string jobName;      // printed on every side
    PageSelection selection;  // the pages to print (all pages unless set)

    CondensedOptions() { SelectAllPages(selection); }
    [[nodiscard]] bool IndexWanted() const { return wordIndex == 'Y' || wordIndex == 'O'; }
    [[nodiscard]] bool IndexOnly() const { return wordIndex == 'O'; }
};

// Where the signature goes, recorded at the .ES line.
struct CondensedSignature {
    bool seen = false;
    int32_t cellCounter = 0;  // cells placed when the .ES line was met
    int x = 0, y = 0;         // twips from the page's top-left
    int width = 4320, height = 480;
};

// The measures of the text font's characters as the fitting uses them.
struct CharWidths {
    int w[256] = {};
};

class CondensedComposer {
public:
    // `info` is the job's information record: the composer never changes it. Each copy
    // works on its own copy (PassRecord), which the copy's reader updates as its dot
    // commands change headers and footers and in which the composer rebuilds the
    // header lines; `volumes` is the transcript's volume table.
    CondensedComposer(PrintDevice& device, const InfoRecord& info, const CondensedOptions& options,
                      const VolumeTable& volumes, UserInterface& ui);
    ~CondensedComposer();
    CondensedComposer(const CondensedComposer&) = delete;
    CondensedComposer& operator=(const CondensedComposer&) = delete;

    // ---- Start of the run -----------------------------------------------------
    // Reads the device measures, makes the two pens and the first text font (with
    // Font Auto Size a first estimate from the side width).
    void StartRun();
    // The line-length pass for one line that is not a dot command: updates the
    // longest line in characters and the widest in device units. Returns the length
    // of the line's printable characters (for the too-long check).
    int MeasureLine(const char* line);
    // After the pass: reserves the line-number column, makes the header, footer and
    // heading fonts and computes the geometry (with Font Auto Size the text font is
    // made again from the cell width).
    void FinishLayout();

    // ---- Copies ---------------------------------------------------------------------
    // Resets the counters of a copy (cell counter, new side needed, front side, column
    // and row, bookmark parents) and creates the "Volumes" bookmark when due.
    void StartCopy(int copyIndex);
    // A selection entry begins printing (with the running volume number).
    void EntryStart(TranscriptReader& reader, int volume);
    // The running volume went up without a chosen volume.
    void VolumeChanged(int volume);
    // A line passed over below an entry's begin page: attributes carry on.
    void SkipLine(TranscriptReader& reader);
    // Prints one line read inside the selection.
    void PrintLine(TranscriptReader& reader, int volume, WordIndex* index);
    // Completes the transcript page in progress (the end of a selection entry).
    void CompletePage(TranscriptReader& reader);
    // A side that is only partly filled at the end of a copy gets its footer.
    void CompleteSide();
    // Double-sided: one empty side when the next side would be a back side.
    void EmptyBackSideIfNeeded();
    // The word index pages after the transcript sides of a copy.
    void PrintIndexPages(WordIndex& index);

    // ---- Results --------------------------------------------------------------------
    const CondensedGeometry& geometry() const { return g_; }
    int maxChars() const { return maxChars_; }
    int maxWidth() const { return maxWidth_; }
    int cw() const { return cw_; }
    int lh0() const { return lh0_; }
    int maxCharWidth() const { return maxCw_; }
    int indexLineHeight() const { return h_; }
    int headingHeight() const { return heading_.tm.height; }
    int32_t indexColumnWidth() const { return indexColW_; }
    int32_t lowestPage() const { return lowest_; }
    int32_t highestPage() const { return highest_; }
    int32_t cellCounter() const { return cellCounter_; }
    int sidesPrinted() const { return sides_; }
    const CondensedSignature& signature() const { return signature_; }
    // The page (1-based side of the output) the signature goes on.
    int SignatureSide() const;
    [[nodiscard]] bool frontSide() const { return frontSide_; }

    // The footer table the reader fills (the layout's footer lines).
    char (*FooterTable())[FOOTER_TABLE_ENTRY] { return layout_.footerLines; }
    // The record of the copy StartCopy started: the job's record as the copy's dot
    // commands change it (the copy's reader works on it).
    InfoRecord& PassRecord() { return info_; }
    // Set before the run: the bookmark source file's entries (PDF output).
    void SetBookmarkSource(const AitFile* ait);
    // The signature picture to draw at the .ES line ("" none).
    void SetSignaturePicture(const std::string& path) { signaturePicture_ = path; }
    // Time stamps switched off after the check before printing.
    void SetTimeStamps(bool on) { timeStamps_ = on; }
    [[nodiscard]] bool timeStamps() const { return timeStamps_; }
    // Lowest and highest pages printed start as 9999999 and 0 for the run.
    void ResetPageRange() {
        lowest_ = 9999999;
        highest_ = 0;
    }

private:
    struct RunFont {
        int id = 0;
        TextMetrics tm;
    };
    struct Logo {
        bool set = false;
        std::string picture;
        int x = 0, y = 0, width = 0, height = 0;  // y: top, or negative for bottom alignment
        bool failed = false;                      // told once that the file is missing
    };

    // Fonts.
    FontRequest TextFontRequest(bool autoSize, int autoWidth) const;
    // The text font's request as the cells use it (with Font Auto Size: the width
    // cellW / maxChars); run fonts and link lines are made from it.
    FontRequest CellFontRequest() const;
    RunFont MakeFont(const FontRequest& request);
    void Release(RunFont& font);
    void MakeTextFont();
    void MeasureCharWidths();
    int FontHeightFor(int points) const;

    // Cells.
    int32_t LeftEdge() const;
    void CellStart(TranscriptReader& reader);
    void CellEnd(TranscriptReader& reader, bool full);
    void StartSide();
    void EndSide();
    void DrawFrames();
    // The side header or footer, centred on the side in its font and colour; the text
    // font is selected after it.
    void DrawSideText(const std::string& text, const RunFont& font, Colour colour, int y);
    void DrawHeaderLine(TranscriptReader& reader);
    void DrawPrefix(int number, bool blank);
    void DrawLogos();
    // An .IM picture: drawn in its cell where it stands, or, before its cell is open,
    // at the top of that cell.
    struct InlinePicture {
        std::string picture;
        int column = 0, width = 0, height = 0;  // in character widths and line units
        int halfLines = 0;                      // drawn this many half-lines below the current y
        std::string bookmark;                   // PDF: a top-level bookmark
    };
    void InlinePictureCommand(const TranscriptReader& reader);
    void DrawInlinePicture(const InlinePicture& picture);
    // PDF: the bookmarks that wait for a page to point at.
    void NavigationAtDrawingPoint();
    AttributeScanOptions ScanOptions() const;

    // Lines.
    void DotEffect(TranscriptReader& reader);
    void PrintTextLine(TranscriptReader& reader, int volume, WordIndex* index);
    // `halfLine`: a line of a single-spaced section, which has one line unit (lineH) of
    // height; drawn in the half-line font when the text font's characters are taller.
    void DrawFitted(int x, int y, std::string text, const std::vector<uint16_t>* bits, bool halfLine = false);
    RunStyle RunStyleOfLine(bool halfLine = false) const;
    // The text font's characters are taller than one line unit: at 6 and 8 pages a side
    // single-spaced lines (a title page) would be drawn over each other.
    int TextCharacterHeight() const;
    [[nodiscard]] bool HalfLineFontWanted() const;
    // The text font scaled to characters lineH high; made when first needed. A line in
    // it is the fitted line scaled by the same factor about the middle of the text
    // width (textWidth columns), so centred lines stay centred.
    FontRequest HalfLineFontRequest() const;
    const RunFont& HalfLineFont();
    std::vector<int> Advances(std::string& text) const;
    // Draws a picture through the job's picture cache; a failure is told, nothing drawn.
    void DrawBitmapOrTell(int x, int y, int width, int height, const std::string& picture);
    std::string LineBookmarkName(int32_t page, int line, int volume) const;
    [[nodiscard]] bool SeveralVolumesTogether() const { return volumes_.count >= 2 && volumes_.chosenVolume == 0; }
    [[nodiscard]] bool StyleAllowed(int k) const;

    // The condensed frame of the shared index pages: a side with the side header, the
    // "Page:" number, rules around the columns, the footer, the page range, the job
    // name and the guide words.
    int32_t IndexLeftEdge() const;
    IndexColumnsStart StartIndexPage();
    void EndIndexPage(const IndexGuideWords& guide);

    PrintDevice& dev_;
    const InfoRecord& jobInfo_;  // the job's record, as the print options left it
    InfoRecord info_;            // the pass record: jobInfo_ as this copy has changed it
    const CondensedOptions& opt_;
    const VolumeTable& volumes_;
    UserInterface& ui_;

    PageMeasures pm_;
    CondensedGeometry g_;
    int32_t W_ = 0, H_ = 0, offX_ = 0, offY_ = 0, dpiX_ = 0, dpiY_ = 0;
    int cw_ = 0, lh0_ = 0, maxCw_ = 0;
    bool proportional_ = false;
    int maxChars_ = 0;
    int maxWidth_ = 0;
    int32_t leftX_ = 0;  // the left edge of front sides (.PO may move it)

    RunFont text_, small_, header_, footer_, heading_, indexBold_, indexRegular_, link_;
    RunFont halfLine_;  // single-spaced lines when the text font is taller than lineH
    int dashPen_ = 0, boxPen_ = 0;
    CharWidths widths_;
    Colour headerColour_ = 0, footerColour_ = 0;
    std::string sideHeader_, sideFooter_;

    // Run and copy counters.
    int copy_ = 0;
    int column_ = 0, row_ = 0;
    int32_t cellCounter_ = 0;
    bool newSideNeeded_ = true;
    bool frontSide_ = true;
    bool sideOpen_ = false;
    bool cellOpen_ = false;
    int32_t firstOnSide_ = 0, lastOnSide_ = 0;
    int firstVolumeOnSide_ = 1;   // the volume of the side's first page
    bool captionTitled_ = false;  // the document title was taken from the header lines
    int32_t lowest_ = 9999999, highest_ = 0;
    int lastLine_ = 0;
    int x_ = 0, y_ = 0;
    int sides_ = 0;
    int32_t cellPage_ = 0;
    int currentVolume_ = 1;
    bool timeStamps_ = false;
    bool logosDrawn_ = false;

    // Per-run states carried over lines.
    AttributeState attrs_;
    HeaderFooterLayout layout_;
    bool headersRemoved_ = false;
    std::string headerSnapshot_[3];
    std::string cpText_;
    bool cpAsked_ = false;
    Logo logoHeader_, logoFooter_;
    std::vector<InlinePicture> pendingPictures_;  // .IM met while no cell was open
    std::string signaturePicture_;
    CondensedSignature signature_;
    PictureCache pictures_;  // sizes of the pictures drawn in this job

    // PDF navigation.
    const AitFile* ait_ = nullptr;
    std::unique_ptr<AitBookmarks> aitBookmarks_;
    int pageIndexRoot_ = 0, pageBookmark_ = 0, volumesRoot_ = 0;
    bool documentStarted_ = false;
    bool volumesWanted_ = false;
    int pendingVolume_ = 0;

    // Index pages.
    int32_t indexColW_ = 0;
    int indexColumns_ = 6;
    int h_ = 0;  // one index line
    int32_t indexPageNumber_ = 0;
    bool indexFinished_ = false;  // the index is made ready for printing once a run
};

}  // namespace qv
