/*
 * Checks the viewer's window geometry and its command tables. The layout tests fill a LayoutInput,
 * pass it to ComputeLayout and compare the pixel positions that come back; the hit tests then ask
 * the same Layout which button, column or row a point falls on. The command tests walk the tool
 * bar, function key and menu tables and look up the help pages, so a menu command without its help
 * text fails here.
 */
#include <gtest/gtest.h>

#include "viewer/commands.h"
#include "viewer/layout.h"

using namespace qv::viewer;

namespace {

TEST(Layout, WorkedExample) {
    // A 1000 x 600 pane, W = 12, H = 20, function keys shown, no tool bar inside.
    LayoutInput in;
    in.width = 1000;
    in.height = 600;
    in.charWidth = 12;
    in.lineHeight = 20;
    Layout l = ComputeLayout(in);
    EXPECT_EQ(l.top, 0);
    EXPECT_EQ(l.header2, 20);
    EXPECT_EQ(l.y0, 50);
    // The bar: 2H high, ending 5 pixels above the bottom; rows stop clear of it.
    EXPECT_EQ(l.fkeyTop, 600 - 5 - 40);
    EXPECT_EQ(l.bottomLimit, 551);
    // The 501 pixels hold 25 whole lines of 20, and one line is held back, which gives 24 rows.
    EXPECT_EQ(l.rows, (551 - 50) / 20 - 1);
    EXPECT_LE(l.ruleBottomY, l.fkeyTop);
    EXPECT_EQ(l.xTime, 12);
    EXPECT_EQ(l.xNumber, 120);
    EXPECT_EQ(l.xStrokeNumber, 108);
    // Half a character clear of the numbers, the count's digit still left of the rule.
    EXPECT_EQ(l.xCount, 186);
    // The count takes two characters: 186 + 24 = 210 is exactly ruleLeft, so there is no pixel to
    // spare.
    EXPECT_LE(l.xCount + 2 * 12, l.ruleLeft);
    EXPECT_EQ(l.xStroke, 216);
    EXPECT_EQ(l.xTranslation, 528);
    EXPECT_EQ(l.xAvsync, 1000 - 144);
    EXPECT_EQ(l.ruleLeft, 216 - 6);
    // The stroke column is 24 characters wide, 24 * 12 = 288, with half a character on either
    // side.
    EXPECT_EQ(l.ruleRight, 216 + 288 + 6);
    EXPECT_EQ(l.ruleTopY, 40);
    // RowY(24) is the line just below the last row: 530 + 20 = 550 still clears 551.
    EXPECT_LE(l.RowY(l.rows) + 20, l.bottomLimit);
}

TEST(Layout, ToolBarAndFunctionKeysMoveTheRows) {
    LayoutInput in;
    in.width = 800;
    in.height = 500;
    in.charWidth = 10;
    in.lineHeight = 20;
    Layout with = ComputeLayout(in);
    in.toolBarHeight = 40;
    Layout tool = ComputeLayout(in);
    EXPECT_EQ(tool.y0, with.y0 + 40);
    EXPECT_EQ(tool.rows, with.rows - 2);
    in.toolBarHeight = 0;
    in.functionKeys = false;
    Layout noKeys = ComputeLayout(in);
    EXPECT_GT(noKeys.rows, with.rows);
    // The point lies where the bar would be with the keys shown (455 to 495), so -1 comes from the
    // bar being off.
    EXPECT_EQ(noKeys.FunctionKeyAt(100, 470), -1);
}

TEST(Layout, HitTests) {
    LayoutInput in;
    in.width = 1010;
    in.height = 500;
    in.charWidth = 10;
    in.lineHeight = 20;
    Layout l = ComputeLayout(in);
    int barY = l.fkeyTop + 5;
    // Ten buttons of (1010 - 10) / 10 = 100 pixels from x = 10.
    EXPECT_EQ(l.FunctionKeyAt(10, barY), 0);
    EXPECT_EQ(l.FunctionKeyAt(109, barY), 0);
    EXPECT_EQ(l.FunctionKeyAt(110, barY), 1);
    EXPECT_EQ(l.FunctionKeyAt(1009, barY), 9);
    EXPECT_EQ(l.FunctionKeyAt(5, barY), -1);
    EXPECT_EQ(l.FunctionKeyAt(500, l.fkeyTop - 1), -1);
    EXPECT_TRUE(l.InStrokeColumn(180, l.y0));
    EXPECT_FALSE(l.InStrokeColumn(179, l.y0));
    // The column is half open: 18 * 10 = 180 is inside, 180 + 24 * 10 = 420 is already outside.
    EXPECT_FALSE(l.InStrokeColumn(420, l.y0));
    EXPECT_EQ(l.RowAt(l.y0 + 45), 2);
    EXPECT_EQ(l.RowAt(l.y0 - 1), -1);
}

TEST(Commands, TablesMatchTheShell) {
    const auto& buttons = ToolBarButtons();
    ASSERT_EQ(buttons.size(), 15u);
    EXPECT_STREQ(buttons[0].image, "TBHELP");
    EXPECT_EQ(buttons[3].command, kCmdPlay);
    EXPECT_EQ(buttons[9].command, kCmdRepeatStenoFind);
    EXPECT_STREQ(buttons[14].image, "TBEXIT");
    for (const auto& b : buttons) EXPECT_FALSE(CommandString(b.command).empty()) << b.image;
    const auto& keys = FunctionKeys();
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_STREQ(keys[6].label, "Search");
    EXPECT_EQ(keys[7].command, kCmdGoTo);
    EXPECT_EQ(MenuBar(MenuSet::NoNoteFile).size(), 3u);
    EXPECT_EQ(MenuBar(MenuSet::NoteFileOpen).size(), 7u);
    // Every item of both menus has its menu help.
    for (MenuSet set : {MenuSet::NoNoteFile, MenuSet::NoteFileOpen})
        for (const Menu& m : MenuBar(set)) {
            for (const MenuItem& item : m.items) {
                // An item with command 0 needs no help text, but its submenu is still checked, and
                // there an entry has no such exception.
                if (item.command) {
                    EXPECT_FALSE(CommandString(item.command).empty()) << item.text;
                }
                for (const MenuItem& sub : item.submenu) {
                    EXPECT_FALSE(CommandString(sub.command).empty()) << sub.text;
                }
            }
        }
}

}  // namespace

#include "common/settings.h"
#include "notesexport/notesprint.h"
#include "viewer/choosejobdict.h"
#include "viewer/jobdictdialog.h"

namespace {

// Every help context the viewer opens is mapped to its page.
TEST(Commands, EveryHelpContextHasItsPage) {
    struct Case {
        uint32_t context;
        const char* page;
    } cases[] = {
        {kHelpContextIndex, "/help/steno/index.html"},
        {kHelpContextMain, "/help/steno/notes-window.html"},
        {kHelpContextPreferences, "/help/steno/options.html"},
        {qv::kChooseJobDictHelpContext, "/help/steno/job-dictionary.html"},
        {qv::kJobDictHelpContext, "/help/steno/add-to-job-dictionary.html#top"},
        {qv::kNotesPrintHelpContext, "/help/steno/print-notes.html#top"},
    };
    for (const Case& c : cases) {
        std::string page = qv::HelpPageFor(kHelpFile, c.context);
        EXPECT_NE(page.find(c.page), std::string::npos) << c.context << ": " << page;
    }
}

}  // namespace
