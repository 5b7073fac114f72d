// The real steno window is made from the command table: every menu item and tool bar
// button is one row of it, shown and enabled and checked as the row says, and every
// key of every row, as Qt delivers it, reaches the row's command. The checks loop over
// the table, so a row added later is checked too.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMenu>
#include <map>
#include <vector>

#include "tests/programs/steno/stenotest.h"
#include "viewer/commands.h"
#include "viewer/keys.h"

using namespace qv::viewer;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// What the row says its menu item and button show in the viewer's state.
bool RowEnabled(const CommandRow& row, const NotesViewer& v) {
    return v.noteFileOpen() ? (!row.enabled || row.enabled(v)) : row.withoutNoteFile;
}
bool RowChecked(const CommandRow& row, const NotesViewer& v) {
    return v.noteFileOpen() && row.checked && row.checked(v);
}
QString RowText(const CommandRow& row, const NotesViewer& v) {
    std::string text = row.MenuText(v.menuSet());
    if (row.menuShowsPlaybackKey) {
        const std::string& key = v.playback().keys[static_cast<size_t>(*row.playbackKey)];
        if (!key.empty()) text += "\t" + key;
    }
    return Q(text);
}

// Every menu item of the window's menu bar is one row of the table, in table order,
// under the row's menu and pop-up, with the row's text, enabled and checked as the row
// says, showing the row's menu help; and every row of the state's menus has its item.
void CheckMenus(steno::StenoWindow& window) {
    const NotesViewer& v = window.viewer();
    const MenuSet set = v.menuSet();
    std::vector<int> seen;
    int separators = 0;
    std::function<void(QMenu*, const QString&, const QString&)> walk = [&](QMenu* menu, const QString& title,
                                                                           const QString& submenu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) {
                ++separators;
                continue;
            }
            if (a->menu()) {
                walk(a->menu(), title, a->menu()->title());
                continue;
            }
            const int id = a->data().toInt();
            const CommandRow* row = FindCommand(id);
            ASSERT_NE(row, nullptr) << a->text().toStdString();
            seen.push_back(id);
            EXPECT_TRUE(row->InMenus(set)) << a->text().toStdString();
            EXPECT_EQ(title, Q(row->menu)) << a->text().toStdString();
            EXPECT_EQ(submenu, row->submenu ? Q(row->submenu) : QString()) << a->text().toStdString();
            EXPECT_EQ(a->text(), RowText(*row, v));
            EXPECT_EQ(a->isEnabled(), RowEnabled(*row, v)) << a->text().toStdString();
            EXPECT_EQ(a->isCheckable(), row->checked != nullptr) << a->text().toStdString();
            EXPECT_EQ(a->isChecked(), RowChecked(*row, v)) << a->text().toStdString();
            EXPECT_EQ(window.menuAction(id), a);
            // Highlighted, the item shows the row's menu help in the status bar.
            if (v.noteFileOpen()) {
                emit a->hovered();
                EXPECT_EQ(window.statusPart(0)->text().trimmed(), Q(row->help)) << a->text().toStdString();
            }
        }
    };
    for (QAction* top : window.menuBar()->actions()) {
        ASSERT_NE(top->menu(), nullptr);
        walk(top->menu(), top->menu()->title(), QString());
    }
    std::vector<int> expected;
    int rowSeparators = 0;
    for (const CommandRow& row : CommandTable()) {
        if (!row.InMenus(set)) continue;
        expected.push_back(row.id);
        rowSeparators += row.separatorBefore;
    }
    EXPECT_EQ(seen, expected) << MenuSetName(set);
    EXPECT_EQ(separators, rowSeparators);
}

// The tool bar's buttons are the rows with an image, in the rows' places, each with
// the row's menu help as its tool tip and enabled as the row says.
void CheckToolBar(steno::StenoWindow& window) {
    const NotesViewer& v = window.viewer();
    std::map<int, const CommandRow*> byPlace;
    for (const CommandRow& row : CommandTable())
        if (row.toolImage) byPlace[row.toolPlace] = &row;
    const QList<QAction*> buttons = window.toolBar()->actions();
    ASSERT_EQ(static_cast<size_t>(buttons.size()), byPlace.size());
    size_t i = 0;
    for (const auto& [place, row] : byPlace) {
        QAction* a = buttons[static_cast<qsizetype>(i++)];
        EXPECT_EQ(a->objectName(), Q(row->toolImage)) << place;
        EXPECT_EQ(a->toolTip(), Q(row->help)) << row->toolImage;
        EXPECT_EQ(a->isEnabled(), RowEnabled(*row, v)) << row->toolImage;
        EXPECT_EQ(window.toolAction(row->id), a);
    }
    EXPECT_EQ(window.toolBar()->isVisible(), v.ToolBarShown());
}

