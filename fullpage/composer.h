// The full-page composer: where everything goes on a VELMAR page (measures, fonts,
// frame, header and footer blocks, numbered lines, pictures), how one transcript line
// becomes ink (line prefix, question labels, time stamps, question and answer
// styling, attribute runs, quote format, redaction, confidential text, link lines),
// the word index pages and the PDF outline trees.
//
// All positions are device units of the output device, origin at the top-left of the
// printable area; integer arithmetic, divisions truncate.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/infofile.h"
#include "fullpage/commandline.h"
#include "printcore/indexpages.h"
#include "printcore/picturecache.h"
#include "printcore/signature.h"
#include "printcore/textexport.h"
#include "printcore/units.h"
#include "render/printdevice.h"
#include "transcript/aitfile.h"
#include "transcript/attributes.h"
#include "transcript/dotcommands.h"
#include "transcript/pages.h"
#include "transcript/reader.h"

namespace qv {

class UserInterface;
class WordIndex;

// The character extra space of a pitch text ("12" 0, "10" -dpi/60, "12.5" dpi/240).
int PitchExtra(const std::string& pitchText, int dpiX);
// The half-line of a half-line text ("8" gives dpi/6).
int HalfLineFromText(const std::string& halfLineText, int dpiY);
// The hundredths value both texts are read as: integer part × 100 + fraction, where
// a one-digit fraction counts ten times ("12.5" → 1250, "12.25" → 1225).
int HundredthsOfText(const std::string& text);
// Page numbers in roman numerals (.RN ON).
std::string RomanNumeral(int32_t n, bool upper);

// Time stamp text of a line: "00:00:00", or columns 31..38 of its companion line when
// that line has at least 39 characters.
std::string TimeStampOfLine(const TranscriptReader& reader);

// What a job decided for its output; fixed for the job.
struct ComposerOptions {
    bool pdf = false;
    bool roughDraft = false;
    TimeStampSide timeStamps = TimeStampSide::None;
    bool printRedacted = true;  // false: redacted characters print as '*'
    bool quoteFormat = false;
    bool wordIndex = false;        // the word index is wanted (page and line bookmarks in PDF)
    bool duplex = false;           // front/back index pages
    bool digitallySign = false;    // PDF: place esign.bmp at the .es line
    std::string signaturePicture;  // esign.bmp to draw at the .es line ("" none)
};

// Where the signature goes, recorded at the .es line (twips, page 1-based).
struct SignatureLine {
    bool seen = false;
    int page = 0;
    int x = 0, y = 0, width = 4320, height = 480;
};

// One positioned picture of a dot command.
struct PositionedPicture {
    std::string file;
    int x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool set() const { return !file.empty(); }
};

// The header or footer lines actually printed above or below the transcript lines.
struct PageBlock {
    static constexpr int kLines = 20;
    std::string lines[kLines];
    uint16_t marks[kLines] = {};
    std::string pageNumberText;
    int count = 0;
};

// The derived measures of a job (device units).
struct FullPageMeasures {
    int dpiX = 0, dpiY = 0;
    int horzRes = 0;  // printable width
    int physicalOffsetX = 0, physicalOffsetY = 0;
    int physicalHeight = 0;
    int extra = 0;  // character extra space
    int halfLine = 0;
    int sixth = 0;
    int frameTop = 0, frameLeft = 0, frameBottom = 0, frameRight = 0;
    int numberingLeft = 0;  // line-number column in tenths of an inch
    int textWidth = 0;
    int aveCharWidth = 0, charHeight = 0, maxCharWidth = 0, descent = 0;
    bool proportional = false;
    int oneX150 = 0, oneY150 = 0;
    int columnUnit() const { return aveCharWidth + extra; }
};

// How much wider than the PDF device's page (letter, or legal with the request bit)
// a PDF sheet must be for right-side time stamps to stay on it.
int RightTimeStampWidening(const InfoRecord& info, unsigned requests, UserInterface& ui);

class PageComposer {
public:
    // `info` is the job's information record: the composer never changes it. Each pass
    // works on its own copy (PassRecord), which the pass's reader updates as its dot
    // commands change headers, footers and page-number places.
    PageComposer(PrintDevice& device, const InfoRecord& info, const ComposerOptions& options, UserInterface& ui);
    ~PageComposer();
    PageComposer(const PageComposer&) = delete;
    PageComposer& operator=(const PageComposer&) = delete;

