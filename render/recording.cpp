/*
 * Turns drawing operations into a text of JSON objects, one to a line, and plays such a text back
 * onto another device. Each recorded operation goes through Add, which keeps the line in memory,
 * writes it to an open stream or drops it. Fonts are really created and measured through the font
 * table, so a composer gets real metrics while nothing is drawn. ReplayRecording reads the lines
 * in order, checks their fields and calls the matching device operation, translating recorded
 * font, pen and bookmark ids to those the target device hands out. The PageSize line written at
 * construction has to stay first, because RecordedPageMeasures looks nowhere else.
 */
#include "render/recording.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/cp1252.h"
#include "common/files.h"
#include "common/json.h"
#include "render/bitmap.h"

namespace qv {

PageMeasures RecordingDevice::DefaultMeasures() {
    PageMeasures m;
    m.dpiX = 600;
    m.dpiY = 600;
    m.physicalWidth = 5100;   // 8.5 in
    m.physicalHeight = 6600;  // 11 in
    m.marginLeft = 150;       // 0.25 in
    m.marginTop = 150;
    // The margin is taken off both sides: 5100 - 2 * 150 = 4800 units across and 6600 - 2 * 150 =
    // 6300 down.
    m.printableWidth = m.physicalWidth - 2 * m.marginLeft;
    m.printableHeight = m.physicalHeight - 2 * m.marginTop;
    return m;
}

// The font table is made at the resolution of the given measures, so text measured here agrees
// with the dpiX and dpiY recorded. The PageSize line is added before a caller can draw, which
// makes it the first line of the recording.
RecordingDevice::RecordingDevice(const PageMeasures& measures, std::shared_ptr<FontLibrary> fonts)
    : measures_(measures), fonts_(std::move(fonts), measures.dpiX, measures.dpiY) {
    Add(JsonObject()
            .Str("op", "PageSize")
            .Int("physicalWidth", measures_.physicalWidth)
            .Int("physicalHeight", measures_.physicalHeight)
            .Int("printableWidth", measures_.printableWidth)
            .Int("printableHeight", measures_.printableHeight)
            .Int("marginLeft", measures_.marginLeft)
            .Int("marginTop", measures_.marginTop)
            .Int("dpiX", measures_.dpiX)
            .Int("dpiY", measures_.dpiY)
            .Done());
}

// Joins the lines held in memory, each ended by a newline as in the stream. Lines handed to a
// stream by StreamTo or Add are no longer held, so they do not appear here.
std::string RecordingDevice::Text() const {
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

bool RecordingDevice::Save(const std::string& path) const { return ReplaceFile(path, Text()); }

// The one place that decides where a record goes. With keepNothing_ set the line is dropped, yet
// the calling operation still hands out ids and updates its selection, so the caller's drawing
// code behaves the same.
void RecordingDevice::Add(std::string line) {
    if (keepNothing_) return;
    if (!stream_.get()) {
        lines_.push_back(std::move(line));
        return;
    }
    line += '\n';
    // Most drawing operations return nothing that could report a short write, so it is remembered
    // here and acted on in FinishStream.
    if (std::fwrite(line.data(), 1, line.size(), stream_.get()) != line.size()) streamFailed_ = true;
}

// Moves a recording from memory to a file, including what was recorded so far. A failed open
// leaves the lines in memory and the recording goes on there.
bool RecordingDevice::StreamTo(const std::string& path) {
    if (!stream_.Open(path)) return false;
    streamFailed_ = false;
    // The lines are moved out before they are added again: the stream is open by now, so Add
    // writes them to it, in their old order and ahead of later operations. The clear gives lines_
    // a definite empty state, which a moved-from vector is not promised to have.
    std::vector<std::string> kept = std::move(lines_);
    lines_.clear();
    for (auto& line : kept) Add(std::move(line));
    return true;
}

// Ends streaming. The file is committed when every write was complete; one short write anywhere
// abandons it instead. False also when no stream is open.
bool RecordingDevice::FinishStream() {
    if (!stream_.get()) return false;
    if (streamFailed_) {
        stream_.Fail({});
        stream_.Abandon();
        return false;
    }
    return stream_.Commit();
}

// Clears an earlier cancel, so a device can record another document after a cancelled one. The
// line is added before the abort procedure is asked, so a job cancelled at this point still shows
// its StartDocument.
bool RecordingDevice::StartDocument(const std::string& name, const std::string& outputFile) {
    ResetCancel();
    Add(JsonObject().Str("op", "StartDocument").Str("name", name).Str("outputFile", outputFile).Done());
    return ContinueOutput();
}

// Asks the abort procedure first, unlike StartDocument: a page refused here leaves no StartPage
// line.
bool RecordingDevice::StartPage() {
    if (!ContinueOutput()) return false;
    Add(JsonObject().Str("op", "StartPage").Done());
    return true;
}

// An earlier cancel stops the page from being recorded. Otherwise the line is written and the page
// counted before the abort procedure is asked, so false can also mean that this page is complete
// but no further one is wanted.
bool RecordingDevice::EndPage() {
    if (Cancelled()) return false;
    Add(JsonObject().Str("op", "EndPage").Done());
    ++pagesEnded_;
    return ContinueOutput();
}

bool RecordingDevice::EndDocument() {
    if (Cancelled()) return false;
    Add(JsonObject().Str("op", "EndDocument").Done());
    return true;
}

// Records the request as asked for, not the installed font it resolved to, so a replay lets its
// own device resolve the face. The id goes into the line because later SelectFont and DeleteFont
// lines refer to it. A request that cannot be realised returns 0 and leaves no line.
int RecordingDevice::CreateFont(const FontRequest& r) {
    int id = fonts_.Create(r);
    if (id == 0) return 0;
    Add(JsonObject()
            .Str("op", "CreateFont")
            .Int("height", r.height)
            .Int("width", r.width)
            .Int("weight", r.weight)
            .Bool("italic", r.italic)
            .Bool("underline", r.underline)
            .Bool("strikeout", r.strikeout)
            .Int("charset", r.charset)
            .Int("pitch", r.pitch)
            .Str("face", r.face)
            .Int("id", id)
            .Done());
    return id;
}

int RecordingDevice::SelectFont(int font) {
    int previous = fonts_.Select(font);
    // Id 0 needs its own test: the table numbers its fonts from 1, so Has(0) is false although 0
    // validly selects the default font. An unknown id changed nothing and is not recorded, since a
    // replay would stop at it.
    if (font == 0 || fonts_.Has(font)) Add(JsonObject().Str("op", "SelectFont").Int("id", font).Done());
    return previous;
}

// The check comes before the deletion, after which Has would be false. Deleting the selected font
// also selects the default, without a SelectFont line: the replaying device makes the same change
// by itself.
void RecordingDevice::DeleteFont(int font) {
    if (!fonts_.Has(font)) return;
    fonts_.Delete(font);
    Add(JsonObject().Str("op", "DeleteFont").Int("id", font).Done());
}

TextMetrics RecordingDevice::GetTextMetrics() const { return fonts_.Current().Metrics(); }

// Includes the character extra in force: with an extra of 2, a text of 10 characters measures 20
// units wider.
TextSize RecordingDevice::TextExtent(const std::string& text) const { return fonts_.Current().Extent(text, extra_); }

void RecordingDevice::DrawText(int x, int y, const std::string& text) {
    Add(JsonObject().Str("op", "DrawText").Int("x", x).Int("y", y).Str("text", text).Done());
}

void RecordingDevice::DrawTextAdvances(int x, int y, const std::string& text, const std::vector<int>& advances) {
    std::vector<int64_t> values(advances.begin(), advances.end());
    Add(JsonObject()
            .Str("op", "DrawTextAdvances")
            .Int("x", x)
            .Int("y", y)
            .Str("text", text)
            .Raw("advances", JsonIntArray(values))
            .Done());
}

Colour RecordingDevice::SetTextColour(Colour colour) {
    Colour previous = textColour_;
    textColour_ = colour;
    Add(JsonObject().Str("op", "SetTextColour").Int("colour", colour).Done());
    return previous;
}

void RecordingDevice::SetTransparentBackground() { Add(JsonObject().Str("op", "SetTransparentBackground").Done()); }

int RecordingDevice::SetTextCharacterExtra(int extra) {
    int previous = extra_;
    extra_ = extra;
    Add(JsonObject().Str("op", "SetTextCharacterExtra").Int("extra", extra).Done());
    return previous;
}

// Ids are kept in pens_ so that SelectPen can tell known pens from unknown ones. Pens have no
// delete operation, so an id stays valid once given.
int RecordingDevice::CreatePen(int width, Colour colour) {
    int id = nextPen_++;
    pens_.push_back(id);
    Add(JsonObject().Str("op", "CreatePen").Int("width", width).Int("colour", colour).Int("id", id).Done());
    return id;
}

// As with fonts, 0 is the default pen and is accepted without being in the list; an unknown id
// changes nothing, is not recorded and returns the current pen.
int RecordingDevice::SelectPen(int pen) {
    int previous = selectedPen_;
    if (pen != 0 && std::find(pens_.begin(), pens_.end(), pen) == pens_.end()) return previous;
    selectedPen_ = pen;
    Add(JsonObject().Str("op", "SelectPen").Int("id", pen).Done());
    return previous;
}

void RecordingDevice::MoveTo(int x, int y) { Add(JsonObject().Str("op", "MoveTo").Int("x", x).Int("y", y).Done()); }

void RecordingDevice::LineTo(int x, int y) { Add(JsonObject().Str("op", "LineTo").Int("x", x).Int("y", y).Done()); }

void RecordingDevice::Rectangle(int left, int top, int right, int bottom) {
    Add(JsonObject()
            .Str("op", "Rectangle")
            .Int("left", left)
            .Int("top", top)
            .Int("right", right)
            .Int("bottom", bottom)
            .Done());
}

// The picture is loaded just to find out whether it can be read, so that the caller gets the
// answer a drawing device would give. The line holds the file name and not the pixels: a replay
// reads the file again.
bool RecordingDevice::DrawBitmap(int x, int y, int width, int height, const std::string& picture) {
    Bitmap bitmap;
    if (!LoadBitmapFile(picture, bitmap)) return false;
    Add(JsonObject()
            .Str("op", "DrawBitmap")
            .Int("x", x)
            .Int("y", y)
            .Int("width", width)
            .Int("height", height)
            .Str("picture", picture)
            .Done());
    return true;
}

// The parent is recorded as given, without a check here; ReplayRecording refuses a parent that no
// earlier line defined.
int RecordingDevice::SetBookmark(int parent, const std::string& text) {
    int id = nextBookmark_++;
    Add(JsonObject().Str("op", "SetBookmark").Int("parent", parent).Str("text", text).Int("id", id).Done());
    return id;
}

bool RecordingDevice::SetHyperlink(const std::string& target) {
    Add(JsonObject().Str("op", "SetHyperlink").Str("target", target).Done());
    return true;
}

// --- replay -----------------------------------------------------------------------

namespace {

// Splits a recording into lines without copying: the views it returns point into `text`, which
// must outlive them.
struct LineReader {
    std::string_view text;
    size_t pos = 0;
    int number = 0;

    bool Next(std::string_view& line) {
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            line = text.substr(pos, end - pos);
            pos = end + 1;
            ++number;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.find_first_not_of(" \t") != std::string_view::npos) return true;
        }
        return false;
    }
};

// Reads a number that fits an int, rounded to the nearest whole number (2.5 gives 3). The range is
// checked before the conversion, as llround and the cast have no defined result for values too
// large for them. `out` is untouched on failure.
bool Int(const JsonValue& v, const char* key, int& out) {
    const JsonValue* m = v.Find(key);
    if (!m || m->type != JsonValue::Type::Number || !std::isfinite(m->number) || m->number < -2147483648.0 ||
        m->number > 2147483647.0)
        return false;
    out = static_cast<int>(std::llround(m->number));
    return true;
}

// A colour as the device records it: 0x00BBGGRR, written as the unsigned number it is.
enum class ColourRead { Ok, Missing, Bad };
// Separate from Int because a colour may use the full unsigned range, and Int refuses values above
// 2147483647. A value of another type counts as Missing; a number outside 0 to 4294967295 is Bad,
// which gets its own message.
ColourRead ColourOf(const JsonValue& v, const char* key, Colour& out) {
    const JsonValue* m = v.Find(key);
    if (!m || m->type != JsonValue::Type::Number) return ColourRead::Missing;
    if (!std::isfinite(m->number) || m->number < 0 || m->number > 4294967295.0) return ColourRead::Bad;
    out = static_cast<Colour>(std::llround(m->number));
    return ColourRead::Ok;
}

// Takes true and false, or a number where anything but 0 means true. Other types fail.
bool Bool(const JsonValue& v, const char* key, bool& out) {
    const JsonValue* m = v.Find(key);
    if (!m) return false;
    if (m->type == JsonValue::Type::Bool)
        out = m->boolean;
    else if (m->type == JsonValue::Type::Number)
        out = m->number != 0;
    else
        return false;
    return true;
}

// JSON text is UTF-8 while devices take one byte per character, hence the conversion to code page
// 1252.
bool Text(const JsonValue& v, const char* key, std::string& out) {
    const JsonValue* m = v.Find(key);
    if (!m || m->type != JsonValue::Type::String) return false;
    out = Utf8ToCp1252(m->string);
    return true;
}

// Stops at the first missing field, so `m` may be partly filled when it fails; both callers pass a
// local for that reason. Resolution and sheet size must be positive, while margins may be 0.
bool ReadMeasures(const JsonValue& v, PageMeasures& m) {
    return Int(v, "physicalWidth", m.physicalWidth) && Int(v, "physicalHeight", m.physicalHeight) &&
           Int(v, "printableWidth", m.printableWidth) && Int(v, "printableHeight", m.printableHeight) &&
           Int(v, "marginLeft", m.marginLeft) && Int(v, "marginTop", m.marginTop) && Int(v, "dpiX", m.dpiX) &&
           Int(v, "dpiY", m.dpiY) && m.dpiX > 0 && m.dpiY > 0 && m.physicalWidth > 0 && m.physicalHeight > 0;
}

}  // namespace

