// The steno window for a reporter who works with a screen reader or needs larger,
// high-contrast text, headless on the sample job: what the accessibility interfaces
// publish (status bar parts, Note File Info values, the caret row as the list's
// focused and selected item, and the events each caret move sends), the display font
// and the palette reaching the whole pane, the caret and status bar across a resize,
// and the status bar in a small window.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include "programs/steno/stenowindow.h"
#include "tests/programs/steno/stenotest.h"
#include "tests/support/qttest.h"

using namespace qv::viewer;

namespace {

// The pane's list interface is installed before the window is made.
struct AccessibilityInstalled {
    AccessibilityInstalled() { steno::InstallNotesPaneAccessibility(); }
};

// The sample job open in the real window, its pane holding the keyboard focus.
struct OpenJob : AccessibilityInstalled, stenotest::SampleJob {
    OpenJob() {
        OpenSample();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        pane()->setFocus();
        qvtest::Settle();
    }
    steno::NotesPane* pane() { return window->pane(); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(pane(), Qt::Key(key), mods); }
    QAccessibleInterface* List() { return QAccessible::queryAccessibleInterface(pane()); }
    // The caret row's text as the pane shows it to screen readers.
    QString CaretText() {
        const RowView& row = v().PaintedRows()[static_cast<size_t>(v().caret() - v().top())];
        EXPECT_TRUE(row.caret);
        return QString::fromStdString(row.AccessibleText());
    }
    // Sizes the window (not maximised) and lets the layout follow.
    void Resize(int w, int h) {
        window->showNormal();
        window->resize(w, h);
        qvtest::Settle();
    }
};

QString Name(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

TEST(StenoAccess, StatusPartsPublishTheirTextAndAnnounceChanges) {
    OpenJob job;
    EXPECT_EQ(Name(job.window->statusPart(1)), "RC=RJONES");
    EXPECT_EQ(Name(job.window->statusPart(2)), "Fold: 1 of 3 Stroke: 1 of 67");
    EXPECT_EQ(job.window->statusPart(2)->accessibleDescription(), "Fold and stroke");
    job.Key(Qt::Key_Down);
    EXPECT_EQ(Name(job.window->statusPart(2)), "Fold: 1 of 3 Stroke: 2 of 67");
    // Marks: blanks while unset, the marks' text once set.
    job.Key(Qt::Key_F3);
    EXPECT_EQ(Name(job.window->statusPart(3)), "Beg Fold: 1-02 End Fold: 1-02");
    // The menu help part reads the help of the highlighted item, without its padding.
    emit job.window->menuAction(kCmdOpen)->hovered();
    EXPECT_TRUE(Name(job.window->statusPart(0)).startsWith("Open a note file"));
    EXPECT_FALSE(Name(job.window->statusPart(0)).endsWith(' '));
}

TEST(StenoAccess, NoteFileInfoValuesAreReadAsTheirText) {
    OpenJob job;
    QStringList names;
    QString reporterDescription;
    qvtest::WhenModal([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), "NOTEFILEINFO");
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (l->accessibleDescription() == "Reporter Code") reporterDescription = Name(l);
            names << Name(l);
        }
        static_cast<QDialog*>(w)->accept();
    });
    job.window->Run(kCmdNoteFileInfo);
    EXPECT_EQ(reporterDescription, "RJONES");
    EXPECT_TRUE(names.contains("67")) << names.join('|').toStdString();
    EXPECT_FALSE(names.contains("Reporter Code")) << names.join('|').toStdString();
}

TEST(StenoAccess, TheCaretRowIsTheFocusedSelectedItemOfTheList) {
    OpenJob job;
    QAccessibleInterface* list = job.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_TRUE(job.pane()->hasFocus());
    // Every row that shows a record is an item; the first is the caret's.
    int shown = job.v().bottom() - job.v().top() + 1;
    EXPECT_EQ(list->childCount(), shown);
    QAccessibleInterface* first = list->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    EXPECT_EQ(first->text(QAccessible::Name), "Fold 1, STKPWHR-, Q.");
    EXPECT_EQ(first->text(QAccessible::Description), "Fold 1, stroke 1");
    EXPECT_TRUE(first->state().selected);
    EXPECT_TRUE(first->state().focused);
    EXPECT_EQ(list->focusChild(), first);
    EXPECT_EQ(list->indexOfChild(first), 0);
    QAccessibleInterface* second = list->child(1);
    EXPECT_EQ(second->text(QAccessible::Name), "PHRES, please");
    EXPECT_FALSE(second->state().selected);
    EXPECT_FALSE(second->state().focused);
    // After a move the next row is the focused one.
    job.Key(Qt::Key_Down);
    EXPECT_TRUE(second->state().selected);
    EXPECT_TRUE(second->state().focused);
    EXPECT_FALSE(first->state().selected);
    EXPECT_EQ(list->focusChild(), second);
}

