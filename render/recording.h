// The recording device: every drawing operation as one JSON object per line, with the
// measures of real fonts, so page layouts can be compared without a printer; and the
// replay of such a recording on another device (`qvtool render`).
//
// The line format is public. The first line holds the page measures:
//   {"op":"PageSize","physicalWidth":5100,"physicalHeight":6600,"printableWidth":4800,
//    "printableHeight":6300,"marginLeft":150,"marginTop":150,"dpiX":600,"dpiY":600}
// then one line per operation, "op" being its name and the parameters keyed by name:
//   StartDocument name outputFile | StartPage | EndPage | EndDocument
//   CreateFont height width weight italic underline strikeout charset pitch face id
//   SelectFont id | DeleteFont id
//   DrawText x y text | DrawTextAdvances x y text advances[]
//   SetTextColour colour | SetTransparentBackground | SetTextCharacterExtra extra
//   CreatePen width colour id | SelectPen id | MoveTo x y | LineTo x y
//   Rectangle left top right bottom | DrawBitmap x y width height picture
//   SetBookmark parent text id | SetHyperlink target
// Texts are written as UTF-8 from code page 1252; booleans as true/false; colours as
// 0x00BBGGRR numbers. Queries (PageSize, TextMetrics, TextExtent) are not recorded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "render/fonts.h"
#include "render/printdevice.h"

namespace qv {

class RecordingDevice : public PrintDevice {
public:
    // 600 dots per inch, letter paper, a quarter inch unprintable on every side.
    static PageMeasures DefaultMeasures();

    explicit RecordingDevice(const PageMeasures& measures = DefaultMeasures(),
                             std::shared_ptr<FontLibrary> fonts = nullptr);

    // The recording so far, one JSON object per entry (the PageSize line first).
    const std::vector<std::string>& Lines() const { return lines_; }
    // The recording as a file's contents: the lines, each ended by a newline.
    std::string Text() const;
    // Writes the recording (through a safe replacement of the file).
    [[nodiscard]] bool Save(const std::string& path) const;
    // Streams the recording to `path` as it is made instead of keeping it: the lines
    // so far and every later one go to a replacement of the file, which takes the
    // file's place at FinishStream (false when a write failed; the file is then left
    // as it was). Lines() then holds nothing. A stream never finished leaves no file.
    [[nodiscard]] bool StreamTo(const std::string& path);
    [[nodiscard]] bool FinishStream();
    [[nodiscard]] bool Streaming() const { return stream_.get() != nullptr; }
    // Keeps no operation from now on (Lines() stays as it is): the device still
    // measures with real fonts, for a layout whose drawing nobody reads (the text
    // exports made without a printed copy), in memory bounded by a page.
    void KeepNothing() { keepNothing_ = true; }
    // Why the streamed file could not be written (the system's reason).
    std::string StreamFailure() const { return stream_.Reason(); }
    // The font tables, for tests that check what a layout asked for.
    const FontTable& Fonts() const { return fonts_; }
    int PagesEnded() const { return pagesEnded_; }

    PageMeasures PageSize() const override { return measures_; }
    [[nodiscard]] bool StartDocument(const std::string& name, const std::string& outputFile) override;
    [[nodiscard]] bool StartPage() override;
    [[nodiscard]] bool EndPage() override;
    [[nodiscard]] bool EndDocument() override;
    [[nodiscard]] bool WritesOutputFile() const override { return false; }
    int CreateFont(const FontRequest& request) override;
    int SelectFont(int font) override;
    void DeleteFont(int font) override;
    TextMetrics GetTextMetrics() const override;
    TextSize TextExtent(const std::string& text) const override;
    void DrawText(int x, int y, const std::string& text) override;
    void DrawTextAdvances(int x, int y, const std::string& text, const std::vector<int>& advances) override;
    Colour SetTextColour(Colour colour) override;
    void SetTransparentBackground() override;
    int SetTextCharacterExtra(int extra) override;
    int CreatePen(int width, Colour colour) override;
    int SelectPen(int pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    [[nodiscard]] bool DrawBitmap(int x, int y, int width, int height, const std::string& picture) override;
    int SetBookmark(int parent, const std::string& text) override;
    [[nodiscard]] bool SetHyperlink(const std::string& target) override;

private:
    void Add(std::string line);

    PageMeasures measures_;
    FontTable fonts_;
    std::vector<std::string> lines_;
    ReplacementFile stream_;
    bool streamFailed_ = false;
    bool keepNothing_ = false;
    Colour textColour_ = 0;
    int extra_ = 0;
    int nextPen_ = 1;
    int selectedPen_ = 0;
    std::vector<int> pens_;
    int nextBookmark_ = 1;
    int pagesEnded_ = 0;
};

// The page measures of a recording's PageSize line. False when the recording does
// not start with one.
[[nodiscard]] bool RecordedPageMeasures(std::string_view recording, PageMeasures& out);

// Plays a recording back on a device: fonts, pens and bookmarks are created anew and
// the recorded ids mapped to the new ones. `outputFile`, when not empty, replaces the
// recorded StartDocument output file. Stops at the first malformed line or failed
// page/document operation, with the reason (and line number) in `error`.
[[nodiscard]] bool ReplayRecording(std::string_view recording, PrintDevice& device, const std::string& outputFile,
                                   std::string& error);

}  // namespace qv
