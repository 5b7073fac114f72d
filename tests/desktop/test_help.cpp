// Help: context numbers lead to the installed pages and their anchors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "desktop/help.h"
#include "tests/support/testsupport.h"

namespace {

std::string PathOfUrl(const std::string& url) {
    EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
    std::string path = url.substr(7);
    return path.substr(0, path.find('#'));
}

TEST(Help, EveryVelmarContextHasItsPageAndAnchor) {
    struct Case {
        uint32_t context;
        const char* page;
        const char* anchor;
    } cases[] = {{1, "index.html", ""},
                 {0xFFFF03F0, "print-options.html", "top"},
                 {0xFFFF0417, "preferences.html", "top"}};
    for (const Case& c : cases) {
        std::string url = qv::HelpPageFor("velmar.chm", c.context);
        ASSERT_FALSE(url.empty()) << c.context;
        std::string path = PathOfUrl(url);
        EXPECT_EQ(std::filesystem::path(path).filename(), c.page) << url;
        EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << url;
        std::string html = qvtest::ReadFile(path);
        ASSERT_FALSE(html.empty()) << path;
        // An empty string's first character is its terminating zero, so context 1, which has no
        // anchor, skips these checks.
        if (*c.anchor) {
            // If the url had no '#', npos + 1 wraps to 0 and the whole url is compared with the
            // anchor, so a missing anchor fails here too.
            EXPECT_EQ(url.substr(url.find('#') + 1), c.anchor);
            EXPECT_NE(html.find(std::string("id=\"") + c.anchor + "\""), std::string::npos) << path;
        }
    }
}

TEST(Help, LinksBetweenThePagesLeadSomewhere) {
    // The name is in capitals here and in small letters in the test above; both have to lead to
    // installed pages.
    std::string index = PathOfUrl(qv::HelpPageFor("VELMAR.CHM", 1));
    std::filesystem::path folder = std::filesystem::path(index).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".html") continue;
        std::string html = qvtest::ReadFile(entry.path().string());
        for (size_t at = html.find("href=\""); at != std::string::npos; at = html.find("href=\"", at + 1)) {
            // The target starts six characters after the match, past href=" itself, and ends
            // before the closing quote. With the match at 10 and the closing quote at 26, it is
            // the 26 - 10 - 6 = 10 characters from 16 on.
            std::string target = html.substr(at + 6, html.find('"', at + 6) - at - 6);
            std::string file = target.substr(0, target.find('#'));
            // The npos case is handled apart because npos + 1 is 0, which would make the whole
            // target its own anchor.
            std::string anchor = target.find('#') == std::string::npos ? "" : target.substr(target.find('#') + 1);
            // A link such as "#top" has no file part and points into the page that holds it. Other
            // targets are taken as relative to the help folder, so a web address would fail the
            // check below.
            std::string page = file.empty() ? entry.path().string() : (folder / file).string();
            ASSERT_TRUE(std::filesystem::exists(page)) << entry.path() << " -> " << target;
            if (!anchor.empty()) {
                EXPECT_NE(qvtest::ReadFile(page).find("id=\"" + anchor + "\""), std::string::npos)
                    << entry.path() << " -> " << target;
            }
        }
    }
}

TEST(Help, ContextsFileRules) {
    qvtest::TempDir dir;  // QVHOME: looked at before the installed pages
    std::filesystem::create_directories(dir / "home/help/demo");
    dir.Write("home/help/demo/contexts",
              "# comment\n"
              "7 page.html#part\n"
              "0x10 page.html\n"
              "9 ../../escape.html\n"
              "11 missing.html#x\n");
    dir.Write("home/help/demo/page.html", "<p id=\"part\"></p>");
    dir.Write("home/help/demo/index.html", "index");
    dir.Write("home/help/demo/12.html", "twelve");
    // Two levels up from home/help/demo is home, so the target of context 9 does exist. Falling
    // back to the index therefore shows that the path was refused, not that the file was missing.
    dir.Write("home/escape.html", "outside");
    auto page = [](uint32_t c) { return qv::HelpPageFor("demo.chm", c); };
    // "/page.html#part" is 15 characters long, so this compares the very end of the url.
    EXPECT_EQ(page(7).substr(page(7).size() - 15), "/page.html#part");
    // Context 16 is the line written 0x10: numbers in the contexts file may be hexadecimal.
    EXPECT_NE(page(16).find("/page.html"), std::string::npos);
    EXPECT_EQ(page(16).find('#'), std::string::npos);
    EXPECT_NE(page(9).find("/index.html"), std::string::npos) << "pages stay in the help folder";
    EXPECT_NE(page(11).find("/index.html"), std::string::npos);
    // The anchor x belonged to the missing page, so it must not be carried over to the index.
    EXPECT_EQ(page(11).find('#'), std::string::npos);
    // Context 12 has no line in the contexts file; a page named after the number is used before
    // the index is.
    EXPECT_NE(page(12).find("/12.html"), std::string::npos);
    EXPECT_NE(page(99).find("/index.html"), std::string::npos);
    // A program without a help folder gives an empty string, which callers must tell apart from a
    // url.
    EXPECT_EQ(qv::HelpPageFor("nohelp.chm", 1), "");
}