// Each way of moving the caret makes the caret row the list's focused and only
// selected item. (The offscreen platform carries no accessibility events; the events
// themselves are checked on the accessibility bus by steno_accessibility.)
TEST(StenoAccess, EveryCaretMoveMakesTheCaretRowTheFocusedSelectedItem) {
    OpenJob job;
    struct Move {
        const char* what;
        std::function<void()> act;
    };
    std::vector<Move> moves = {
        {"Down", [&] { job.Key(Qt::Key_Down); }},
        {"Down again", [&] { job.Key(Qt::Key_Down); }},
        {"Page Down", [&] { job.Key(Qt::Key_PageDown); }},
        {"Up", [&] { job.Key(Qt::Key_Up); }},
        {"Page Up", [&] { job.Key(Qt::Key_PageUp); }},
        {"Home stop",
         [&] {
             // A stroke written with the mark key is a flag stop: the caret stops before it.
             job.notes().records[40].flags |= qv::kNoteMarked;
             job.Key(Qt::Key_Home);
             EXPECT_EQ(job.v().caret(), 39);
         }},
        {"Beginning of file", [&] { job.Key(Qt::Key_Home, Qt::ControlModifier); }},
        {"Find Steno",
         [&] {
             job.Key(Qt::Key_F7);
             QTest::keyClicks(job.window->dialogs().findSteno()->entry(), "TKEL");
             QTest::keyClick(job.window->dialogs().findSteno()->entry(), Qt::Key_Return);
             QTest::keyClick(job.window->dialogs().findSteno()->entry(), Qt::Key_Return);
         }},
        {"Find English",
         [&] {
             qvtest::WhenModal([](QWidget* w) {
                 w->findChild<QLineEdit*>("Pattern")->setText("carson");
                 static_cast<QDialog*>(w)->accept();
             });
             job.Key(Qt::Key_F, Qt::ControlModifier);
         }},
        {"Go to the end of the file",
         [&] {
             qvtest::WhenModal([](QWidget* w) {
                 w->findChild<QRadioButton*>("EndOfFile")->setChecked(true);
                 w->findChild<QPushButton*>("OK")->click();
             });
             job.Key(Qt::Key_F8);
         }},
        {"Click on a row",
         [&] {
             const Layout& l = job.v().layout();
             QTest::mouseClick(job.pane(), Qt::LeftButton, Qt::NoModifier,
                               QPoint(l.xStroke + 2 * l.W, l.RowY(3) + l.H / 2));
         }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        int before = job.v().caret();
        m.act();
        qvtest::Settle();
        ASSERT_NE(job.v().caret(), before) << "the move must move the caret";
        ASSERT_TRUE(job.pane()->hasFocus());
        QString caret = job.CaretText();
        QAccessibleInterface* list = job.List();
        QAccessibleInterface* focused = list->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->text(QAccessible::Name), caret);
        EXPECT_EQ(list->indexOfChild(focused), job.v().caret() - job.v().top());
        EXPECT_EQ(focused->text(QAccessible::Description),
                  QString("Fold %1, stroke %2").arg(job.v().caret() / 32 + 1).arg(job.v().caret() + 1));
        int selected = 0;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessible::State st = list->child(i)->state();
            if (st.selected) ++selected;
            EXPECT_EQ(st.focused, i == job.v().caret() - job.v().top()) << i;
        }
        EXPECT_EQ(selected, 1);
    }
}

TEST(StenoAccess, APageDownFocusesAnotherItemOnTheSameRow) {
    OpenJob job;
    QAccessibleInterface* before = job.List()->focusChild();
    ASSERT_NE(before, nullptr);
    QString beforeName = before->text(QAccessible::Name);
    QAccessible::Id beforeId = QAccessible::uniqueId(before);  // the item goes when its record leaves
    int row = job.v().caret() - job.v().top();
    job.Key(Qt::Key_PageDown);
    ASSERT_EQ(job.v().caret() - job.v().top(), row);
    QAccessibleInterface* after = job.List()->focusChild();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(QAccessible::uniqueId(after), beforeId);
    EXPECT_EQ(QAccessible::accessibleInterface(beforeId), nullptr);
    EXPECT_NE(after->text(QAccessible::Name), beforeName);
}

