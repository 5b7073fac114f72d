// The picture cache both print engines draw pictures through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files.h"
#include "common/ui.h"
#include "printcore/picturecache.h"
#include "render/bitmap.h"
#include "render/recording.h"
#include "tests/support/testsupport.h"

namespace {

// Makes a plain picture of one colour, since the tests look at sizes and positions and not at what
// is in it. The width is widened to size_t before the multiplication, so the pixel count is not
// worked out in int.
std::string Picture(int width, int height) {
    qv::Bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.assign(static_cast<size_t>(width) * height, 0x00FFFFFF);
    return qv::EncodeBitmap(b, 24);
}

// The DrawBitmap entries of the recording.
std::vector<std::string> Drawn(const qv::RecordingDevice& device) {
    // Keeps the order of the recording, so drawn[0] below belongs to the first Draw that reached
    // the device.
    std::vector<std::string> out;
    for (const std::string& line : device.Lines())
        if (line.find("\"DrawBitmap\"") != std::string::npos) out.push_back(line);
    return out;
}

// Draw returns the height it used on the page: 30 for the 40 by 30 logo when the size asked for is
// 0 by 0, and 60 when 80 by 60 is asked for. A negative vertical position gives the bottom edge
// instead of the top, so -500 with a height of 30 puts the top at 500 - 30 = 470.
TEST(PictureCache, SizesPlacementAndTheBottomEdge) {
    qvtest::TempDir dir;
    const std::string logo = dir.Write("logo.bmp", Picture(40, 30));
    qv::RecordingDevice device;
    qv::ScriptedUserInterface ui;
    qv::PictureCache pictures;
    EXPECT_TRUE(device.StartDocument("t", ""));
    EXPECT_TRUE(device.StartPage());
    EXPECT_EQ(pictures.Draw(device, ui, logo, 100, 200, 0, 0), 30);    // its own size
    EXPECT_EQ(pictures.Draw(device, ui, logo, 100, 200, 80, 60), 60);  // the size asked for
    EXPECT_EQ(pictures.Draw(device, ui, logo, 100, -500, 0, 0), 30);   // bottom edge at 500
    const std::vector<std::string> drawn = Drawn(device);
    // Must stop the test when it fails, because the lines below index three entries.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_NE(drawn[0].find("\"y\":200,\"width\":40,\"height\":30"), std::string::npos) << drawn[0];
    EXPECT_NE(drawn[1].find("\"y\":200,\"width\":80,\"height\":60"), std::string::npos) << drawn[1];
    EXPECT_NE(drawn[2].find("\"y\":470,\"width\":40,\"height\":30"), std::string::npos) << drawn[2];
    EXPECT_TRUE(ui.shown.empty());
}

// Asking for 0 by 0 makes the returned height show which size the cache worked with: 30 from the
// first file, 12 from its replacement.
TEST(PictureCache, ASizeIsReadOncePerJob) {
    qvtest::TempDir dir;
    const std::string logo = dir.Write("logo.bmp", Picture(40, 30));
    qv::RecordingDevice device;
    qv::ScriptedUserInterface ui;
    qv::PictureCache pictures;
    EXPECT_TRUE(device.StartDocument("t", ""));
    EXPECT_TRUE(device.StartPage());
    EXPECT_EQ(pictures.Draw(device, ui, logo, 0, 0, 0, 0), 30);
    // Written under the same name, so the path in logo now leads to the smaller picture.
    dir.Write("logo.bmp", Picture(10, 12));  // replaced during the job: the kept size holds
    EXPECT_EQ(pictures.Draw(device, ui, logo, 0, 0, 0, 0), 30);
    qv::PictureCache fresh;  // a new job reads it again
    EXPECT_EQ(fresh.Draw(device, ui, logo, 0, 0, 0, 0), 12);
}

// A picture that fails takes up no height: Draw returns 0, shows a message and leaves no
// DrawBitmap entry. A missing file and an unreadable one have different messages.
TEST(PictureCache, FailuresAreToldAndNothingIsDrawn) {
    qvtest::TempDir dir;
    const std::string broken = dir.Write("broken.bmp", "not a picture");
    qv::RecordingDevice device;
    qv::ScriptedUserInterface ui;
    qv::PictureCache pictures;
    EXPECT_TRUE(device.StartDocument("t", ""));
    EXPECT_TRUE(device.StartPage());
    EXPECT_EQ(pictures.Draw(device, ui, dir / "missing.bmp", 0, 0, 0, 0), 0);
    EXPECT_TRUE(ui.Saw("The file " + (dir / "missing.bmp") + " cannot be found.\nUnable to print signature."));
    EXPECT_EQ(pictures.Draw(device, ui, broken, 0, 0, 0, 0), 0);
    EXPECT_TRUE(ui.Saw("StretchDIBits Failed"));
    EXPECT_TRUE(Drawn(device).empty());
    EXPECT_EQ(ui.shown.size(), 2u);
}

// A logo is drawn on every page: a damaged or missing one is told once per job.
TEST(PictureCache, AFailedPictureIsToldOncePerJob) {
    qvtest::TempDir dir;
    const std::string broken = dir.Write("broken.bmp", "not a picture");
    qv::RecordingDevice device;
    qv::ScriptedUserInterface ui;
    qv::PictureCache pictures;
    EXPECT_TRUE(device.StartDocument("t", ""));
    // Twelve pages with two failing pictures make 24 failed draws, yet two messages in the end,
    // one for each path.
    for (int page = 0; page < 12; ++page) {
        EXPECT_TRUE(device.StartPage());
        EXPECT_EQ(pictures.Draw(device, ui, broken, 0, 0, 0, 0), 0);
        EXPECT_EQ(pictures.Draw(device, ui, dir / "missing.bmp", 0, 0, 0, 0), 0);
        EXPECT_TRUE(device.EndPage());
    }
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, "StretchDIBits Failed");
    EXPECT_EQ(ui.shown[1].caption, "Quorvanta - File not Found");
    EXPECT_TRUE(Drawn(device).empty());
    // What has been told is remembered in the cache object, so a new one tells the broken file
    // again and the count goes from 2 to 3.
    qv::PictureCache nextJob;
    EXPECT_EQ(nextJob.Draw(device, ui, broken, 0, 0, 0, 0), 0);
    EXPECT_EQ(ui.shown.size(), 3u);
}

}  // namespace