TEST(StenoCommandTable, EveryMenuItemAndButtonIsOneRowShownAsTheRowSays) {
    stenotest::SampleJob job;
    CheckMenus(*job.window);
    CheckToolBar(*job.window);
    job.OpenSample();
    CheckMenus(*job.window);
    CheckToolBar(*job.window);
    // The states the rows read change: translation off (Find English grayed, View
    // Translation unticked), the tool bar hidden, stroke numbers on.
    job.Key(Qt::Key_F9);
    job.window->Run(kCmdViewToolBar);
    job.window->Run(kCmdViewStrokeNumbers);
    ASSERT_FALSE(job.v().Enabled(kCmdFindEnglish));
    ASSERT_TRUE(job.v().Checked(kCmdViewStrokeNumbers));
    CheckMenus(*job.window);
    CheckToolBar(*job.window);
    job.window->Run(kCmdViewToolBar);
    job.window->Run(kCmdViewStrokeNumbers);
    job.window->Run(kCmdClose);
    CheckMenus(*job.window);
    CheckToolBar(*job.window);
}

// The Qt key of a key the viewer names.
int QtKeyOf(const KeyBinding& b) {
    if (b.key == Key::Character) {
        if (b.ch >= 'A' && b.ch <= 'Z') return Qt::Key_A + (b.ch - 'A');
        if (b.ch >= '0' && b.ch <= '9') return Qt::Key_0 + (b.ch - '0');
        if (b.ch == ']') return Qt::Key_BracketRight;
        return static_cast<unsigned char>(b.ch);
    }
    const int k = static_cast<int>(b.key);
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F10))
        return Qt::Key_F1 + (k - static_cast<int>(Key::F1));
    if (k >= static_cast<int>(Key::F11) && k <= static_cast<int>(Key::F24))
        return Qt::Key_F11 + (k - static_cast<int>(Key::F11));
    switch (b.key) {
        case Key::Home: return Qt::Key_Home;
        case Key::End: return Qt::Key_End;
        case Key::PageUp: return Qt::Key_PageUp;
        case Key::PageDown: return Qt::Key_PageDown;
        case Key::Up: return Qt::Key_Up;
        case Key::Down: return Qt::Key_Down;
        case Key::Left: return Qt::Key_Left;
        case Key::Right: return Qt::Key_Right;
        case Key::Delete: return Qt::Key_Delete;
        case Key::Escape: return Qt::Key_Escape;
        case Key::Enter: return Qt::Key_Return;
        case Key::Tab: return Qt::Key_Tab;
        case Key::Backspace: return Qt::Key_Backspace;
        default: break;
    }
    ADD_FAILURE() << "no Qt key for key " << k;
    return 0;
}

// The modifier sets a binding stands for: each modifier it takes either way, up and down.
std::vector<Qt::KeyboardModifiers> ModifiersOf(const KeyBinding& b) {
    std::vector<Qt::KeyboardModifiers> out = {Qt::NoModifier};
    for (auto [held, flag] : {std::pair{b.ctrl, Qt::ControlModifier}, std::pair{b.shift, Qt::ShiftModifier},
                              std::pair{b.alt, Qt::AltModifier}}) {
        std::vector<Qt::KeyboardModifiers> next;
        for (Qt::KeyboardModifiers m : out) {
            if (held != Held::Yes) next.push_back(m);
            if (held != Held::No) next.push_back(m | flag);
        }
        out = next;
    }
    return out;
}

TEST(StenoCommandTable, EveryKeyOfEveryRowAsQtDeliversItReachesItsCommand) {
    int checked = 0;
    for (const CommandRow& row : CommandTable()) {
        for (const KeyBinding& b : row.keys) {
            for (bool open : {false, true}) {
                if (!b.InScope(open)) continue;
                for (Qt::KeyboardModifiers mods : ModifiersOf(b)) {
                    KeyMap map;
                    map.SetNoteFileOpen(open);
                    if (b.prefix != Prefix::None) {
                        const int prefixKey = b.prefix == Prefix::CtrlK   ? Qt::Key_K
                                              : b.prefix == Prefix::CtrlO ? Qt::Key_O
                                              : b.prefix == Prefix::CtrlP ? Qt::Key_P
                                                                          : Qt::Key_Q;
                        QKeyEvent start(QEvent::KeyPress, prefixKey, Qt::ControlModifier);
                        EXPECT_EQ(map.Press(steno::KeyPressOf(start)), std::nullopt);
                        ASSERT_EQ(map.pending(), b.prefix) << row.id;
                    }
                    QKeyEvent event(QEvent::KeyPress, QtKeyOf(b), mods);
                    bool consumed = false;
                    EXPECT_EQ(map.Press(steno::KeyPressOf(event), &consumed), std::optional<int>(row.id))
                        << "command " << row.id << " Qt key " << QtKeyOf(b) << " modifiers " << mods.toInt()
                        << (open ? " with" : " without") << " a note file";
                    EXPECT_TRUE(consumed);
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 60);
}

}  // namespace