TEST(StenoAccess, RowNamesFollowTranslationShownAndHidden) {
    OpenJob job;
    QAccessibleInterface* second = job.List()->child(1);
    ASSERT_EQ(second->text(QAccessible::Name), "PHRES, please");
    job.Key(Qt::Key_F9);  // translation off
    EXPECT_EQ(second->text(QAccessible::Name), "PHRES");
    job.Key(Qt::Key_F9);
    EXPECT_EQ(second->text(QAccessible::Name), "PHRES, please");
}

TEST(StenoAccess, TheCaretRowIsFocusedOnlyWhileThePaneHasTheFocus) {
    OpenJob job;
    job.Key(Qt::Key_Down);
    job.Key(Qt::Key_Down);
    QString caret = job.CaretText();
    job.pane()->clearFocus();
    QAccessibleInterface* item = job.List()->child(2);
    EXPECT_EQ(job.List()->focusChild(), nullptr);
    EXPECT_TRUE(item->state().selected);
    EXPECT_FALSE(item->state().focused);
    job.pane()->setFocus();
    EXPECT_EQ(job.List()->focusChild(), item);
    EXPECT_EQ(item->text(QAccessible::Name), caret);
    EXPECT_TRUE(item->state().focused);
}

// The display face reaches the rows, the legends and the function-key bar.
TEST(StenoAccess, TheDisplayFontReachesEveryPartOfThePane) {
    OpenJob job;
    ASSERT_TRUE(job.v().FunctionKeysShown());
    job.settings().setDisplayFontFace("DejaVu Sans Mono");
    job.window->Sync();
    EXPECT_EQ(QFontInfo(job.pane()->displayFont()).family(), "DejaVu Sans Mono");
    EXPECT_EQ(QFontInfo(job.pane()->functionKeyFont()).family(), "DejaVu Sans Mono");
    job.settings().setDisplayFontFace("Liberation Mono");
    job.window->Sync();
    EXPECT_EQ(QFontInfo(job.pane()->displayFont()).family(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(job.pane()->functionKeyFont()).family(), "Liberation Mono");
}

// Pixels of a region: how many are (nearly) each colour.
struct Pixels {
    QImage image;
    QRect area;
    int Near(QColor c, int tolerance = 24) const {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance &&
                    std::abs(p.blue() - c.blue()) <= tolerance)
                    ++n;
            }
        return n;
    }
    int Count() const { return area.width() * area.height(); }
};

TEST(StenoAccess, AHighContrastPaletteReachesTheBarsAndTheLegends) {
    OpenJob job;
    job.Resize(1000, 700);
    const QColor base(0, 0, 0), text(255, 255, 0), button(0, 0, 0x80), buttonText(0, 255, 255), link(0, 255, 0);
    QPalette hc = job.window->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        hc.setColor(group, QPalette::Base, base);
        hc.setColor(group, QPalette::Window, base);
        hc.setColor(group, QPalette::Text, text);
        hc.setColor(group, QPalette::WindowText, text);
        hc.setColor(group, QPalette::Button, button);
        hc.setColor(group, QPalette::Mid, button);
        hc.setColor(group, QPalette::Light, button);
        hc.setColor(group, QPalette::Dark, buttonText);
        hc.setColor(group, QPalette::ButtonText, buttonText);
        hc.setColor(group, QPalette::Link, link);
    }
    job.window->setPalette(hc);
    qvtest::Settle();
    const Layout& l = job.v().layout();
    QImage pane = job.pane()->grab().toImage();
    const QColor oldWhite(255, 255, 255), oldGrey(0xC8, 0xC8, 0xC8);

    // The legends over the stroke column: yellow text on black, nothing white.
    Pixels legends{pane, QRect(l.xStroke, l.top, 24 * l.W, 2 * l.H)};
    EXPECT_GT(legends.Near(base), legends.Count() / 2);
    EXPECT_GT(legends.Near(text, 60), 20);
    EXPECT_EQ(legends.Near(oldWhite, 40), 0);
    // The translation heading too.
    Pixels heading{pane, QRect(l.xTranslation, l.header2, 11 * l.W, l.H)};
    EXPECT_GT(heading.Near(text, 60), 10);
    EXPECT_EQ(heading.Near(oldWhite, 40), 0);

    // The function-key bar: navy faces with cyan labels, none of the standard greys.
    ASSERT_TRUE(l.functionKeys);
    Pixels keys{pane, QRect(l.fkeyLeft + 4, l.fkeyTop + 4, l.fkeyWidth - 8, l.fkeyHeight - 8)};
    EXPECT_GT(keys.Near(button), keys.Count() / 2);
    EXPECT_GT(keys.Near(buttonText, 60), 50);
    EXPECT_EQ(keys.Near(oldWhite, 40), 0);
    EXPECT_EQ(keys.Near(oldGrey, 20), 0);

    // A plain row: yellow translation on black; the rules are the link colour.
    Pixels row{pane, QRect(l.xTranslation, l.RowY(1), 10 * l.W, l.H)};
    EXPECT_GT(row.Near(base), row.Count() / 2);
    EXPECT_GT(row.Near(text, 60), 10);
    EXPECT_EQ(row.Near(oldWhite, 40), 0);
    Pixels rule{pane, QRect(l.ruleLeft, l.RowY(3), 1, 3 * l.H)};
    EXPECT_EQ(rule.Near(link), rule.Count());

    // The status bar: navy with cyan text (and cyan sunken frames).
    QImage status = job.window->statusBar()->grab().toImage();
    Pixels bar{status, status.rect().adjusted(2, 2, -2, -2)};
    EXPECT_GT(bar.Near(button), bar.Count() / 2);
    EXPECT_GT(bar.Near(buttonText, 60), 30);
    EXPECT_EQ(bar.Near(QColor(0xC0, 0xC0, 0xC0), 20), 0);
    EXPECT_EQ(bar.Near(oldWhite, 40), 0);
}