    // Measures, fonts and pens for the job (after the output device exists).
    void Prepare();
    // The time-stamp check before printing may turn stamps off for the job.
    void SetTimeStamps(TimeStampSide side);
    const ComposerOptions& options() const { return opt_; }
    // The footer texts the reader fills (its footerTable).
    char (*FooterTable())[FOOTER_TABLE_ENTRY] { return layout_.footerLines; }
    // The record of the pass BeginPass started: the job's record as the pass's dot
    // commands change it (the pass's reader works on it).
    InfoRecord& PassRecord() { return info_; }
    // Deletes the fonts and pens.
    void Release();
    const FullPageMeasures& measures() const { return m_; }
    // The width right time stamps need beyond the printable width (0 when they fit).
    int RightTimeStampOverhang() const;

    // ---- job-wide inputs the driver keeps up to date
    const VolumeTable* volumes = nullptr;     // for page tags and bookmark titles
    const AitFile* bookmarkSource = nullptr;  // PDF: the .ait entries
    std::string confidentialText = "Confidential Information";
    // Receives every transcript page as its lines are printed (the text exports);
    // null: nothing is collected.
    PrintedPageSink* printedPages = nullptr;

    // ---- pass control
    // A new pass: page state, tag state, the pass's switches, and a pass record
    // copied afresh from the job's record.
    void BeginPass(bool replaceConfidential, WordIndex* collectIndex);
    // The running volume number of the walk (1-based).
    void SetRunningVolume(int volume) { runningVolume_ = volume; }
    // A selection entry starts at the reader's line: that line closes no page, and
    // the header and footer lines are rebuilt.
    void BeginEntry(TranscriptReader& reader);
    // A line of a selected page: dot commands, page starts and ends, text lines.
    void HandleLine(TranscriptReader& reader);
    // A text line read but not printed: only the tag state carries on.
    void SkipLine(TranscriptReader& reader);
    // Ends the page in progress, if any.
    void FinishPage();
    [[nodiscard]] bool PageOpen() const { return pageOpen_; }
    // Outputs one empty page (double-sided padding).
    void EmptyPage();
    int pagesOutput() const { return pagesOutput_; }

    // ---- PDF outline
    // Before the first page: the "Index" and "Exhibits" roots the .ait file asks for.
    void DocumentStartBookmarks();
    // At the start of a pass with several volumes or .VL commands: the "Volumes" root.
    void CreateVolumesRoot();
    // A volume begins (no .VL commands, all volumes printed).
    void VolumeBookmark(int volume);

    // ---- word index pages
    void PrintWordIndexPages(WordIndex& index, int volumeCount, bool severalVolumesTogether);

    // ---- what the job driver reads back
    const SignatureLine& signature() const { return signature_; }
    [[nodiscard]] bool severalVolumesTogether() const;
    int32_t lastPageNumber() const { return lastPageNumber_; }

    // Draws a .bmp file (width/height 0: the picture's own; negative y: the picture's
    // bottom edge at -y). Missing file: a message, nothing drawn. Returns the height
    // drawn (0 when nothing was).
    int DrawBitmapFile(const std::string& file, int x, int y, int width, int height);
    // The line-number column and the numbering left edge it gives.
    // The line-number column asked for (information file, .PO); with time stamps on the
    // left it is moved right as far as the stamps need (LeftStampNumberColumn).
    void SetNumberColumn(int column);
    // Left time stamps: where they start (a PDF keeps the shared margin from the
    // paper's edge), and the first line-number column that leaves the stamp, a blank
    // and the number apart; 0 without left stamps.
    int LeftTimeStampX() const;
    int LeftStampNumberColumn() const;
    // The x of a picture or signature `column` columns right of the text's start.
    int PictureColumnX(int column, int unit, int blanksAfter) const;


private:
    // Page layout: opening a page, placing lines, dot commands that change the layout,
    // header and footer blocks, the frame and the first line.
    void StartPage(const TranscriptReader& reader);
    // Opens a page with the given format and mode flags and page number (the index
    // pages open theirs with none of the transcript's).
    void OpenPage(uint8_t formatState, uint8_t modeFlags, int32_t pageNumber);
    void PlaceTextLine(TranscriptReader& reader);
    void NumberedBlankLine(TranscriptReader& reader);
    void ApplyLayoutCommand(TranscriptReader& reader);
    void BuildHeaderBlock();
    void BuildFooterBlock();
    void DrawBlockLine(const PageBlock& block, int b, bool header);
    std::string PageNumberText(int32_t page, uint8_t modeFlags, int column) const;
    void DrawFrame();
    void DrawFirstLine();
    // An .IM picture: drawn where it stands, or, before its page is open, at the top
    // of that page.
    struct InlinePicture {
        PositionedPicture picture;  // y is set when drawn
        int halfLines = 0;          // drawn this many half-lines below the current y
        bool takesLine = false;     // the picture takes the room of its height
        std::string bookmark;       // PDF: a top-level bookmark
    };
    void InlinePictureCommand(const TranscriptReader& reader);
    void DrawInlinePicture(const InlinePicture& picture);