TEST(Help, UrlsEscapeUnusualBytes) {
    qvtest::TempDir dir;
    std::filesystem::create_directories(dir / "home/help/sp ace");
    dir.Write("home/help/sp ace/index.html", "x");
    std::string url = qv::HelpPageFor("sp ace.chm", 1);
    EXPECT_NE(url.find("/sp%20ace/index.html"), std::string::npos) << url;
}

}  // namespace

namespace {

// Outlives the single test, so each test that passes one of these openers clears it first.
std::vector<std::string> opened;
bool OpenerThatWorks(const std::string& url) {
    opened.push_back(url);
    return true;
}
// Records the url before failing, so that a test can compare the message with the page that was
// tried.
bool OpenerThatCannotStart(const std::string& url) {
    opened.push_back(url);
    return false;
}

// The desktop could not start a browser: the user is told, with the page's path.
TEST(OpenHelp, ToldWithThePagesPathWhenNothingCanOpenIt) {
    qvtest::TempDir dir;
    opened.clear();
    qv::ScriptedUserInterface ui;
    EXPECT_FALSE(qv::OpenHelp(ui, "velmar.chm", 0xFFFF03F0, &OpenerThatCannotStart));
    ASSERT_EQ(opened.size(), 1u);
    const std::string page = PathOfUrl(opened[0]);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Help");
    EXPECT_EQ(ui.shown[0].icon, qv::Icon::Warning);
    EXPECT_EQ(ui.shown[0].text, "The help page " + page +
                                    " could not be opened: no program to view web pages could be started.\n"
                                    "Open the page in a web browser.");
    // The text above was compared with a path taken from the url itself; this checks separately
    // that it was the right page.
    EXPECT_EQ(std::filesystem::path(page).filename(), "print-options.html");
}

TEST(OpenHelp, SaysNothingWhenThePageOpens) {
    qvtest::TempDir dir;
    opened.clear();
    qv::ScriptedUserInterface ui;
    EXPECT_TRUE(qv::OpenHelp(ui, "steno.chm", 1, &OpenerThatWorks));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], qv::HelpPageFor("steno.chm", 1));
    EXPECT_TRUE(ui.shown.empty());
}

TEST(OpenHelp, ToldWhereThePagesBelongWhenNoneIsInstalled) {
    qvtest::TempDir dir;
    opened.clear();
    qv::ScriptedUserInterface ui;
    // The opener given here would succeed, so the false result and the empty list show that it was
    // not called without a page.
    EXPECT_FALSE(qv::OpenHelp(ui, "nohelp.chm", 1, &OpenerThatWorks));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Help");
    const std::string& text = ui.shown[0].text;
    EXPECT_EQ(text.rfind("The help is not installed.\nIts pages belong in ", 0), 0u) << text;
    EXPECT_NE(text.find("/help/nohelp/index.html."), std::string::npos) << text;
}

// Without the desktop's opener on the PATH the default opener fails and says so.
TEST(OpenHelp, DefaultOpenerMissingIsTold) {
    qvtest::TempDir dir;
    // PATH names just the temporary folder, where this test puts no program, so the opener cannot
    // be found.
    qvtest::ScopedEnv path("PATH", dir.path().c_str());
    qv::ScriptedUserInterface ui;
    EXPECT_FALSE(qv::OpenHelp(ui, "tessalin.chm", 1));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("/help/tessalin/index.html could not be opened"), std::string::npos)
        << ui.shown[0].text;
}

}  // namespace