TEST(StenoAccess, TheStandardPaletteKeepsTheUsualLook) {
    OpenJob job;
    job.Resize(1000, 700);
    const Layout& l = job.v().layout();
    QImage pane = job.pane()->grab().toImage();
    Pixels legends{pane, QRect(l.xStroke, l.top, 24 * l.W, 2 * l.H)};
    EXPECT_GT(legends.Near(Qt::white), legends.Count() / 2);
    EXPECT_GT(legends.Near(Qt::black, 60), 20);
    Pixels rule{pane, QRect(l.ruleLeft, l.RowY(3), 1, 3 * l.H)};
    EXPECT_EQ(rule.Near(QColor(0, 0, 255)), rule.Count());
    // The caret row stays white on blue whatever the palette.
    Pixels caret{pane, QRect(l.xStroke, l.RowY(0), 24 * l.W, l.H)};
    EXPECT_GT(caret.Near(QColor(0, 0, 255)), caret.Count() / 2);
}

// The caret stays on its stroke when the window shrinks and grows again, and the
// status bar shows the caret's stroke all along.
TEST(StenoAccess, AResizeKeepsTheCaretOnItsStroke) {
    OpenJob job;
    job.Resize(1000, 900);
    job.Key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(job.v().caret(), 66);
    for (QSize size : {QSize(900, 520), QSize(1000, 900), QSize(700, 420), QSize(1200, 1000)}) {
        SCOPED_TRACE(size.height());
        job.Resize(size.width(), size.height());
        EXPECT_EQ(job.v().caret(), 66);
        EXPECT_GE(job.v().caret(), job.v().top());
        EXPECT_LE(job.v().caret(), job.v().bottom());
        EXPECT_EQ(job.window->statusPart(2)->text(), "  Fold: 3 of 3       Stroke: 67 of 67");
        EXPECT_TRUE(job.v().PaintedRows()[static_cast<size_t>(job.v().caret() - job.v().top())].caret);
    }
    // A caret in the middle stays too.
    job.Resize(1000, 900);
    job.Key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 30; ++i) job.Key(Qt::Key_Down);
    int caret = job.v().caret();
    job.Resize(700, 420);
    EXPECT_EQ(job.v().caret(), caret);
    EXPECT_EQ(job.window->statusPart(2)->text(), QString("  Fold: 1 of 3       Stroke: %1 of 67").arg(caret + 1));
}

// At 800 by 500 each of the four parts shows its whole text.
TEST(StenoAccess, TheStatusBarPartsFitInASmallWindow) {
    OpenJob job;
    job.Key(Qt::Key_End, Qt::ControlModifier);
    job.Key(Qt::Key_F3);
    job.Key(Qt::Key_F4);
    for (QSize size : {QSize(800, 500), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        job.Resize(size.width(), size.height());
        QStatusBar* bar = job.window->statusBar();
        int right = 0;
        for (int i = 1; i < 4; ++i) {
            QLabel* part = job.window->statusPart(i);
            SCOPED_TRACE(part->objectName().toStdString());
            EXPECT_GE(part->width(), part->fontMetrics().horizontalAdvance(part->text()));
            EXPECT_LE(part->geometry().right(), bar->width());
            EXPECT_GE(part->geometry().left(), right);
            right = part->geometry().right();
        }
    }
    // Wide enough, the four parts are equal.
    int w0 = job.window->statusPart(0)->width();
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(job.window->statusPart(i)->width(), w0, 4);
}

}  // namespace