    int CreateSlotFont(int slot);
    int CreateTextLikeFont(int points, int weight, bool italic, bool underline, const std::string& face);
    std::string NumberPrefix(int lineNumber, bool blank) const;
    // Draws a line prefix (in the number font when the text font is proportional). An
    // all-blank prefix is drawn only when `always` (a PDF line bookmark points at it).
    void DrawPrefix(const std::string& prefix, int y, bool always = false);
    int PrefixWidth(const std::string& prefix);

    // One transcript line becomes ink: tags scanned into attribute runs, then drawn.
    void ComposeTextLine(TranscriptReader& reader, std::string text, bool linkLine);
    void RunRender(const std::string& text, const std::vector<uint16_t>& attrs, int x, int y,
                   const std::string& timeStamp, int timeStampX);
    std::vector<uint16_t> TagScan(std::string& text, bool carry, bool continuation);
    int CharWidth(unsigned char c) const { return charWidths_[c] + extraNow_; }

    // The signature line, PDF titles and the word index columns.
    void SignatureCommand(const TranscriptReader& reader);
    std::string VolumePageTitle(int32_t page) const;
    std::string LineTitle(int32_t page, int line) const;
    // The full-page frame of the shared index pages: a page of the composer without
    // numbered lines, with rules under the header, over the footer and between the
    // columns.
    IndexColumnsStart IndexStartPage();
    void IndexFinishPage();
    void IndexRules(bool top);
    TextMetrics FontMetrics(int font);
    // The printed lines of the page in progress, for `printedPages`.
    [[nodiscard]] bool CollectingText() const { return printedPages && collecting_; }
    void CollectLine(PrintedLine line);
    void CollectNumberedLine(const std::string& lead, int lineNumber, const std::string& text);

    PrintDevice& dev_;
    const InfoRecord& jobInfo_;  // the job's record, as the print options left it
    InfoRecord info_;            // the pass record: jobInfo_ as this pass has changed it
    ComposerOptions opt_;
    UserInterface& ui_;
    FullPageMeasures m_;

    // fonts and pens
    int titleFont_ = 0, textFont_ = 0, numberFont_ = 0, smallFont_ = 0, timeFont_ = 0;
    int indexRegularFont_ = 0, indexBoldFont_ = 0;
    int framePen_ = 0, dashPen_ = 0;
    Colour textColour_ = 0;
    int charWidths_[256] = {};
    int extraNow_ = 0;
    bool prepared_ = false;

    // layout state kept across pages and passes
    int numberColumn_ = 0;       // the line-number column (offset 184; .PO changes it)
    int askedNumberColumn_ = 0;  // the column before the left time stamps moved it
    int stampWidth_ = 0;         // "00:00:00" and a blank in the time-stamp font
    PositionedPicture footerPicture_, headerPicture_;
    bool cpContinuation_ = false;
    std::string cpText_;
    HeaderFooterLayout layout_;
    std::vector<InlinePicture> pendingPictures_;  // .IM met while no page was open

    // page state
    bool pageOpen_ = false;
    bool captionTitled_ = false;  // the document title was taken from the header lines
    int y_ = 0;
    int lastLine_ = 0;
    int pictureLines_ = 0;  // numbered lines of this page whose room pictures took
    uint8_t pageFormat_ = 0, pageMode_ = 0;
    uint8_t lastFormat_ = 0;  // formatState of the last line handled
    int32_t pageNumber_ = 0;
    int32_t lastPageNumber_ = 0;
    PageBlock header_, footer_;
    int pagesOutput_ = 0;
    int footerStart_ = 0;
    bool collecting_ = false;
    PrintedPage printedPage_;

    // pass state
    bool replaceConfidential_ = false;
    // The replacement of confidential lines in this pass: every pass (so every copy)
    // starts from the job's confidentialText; a .CO text changes it for the rest of it.
    std::string passConfidentialText_;
    WordIndex* collectIndex_ = nullptr;
    int runningVolume_ = 1;
    int titleVolume_ = 1;  // the volume of page and line bookmark titles
    std::string labelMarker_;
    AttributeState tags_;  // attributes and quote state carried from line to line
    SignatureLine signature_;

    // outline
    std::unique_ptr<AitBookmarks> aitBookmarks_;
    int rootVolumes_ = 0, rootPageIndex_ = 0;
    int pageBookmark_ = 0;
    PictureCache pictures_;

    // word index pages
    bool indexMode_ = false;
    bool backPage_ = false;
    int columnCount_ = 6, columnWidth_ = 0;
    int columnTop_ = 0, columnBottom_ = 0;
    int32_t indexPageNumber_ = 0;
};

}  // namespace qv
