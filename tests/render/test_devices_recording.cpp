// The recording device's public line format and its replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/files.h"
#include "common/json.h"
#include "render/bitmap.h"
#include "render/recording.h"
#include "tests/support/testsupport.h"

namespace {

// Runs small print jobs on a recording device and checks the JSON lines it writes, one object per
// operation. The same lines are then fed to a second device by replay, which must reproduce them
// or stop with an error naming the bad line. Further tests cover streaming to a file, pictures
// that cannot be read, cancelling through the abort procedure, and measuring without keeping
// lines. Most devices here share this one font library, which is built on first use and lives
// until the program ends.
std::shared_ptr<qv::FontLibrary> Library() {
    static qvtest::TempDir home;
    static auto library = std::make_shared<qv::FontLibrary>();
    return library;
}

// A line that does not parse marks the test as failed but does not stop it, so the caller goes on
// with whatever value is left.
qv::JsonValue Parse(const std::string& line) {
    qv::JsonValue v;
    EXPECT_TRUE(qv::ParseJson(line, v)) << line;
    return v;
}

// A small job touching every operation.
void DrawJob(qv::PrintDevice& d, const std::string& picture) {
    // The backslashes here and the quotes in the second bookmark need escaping in JSON, so the job
    // also exercises the writing and reading of escapes.
    d.StartDocument("C:\\jobs\\SMITH.TRN", "SMITH.PDF");
    d.StartPage();
    qv::FontRequest r;
    r.height = -83;
    r.weight = 700;
    r.italic = true;
    r.underline = true;
    r.charset = 1;
    r.pitch = 1;
    r.face = "Courier New";
    int font = d.CreateFont(r);
    d.SelectFont(font);
    d.SetTransparentBackground();
    d.SetTextCharacterExtra(2);
    d.SetTextColour(qv::RGB(255, 0, 0));
    // The text is given to the device in a one-byte encoding, where \xE9 is the accented e. The
    // recording must hold it as the two bytes C3 A9.
    d.DrawText(100, 200, "Q. Did you see the caf\xE9?");
    // One advance for each of the six characters of "A. Yes", spaces and full stop included.
    d.DrawTextAdvances(100, 300, "A. Yes", {50, 50, 50, 50, 50, 50});
    int pen = d.CreatePen(2, qv::RGB(0, 0, 128));
    d.SelectPen(pen);
    d.MoveTo(0, 0);
    d.LineTo(4800, 0);
    d.Rectangle(10, 20, 30, 40);
    d.DrawBitmap(1000, 1000, 600, 300, picture);
    // The returned id becomes the parent of the next bookmark, while parent 0 puts this one at the
    // top level.
    int top = d.SetBookmark(0, "Page 1");
    d.SetBookmark(top, "Direct \"Smith\"");
    d.SetHyperlink("#Page 1");
    // Font 0 is selected first, so that the job's font is no longer the selected one when it is
    // deleted.
    d.SelectFont(0);
    d.DeleteFont(font);
    d.EndPage();
    d.EndDocument();
}

// Writes a picture of one white and one black pixel and returns its path. A recording holds the
// path and not the pixels, so the directory must outlive every device that draws or replays the
// picture.
std::string Picture(const qvtest::TempDir& dir) {
    qv::Bitmap bm;
    bm.width = 2;
    bm.height = 1;
    bm.pixels = {0xFFFFFFFF, 0xFF000000};
    return dir.Write("esign.bmp", qv::EncodeBitmap(bm, 24));
}

// At 600 units an inch, 5100 x 6600 is 8.5 x 11 inches. Margins of 150 on each side leave 5100 -
// 300 = 4800 by 6600 - 300 = 6300 printable.
TEST(Recording, StartsWithThePageMeasuresOfA600DpiLetterPage) {
    qv::RecordingDevice device(qv::RecordingDevice::DefaultMeasures(), Library());
    ASSERT_EQ(device.Lines().size(), 1u);
    qv::JsonValue v = Parse(device.Lines()[0]);
    EXPECT_EQ(v.StringOr("op", ""), "PageSize");
    EXPECT_EQ(v.IntOr("physicalWidth", 0), 5100);
    EXPECT_EQ(v.IntOr("physicalHeight", 0), 6600);
    EXPECT_EQ(v.IntOr("printableWidth", 0), 4800);
    EXPECT_EQ(v.IntOr("printableHeight", 0), 6300);
    EXPECT_EQ(v.IntOr("marginLeft", 0), 150);
    EXPECT_EQ(v.IntOr("marginTop", 0), 150);
    EXPECT_EQ(v.IntOr("dpiX", 0), 600);
    EXPECT_EQ(v.IntOr("dpiY", 0), 600);
    qv::PageMeasures m;
    ASSERT_TRUE(qv::RecordedPageMeasures(device.Text(), m));
    EXPECT_EQ(m.printableHeight, 6300);
}

TEST(Recording, WritesEachOperationWithItsParametersByName) {
    qvtest::TempDir dir;
    qv::RecordingDevice device(qv::RecordingDevice::DefaultMeasures(), Library());
    DrawJob(device, Picture(dir));
    const auto& lines = device.Lines();
    // Returns the first line whose operation has exactly this name, so "SetBookmark" finds the
    // top-level one and "DrawText" does not match DrawTextAdvances.
    auto find = [&](const std::string& op) {
        for (const auto& l : lines) {
            qv::JsonValue v = Parse(l);
            if (v.StringOr("op", "") == op) return v;
        }
        ADD_FAILURE() << "no " << op;
        return qv::JsonValue();
    };
    qv::JsonValue doc = find("StartDocument");
    EXPECT_EQ(doc.StringOr("name", ""), "C:\\jobs\\SMITH.TRN");
    EXPECT_EQ(doc.StringOr("outputFile", ""), "SMITH.PDF");
    qv::JsonValue font = find("CreateFont");
    EXPECT_EQ(font.IntOr("height", 0), -83);
    EXPECT_EQ(font.IntOr("weight", 0), 700);
    EXPECT_TRUE(font.Find("italic")->boolean);
    EXPECT_TRUE(font.Find("underline")->boolean);
    EXPECT_FALSE(font.Find("strikeout")->boolean);
    EXPECT_EQ(font.IntOr("charset", 0), 1);
    EXPECT_EQ(font.IntOr("pitch", 0), 1);
    EXPECT_EQ(font.StringOr("face", ""), "Courier New");
    EXPECT_EQ(font.IntOr("id", 0), 1);
    // Texts are UTF-8 in the file.
    qv::JsonValue text = find("DrawText");
    EXPECT_EQ(text.StringOr("text", ""), "Q. Did you see the caf\xC3\xA9?");
    EXPECT_EQ(text.IntOr("x", 0), 100);
    EXPECT_EQ(text.IntOr("y", 0), 200);
    qv::JsonValue adv = find("DrawTextAdvances");
    // Must hold before the sixth item is read below, so a shorter list ends the test here.
    ASSERT_EQ(adv.Find("advances")->items.size(), 6u);
    EXPECT_EQ(adv.Find("advances")->items[5].number, 50);
    // Red is the lowest byte of a colour: RGB(255, 0, 0) is 0x0000FF, and the pen's RGB(0, 0, 128)
    // is 0x800000.
    EXPECT_EQ(find("SetTextColour").IntOr("colour", 0), 0x0000FF);
    EXPECT_EQ(find("SetTextCharacterExtra").IntOr("extra", 0), 2);
    qv::JsonValue pen = find("CreatePen");
    EXPECT_EQ(pen.IntOr("width", 0), 2);
    EXPECT_EQ(pen.IntOr("colour", 0), 0x800000);
    // The two defaults differ, so ids missing from both lines cannot pass as equal.
    EXPECT_EQ(find("SelectPen").IntOr("id", 0), pen.IntOr("id", -1));
    qv::JsonValue rect = find("Rectangle");
    // 10 + 20 + 30 + 40 = 100. A missing side counts as 0 and makes the sum fall short.
    EXPECT_EQ(rect.IntOr("left", 0) + rect.IntOr("top", 0) + rect.IntOr("right", 0) + rect.IntOr("bottom", 0), 100);
    qv::JsonValue bmp = find("DrawBitmap");
    EXPECT_EQ(bmp.IntOr("width", 0), 600);
    EXPECT_EQ(bmp.IntOr("height", 0), 300);
    EXPECT_EQ(bmp.StringOr("picture", ""), dir / "esign.bmp");
    qv::JsonValue mark = find("SetBookmark");
    // The default is -1 because 0 is the expected parent, and a missing field must not look like
    // it.
    EXPECT_EQ(mark.IntOr("parent", -1), 0);
    EXPECT_EQ(mark.StringOr("text", ""), "Page 1");
    EXPECT_EQ(find("SetHyperlink").StringOr("target", ""), "#Page 1");
    EXPECT_EQ(find("EndDocument").members.size(), 1u);  // "op" alone
    EXPECT_EQ(device.PagesEnded(), 1);
}

TEST(Recording, ReplayingARecordingReproducesItLineForLine) {
    qvtest::TempDir dir;
    std::string picture = Picture(dir);
    qv::RecordingDevice first(qv::RecordingDevice::DefaultMeasures(), Library());
    DrawJob(first, picture);
    ASSERT_TRUE(first.Save(dir / "job.jsonl"));

    std::string saved = qvtest::ReadFile(dir / "job.jsonl");
    qv::RecordingDevice second(qv::RecordingDevice::DefaultMeasures(), Library());
    std::string error;
    // An empty output name keeps the recorded one, here SMITH.PDF; otherwise the StartDocument
    // lines would differ.
    ASSERT_TRUE(qv::ReplayRecording(saved, second, "", error)) << error;
    EXPECT_EQ(second.Lines(), first.Lines());
}

// Colours are unsigned: one with the top bit set is recorded as the number it is, and
// that recording replays to the same lines (a colour read as a signed number made the
// device write recordings its own replay refused).
TEST(Recording, ColoursOfEveryBitReplayAsRecorded) {
    qv::RecordingDevice first(qv::RecordingDevice::DefaultMeasures(), Library());
    ASSERT_TRUE(first.StartDocument("x", ""));
    ASSERT_TRUE(first.StartPage());
    // The values lie on both sides of the sign bit: 0x7FFFFFFF is the largest that fits a signed
    // 32-bit number, and 0xFFFFFFC9 must be written as 4294967241, not as -55.
    for (qv::Colour c : {0x00000000u, 0x00FF8040u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFC9u, 0xFFFFFFFFu}) {
        first.SetTextColour(c);
        first.CreatePen(7, c);
    }
    ASSERT_TRUE(first.EndPage());
    ASSERT_TRUE(first.EndDocument());
    qv::RecordingDevice second(qv::RecordingDevice::DefaultMeasures(), Library());
    std::string error;
    ASSERT_TRUE(qv::ReplayRecording(first.Text(), second, "", error)) << error;
    EXPECT_EQ(second.Lines(), first.Lines());
}

TEST(Recording, StreamedRecordingHoldsNothingAndReplacesItsFileOnlyWhenFinished) {
    qvtest::TempDir dir;
    std::string picture = Picture(dir);
    qv::RecordingDevice kept(qv::RecordingDevice::DefaultMeasures(), Library());
    DrawJob(kept, picture);

    // Older content in the target shows whether the stream touches the file before it is finished.
    qvtest::WriteFile(dir / "job.jsonl", "older recording\n");
    qv::RecordingDevice streamed(qv::RecordingDevice::DefaultMeasures(), Library());
    ASSERT_TRUE(streamed.StreamTo(dir / "job.jsonl"));
    DrawJob(streamed, picture);
    EXPECT_TRUE(streamed.Lines().empty()) << "a streamed recording keeps no lines";
    EXPECT_EQ(qvtest::ReadFile(dir / "job.jsonl"), "older recording\n") << "replaced only when finished";
    ASSERT_TRUE(streamed.FinishStream());
    EXPECT_EQ(qvtest::ReadFile(dir / "job.jsonl"), kept.Text());

    // A stream never finished leaves no file and no temporary file behind.
    auto listing = [&] {
        // A set, because directory iteration has no fixed order and the listings are compared.
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename());
        return names;
    };
    const std::set<std::string> before = listing();
    {
        // The inner block ends this device's life without FinishStream, and its destruction must
        // remove the temporary file before the last listing is taken.
        qv::RecordingDevice abandoned(qv::RecordingDevice::DefaultMeasures(), Library());
        ASSERT_TRUE(abandoned.StreamTo(dir / "other.jsonl"));
        DrawJob(abandoned, picture);
        EXPECT_EQ(listing().size(), before.size() + 1) << "the stream's temporary file";
    }
    EXPECT_EQ(listing(), before);
}