// Lets a caller learn the measures before it makes a device to replay on. The first line that is
// not blank must be a valid PageSize; `out` is written on success only.
bool RecordedPageMeasures(std::string_view recording, PageMeasures& out) {
    LineReader reader{recording};
    std::string_view line;
    if (!reader.Next(line)) return false;
    JsonValue v;
    if (!ParseJson(line, v) || v.type != JsonValue::Type::Object || v.StringOr("op", "") != "PageSize") return false;
    PageMeasures m;
    if (!ReadMeasures(v, m)) return false;
    out = m;
    return true;
}

// Stops at the first line it cannot use, with the line number and reason in `error`. Operations
// already passed to the device stay done, and a document begun is not ended here. A recording with
// no lines succeeds and does nothing.
bool ReplayRecording(std::string_view recording, PrintDevice& device, const std::string& outputFile,
                     std::string& error) {
    // Recorded ids to the device's own, since the two number independently: recorded font 3 may be
    // font 1 on the device. The 0 entries let the default font, the default pen and the top
    // outline level pass through unchanged.
    std::map<int, int> fonts{{0, 0}}, pens{{0, 0}}, bookmarks{{0, 0}};
    LineReader reader{recording};
    std::string_view line;
    // Returns false so that each check can report and leave in one statement.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(reader.number) + ": " + why;
        return false;
    };
    auto mapped = [](const std::map<int, int>& table, int id, int& out) {
        auto it = table.find(id);
        if (it == table.end()) return false;
        out = it->second;
        return true;
    };

    while (reader.Next(line)) {
        JsonValue v;
        if (!ParseJson(line, v) || v.type != JsonValue::Type::Object) return fail("not a JSON object");
        std::string op = v.StringOr("op", "");
        int x = 0, y = 0, id = 0;
        std::string text;
        if (op == "PageSize") {
            // Checked but not applied: the device has its own measures, and the coordinates that
            // follow are passed on unscaled.
            PageMeasures m;
            if (!ReadMeasures(v, m)) return fail("bad page measures");
        } else if (op == "StartDocument") {
            std::string name, output;
            if (!Text(v, "name", name)) return fail("StartDocument without a name");
            // The recorded output file is optional, so the result is ignored and `output` stays
            // empty without it. A name given by the caller takes precedence.
            Text(v, "outputFile", output);
            if (!outputFile.empty()) output = outputFile;
            if (!device.StartDocument(name, output)) return fail("the document could not be started");
        } else if (op == "StartPage") {
            if (!device.StartPage()) return fail("the page could not be started");
        } else if (op == "EndPage") {
            if (!device.EndPage()) return fail("the page could not be ended");
        } else if (op == "EndDocument") {
            if (!device.EndDocument()) return fail("the document could not be ended");
        } else if (op == "CreateFont") {
            FontRequest r;
            if (!Int(v, "height", r.height) || !Int(v, "width", r.width) || !Int(v, "weight", r.weight) ||
                !Bool(v, "italic", r.italic) || !Bool(v, "underline", r.underline) ||
                !Bool(v, "strikeout", r.strikeout) || !Int(v, "charset", r.charset) || !Int(v, "pitch", r.pitch) ||
                !Text(v, "face", r.face) || !Int(v, "id", id))
                return fail("incomplete CreateFont");
            // A font the device cannot make is stored as 0, so text that selects it later is drawn
            // in the default font and the replay goes on. An id created twice stands for the newer
            // font from then on.
            fonts[id] = device.CreateFont(r);
        } else if (op == "SelectFont" || op == "DeleteFont") {
            int font = 0;
            if (!Int(v, "id", id) || !mapped(fonts, id, font)) return fail("unknown font id");
            // 0 can be selected but is never passed to DeleteFont: it stands for the default font,
            // or for one the device failed to make.
            if (op == "SelectFont")
                device.SelectFont(font);
            else if (font != 0)
                device.DeleteFont(font);
        } else if (op == "DrawText") {
            if (!Int(v, "x", x) || !Int(v, "y", y) || !Text(v, "text", text)) return fail("incomplete DrawText");
            device.DrawText(x, y, text);
        } else if (op == "DrawTextAdvances") {
            const JsonValue* list = v.Find("advances");
            // An empty list is accepted, as the device uses the font's own advance for missing
            // entries.
            if (!Int(v, "x", x) || !Int(v, "y", y) || !Text(v, "text", text) || !list ||
                list->type != JsonValue::Type::Array)
                return fail("incomplete DrawTextAdvances");
            std::vector<int> advances;
            for (const auto& item : list->items) {
                if (item.type != JsonValue::Type::Number) return fail("advances must be numbers");
                advances.push_back(static_cast<int>(std::llround(item.number)));
            }
            device.DrawTextAdvances(x, y, text, advances);
        } else if (op == "SetTextColour") {
            Colour colour = 0;
            ColourRead read = ColourOf(v, "colour", colour);
            if (read == ColourRead::Missing) return fail("SetTextColour without a colour");
            if (read == ColourRead::Bad) return fail("bad colour");
            device.SetTextColour(colour);
        } else if (op == "SetTransparentBackground") {
            device.SetTransparentBackground();
        } else if (op == "SetTextCharacterExtra") {
            int extra = 0;
            if (!Int(v, "extra", extra)) return fail("SetTextCharacterExtra without extra");
            device.SetTextCharacterExtra(extra);
        } else if (op == "CreatePen") {
            int width = 0;
            Colour colour = 0;
            // The colour is read first but judged in two steps: an absent one makes the line
            // incomplete along with the other fields, an out-of-range one is reported as a bad
            // colour.
            ColourRead read = ColourOf(v, "colour", colour);
            if (!Int(v, "width", width) || read == ColourRead::Missing || !Int(v, "id", id))
                return fail("incomplete CreatePen");
            if (read == ColourRead::Bad) return fail("bad colour");
            pens[id] = device.CreatePen(width, colour);
        } else if (op == "SelectPen") {
            int pen = 0;
            if (!Int(v, "id", id) || !mapped(pens, id, pen)) return fail("unknown pen id");
            device.SelectPen(pen);
        } else if (op == "MoveTo" || op == "LineTo") {
            if (!Int(v, "x", x) || !Int(v, "y", y)) return fail("incomplete " + op);
            if (op == "MoveTo")
                device.MoveTo(x, y);
            else
                device.LineTo(x, y);
        } else if (op == "Rectangle") {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!Int(v, "left", left) || !Int(v, "top", top) || !Int(v, "right", right) || !Int(v, "bottom", bottom))
                return fail("incomplete Rectangle");
            device.Rectangle(left, top, right, bottom);
        } else if (op == "DrawBitmap") {
            int width = 0, height = 0;
            if (!Int(v, "x", x) || !Int(v, "y", y) || !Int(v, "width", width) || !Int(v, "height", height) ||
                !Text(v, "picture", text))
                return fail("incomplete DrawBitmap");
            (void)device.DrawBitmap(x, y, width, height, text);  // an unreadable picture is left out
        } else if (op == "SetBookmark") {
            int parent = 0, newParent = 0;
            if (!Int(v, "parent", parent) || !Text(v, "text", text) || !Int(v, "id", id))
                return fail("incomplete SetBookmark");
            // A parent must come from an earlier line. On a device without bookmarks each id maps
            // to 0, so child items are still accepted and are passed with parent 0.
            if (!mapped(bookmarks, parent, newParent)) return fail("unknown parent bookmark");
            bookmarks[id] = device.SetBookmark(newParent, text);
        } else if (op == "SetHyperlink") {
            if (!Text(v, "target", text)) return fail("SetHyperlink without a target");
            (void)device.SetHyperlink(text);  // a device without links keeps the text alone
        } else {
            // An unknown operation is an error and is not skipped, so a successful replay has
            // understood every line.
            return fail("unknown operation \"" + op + "\"");
        }
    }
    return true;
}

}  // namespace qv