TEST(Recording, ReplayMapsTheRecordedIdsToTheNewOnes) {
    // The ids are deliberately not those a new device hands out. The recording also has no page
    // measures line and no EndDocument, and it mixes in a blank line and a CR LF ending, all of
    // which replay accepts.
    std::string recording =
        "{\"op\":\"StartDocument\",\"name\":\"x\",\"outputFile\":\"\"}\n"
        "{\"op\":\"StartPage\"}\n"
        "{\"op\":\"CreateFont\",\"height\":-50,\"width\":0,\"weight\":0,\"italic\":false,\"underline\":false,"
        "\"strikeout\":false,\"charset\":0,\"pitch\":0,\"face\":\"Arial\",\"id\":17}\n"
        "{\"op\":\"SelectFont\",\"id\":17}\n"
        "{\"op\":\"CreatePen\",\"width\":3,\"colour\":0,\"id\":9}\n"
        "{\"op\":\"SelectPen\",\"id\":9}\n"
        "{\"op\":\"SetBookmark\",\"parent\":0,\"text\":\"A\",\"id\":40}\n"
        "{\"op\":\"SetBookmark\",\"parent\":40,\"text\":\"B\",\"id\":41}\n"
        "\r\n"
        "{\"op\":\"EndPage\"}\r\n";
    qv::RecordingDevice device(qv::RecordingDevice::DefaultMeasures(), Library());
    std::string error;
    // Here the output name is given, so it replaces the empty one in the recorded StartDocument.
    ASSERT_TRUE(qv::ReplayRecording(recording, device, "out.pdf", error)) << error;
    // Fonts, pens and bookmarks are numbered separately, each from 1: font 17 and pen 9 both
    // become 1, bookmarks 40 and 41 become 1 and 2, and B's parent follows from 40 to 1.
    std::vector<std::string> want = {
        "{\"op\":\"StartDocument\",\"name\":\"x\",\"outputFile\":\"out.pdf\"}",
        "{\"op\":\"StartPage\"}",
        // NOLINTBEGIN(bugprone-suspicious-missing-comma): a record written on two lines
        "{\"op\":\"CreateFont\",\"height\":-50,\"width\":0,\"weight\":0,\"italic\":false,\"underline\":false,"
        "\"strikeout\":false,\"charset\":0,\"pitch\":0,\"face\":\"Arial\",\"id\":1}",
        "{\"op\":\"SelectFont\",\"id\":1}",
        "{\"op\":\"CreatePen\",\"width\":3,\"colour\":0,\"id\":1}",
        "{\"op\":\"SelectPen\",\"id\":1}",
        "{\"op\":\"SetBookmark\",\"parent\":0,\"text\":\"A\",\"id\":1}",
        "{\"op\":\"SetBookmark\",\"parent\":1,\"text\":\"B\",\"id\":2}",
        "{\"op\":\"EndPage\"}",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    std::vector<std::string> got(device.Lines().begin() + 1, device.Lines().end());
    // The device's own page measures line was left out of the comparison, as the recording has
    // none.
    EXPECT_EQ(got, want);
}

TEST(Recording, ReplayStopsAtABadLineAndSaysWhichOne) {
    struct Case {
        std::string recording;
        std::string error;
    };
    const std::string start = "{\"op\":\"StartDocument\",\"name\":\"x\",\"outputFile\":\"\"}\n";
    // A missing field is "incomplete", whereas a colour that is present but outside 0 to
    // 4294967295 is "bad"; 4294967296 is the first value too large.
    std::vector<Case> cases = {
        {start + "{\"op\":\"StartPage\"\n", "line 2: not a JSON object"},
        {start + "{\"op\":\"Scribble\"}\n", "line 2: unknown operation \"Scribble\""},
        {start + "\n{\"op\":\"SelectFont\",\"id\":3}\n", "line 3: unknown font id"},
        {start + "{\"op\":\"DrawText\",\"x\":1,\"text\":\"a\"}\n", "line 2: incomplete DrawText"},
        {start + "{\"op\":\"SetBookmark\",\"parent\":5,\"text\":\"a\",\"id\":6}\n", "line 2: unknown parent bookmark"},
        {start + "{\"op\":\"SetTextColour\",\"colour\":-55}\n", "line 2: bad colour"},
        {start + "{\"op\":\"CreatePen\",\"width\":7,\"colour\":-1,\"id\":1}\n", "line 2: bad colour"},
        {start + "{\"op\":\"CreatePen\",\"width\":7,\"colour\":4294967296,\"id\":1}\n", "line 2: bad colour"},
        {start + "{\"op\":\"CreatePen\",\"width\":7,\"id\":1}\n", "line 2: incomplete CreatePen"},
    };
    for (const auto& c : cases) {
        // A new device for each case, so no font, pen or bookmark from an earlier one can make an
        // id known.
        qv::RecordingDevice device(qv::RecordingDevice::DefaultMeasures(), Library());
        std::string error;
        EXPECT_FALSE(qv::ReplayRecording(c.recording, device, "", error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(Recording, AnUnreadablePictureIsNotDrawn) {
    qvtest::TempDir dir;
    qv::RecordingDevice device(qv::RecordingDevice::DefaultMeasures(), Library());
    EXPECT_FALSE(device.DrawBitmap(0, 0, 10, 10, dir / "missing.bmp"));
    dir.Write("junk.bmp", "not a picture");
    EXPECT_FALSE(device.DrawBitmap(0, 0, 10, 10, dir / "junk.bmp"));
    // Only the page measures line is there: a picture that fails to load leaves no record.
    EXPECT_EQ(device.Lines().size(), 1u);
}

TEST(Recording, TheAbortProcedureStopsTheJob) {
    qv::RecordingDevice device(qv::RecordingDevice::DefaultMeasures(), Library());
    int calls = 0;
    // True lets the job go on. The count reaches 3 at the third call, which returns false and
    // cancels.
    device.SetAbortProcedure([&] { return ++calls < 3; });
    ASSERT_TRUE(device.StartDocument("job", ""));  // call 1
    EXPECT_TRUE(device.StartPage());               // call 2
    EXPECT_FALSE(device.EndPage());                // call 3: cancelled
    EXPECT_TRUE(device.Cancelled());
    // Cancelling lasts: later operations fail as well, including the one that would end the
    // document.
    EXPECT_FALSE(device.StartPage());
    EXPECT_FALSE(device.EndDocument());
}

}  // namespace

namespace {

TEST(Recording, KeepingNothingStillMeasuresWithTheFonts) {
    qv::RecordingDevice keeping, measuring;
    measuring.KeepNothing();
    for (qv::RecordingDevice* d : {&keeping, &measuring}) {
        d->StartDocument("job", "");
        d->StartPage();
        qv::FontRequest r;
        r.height = -100;
        r.face = "Courier New";
        // The font stays selected after the job, so the widths compared below are measured with it
        // on both devices.
        d->SelectFont(d->CreateFont(r));
        d->DrawText(10, 20, "some words");
        d->EndPage();
        d->EndDocument();
    }
    EXPECT_GT(keeping.Lines().size(), 5u);
    // Only the page measures line it starts with.
    EXPECT_EQ(measuring.Lines().size(), 1u);
    EXPECT_EQ(measuring.TextExtent("some words").width, keeping.TextExtent("some words").width);
    // Two widths of 0 would also be equal, so this makes sure that something was really measured.
    EXPECT_GT(measuring.TextExtent("some words").width, 0);
    // Pages are counted even when no lines are kept.
    EXPECT_EQ(measuring.PagesEnded(), 1);
}

}  // namespace
