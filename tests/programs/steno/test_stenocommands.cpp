// The steno window's dictionary and export commands headless on the sample job: the
// Add to Job Dictionary window (where it opens, strokes, look-ups, OK, REMOVE,
// spell-check lists, format menu), Close saving both dictionaries, the exports through
// the menus and printing on a printer (its progress dialog and Cancel).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "audio/soundoutput.h"
#include "common/files.h"
#include "common/format.h"
#include "common/json.h"
#include "dictionaries/dictionary.h"
#include "programs/steno/stenowindow.h"
#include "render/recording.h"
#include "tests/support/provided.h"
#include "tests/support/qttest.h"
#include "tests/support/testsupport.h"
#include "tests/viewer/viewertestaccess.h"
#include "viewer/spellcheck.h"

using namespace qv::viewer;

namespace {

// Runs the steno window's commands on a sample job generated afresh for each test. Dialogs are
// modal, so a handler is armed before the key or command that opens one; it runs inside the
// dialog's own event loop and leaves its findings in captured variables for checks afterwards. The
// dictionary tests go through AddStrokes, and the print tests put a RecordedPrinter in place of
// real printers and read its lines once the job has let go of the device. The directory and sound
// device are declared before the window, so the window is destroyed first.
struct SampleJob {
    qvtest::TempDir dir;
    qv::SilentSoundOutput sound;
    std::unique_ptr<steno::StenoWindow> window;

    SampleJob() {
        std::string out, err;
        EXPECT_EQ(qvtest::RunProgram("samples/makesample", {dir.path()}, out, err), 0) << err;
        window = std::make_unique<steno::StenoWindow>(dir.path(), &sound);
        window->resize(1000, 700);
        window->show();
        // Armed before kCmdOpen because Run returns only after the dialogs close. The handler for
        // the job dictionary choice is armed inside this one, since that dialog follows the
        // accepted file dialog.
        qvtest::WhenModal([this](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(fd, nullptr);
            qvtest::WhenModal([](QWidget* choose) {
                auto* ok = choose->findChild<QPushButton*>("OK");
                ASSERT_NE(ok, nullptr);
                ok->click();
            });
            fd->selectFile(QString::fromStdString(dir / "SMITH.NOT"));
            // QFileDialog's accept is protected, so it is called by name through the meta-object;
            // the direct connection runs it at once.
            QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        });
        window->Run(kCmdOpen);
        EXPECT_TRUE(v().noteFileOpen());
    }
    NotesViewer& v() { return window->viewer(); }
    qv::JobDatabase& jobDatabase() { return NotesViewer::TestAccess::jobDatabase(v()); }
    // Starts from the first record and presses Down once for each further one, so the result does
    // not depend on where the caret was. A failed ASSERT here leaves only this helper, and the
    // calling test goes on.
    void CaretTo(int record) {
        window->Run(kCmdBeginningOfFile);
        for (int i = 0; i < record; ++i) QTest::keyClick(window->pane(), Qt::Key_Down);
        ASSERT_EQ(v().caret(), record);
    }
    // Presses digit `d` with the caret on `record`; `act` runs in the window.
    void AddStrokes(int record, int d, std::function<void(QDialog*)> act) {
        CaretTo(record);
        // If the window never opened, none of the checks inside `act` would run and the test would
        // pass silently; this flag turns that into a failure.
        bool shown = false;
        qvtest::WhenModal([&](QWidget* w) {
            shown = true;
            EXPECT_EQ(w->objectName(), "JOBDICTDLG");
            auto* dlg = qobject_cast<QDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            act(dlg);
            // An `act` that only looks leaves the window open. It has to be closed here, or the
            // key press below would never return.
            if (dlg->isVisible()) dlg->reject();
        });
        // The digit key codes are consecutive, so 3 gives Key_3. The digit is the number of
        // strokes to take, ending at the caret.
        QTest::keyClick(window->pane(), Qt::Key(Qt::Key_0 + d));
        qvtest::Settle();
        EXPECT_TRUE(shown);
    }
};

QStringList Items(QListWidget* list) {
    QStringList s;
    for (int i = 0; i < list->count(); ++i) s << list->item(i)->text().trimmed();
    return s;
}

TEST(JobDictWindow, StrokesAndTextsFromBothDictionaries) {
    SampleJob job;
    struct Case {
        const char* name;
        int caret;
        int digit;
        QStringList strokes;
        QString text, info1, info2;
    };
    // The cases cover an outline found in either dictionary, in both and in neither. When both
    // have it, the job dictionary's text is the one offered for editing and the personal one
    // appears only in the second information line.
    const Case cases[] = {
        {"personal only", 1, 1, {"PHRES"}, "please", "From personal dictionary", ""},
        {"job only", 13, 3, {"PHA", "RAOE", "A"}, "Maria", "From job dictionary", ""},
        {"both", 37, 2, {"AEBG", "PHE"}, "Acme", "From job dictionary", "Per Dict: Acme"},
        {"neither", 65, 2, {"#TO", "#SA"}, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        job.AddStrokes(c.caret, c.digit, [&](QDialog* d) {
            auto* strokes = d->findChild<QListWidget*>("Strokes");
            auto* edit = d->findChild<QLineEdit*>("Translation");
            ASSERT_TRUE(strokes && edit);
            // The strokes of the records ending at the caret, in the 24-column rendering.
            ASSERT_EQ(strokes->count(), c.strokes.size());
            for (int i = 0; i < strokes->count(); ++i) {
                // With the caret on 13 and digit 3 the first record is 13 - 3 + 1 = 11, so the
                // list shows records 11, 12 and 13, oldest first.
                const auto& record = job.v().notes().records[static_cast<size_t>(c.caret - c.digit + 1 + i)];
                EXPECT_EQ(strokes->item(i)->text().toStdString(), qv::RenderStroke(record.stroke));
                // Number-bar strokes show digits; the others show their letters.
                QString letters = c.strokes[i].startsWith('#') ? QString() : c.strokes[i];
                letters.remove('-');
                for (QChar letter : letters)
                    EXPECT_TRUE(strokes->item(i)->text().contains(letter)) << c.strokes[i].toStdString();
            }
            EXPECT_EQ(edit->text(), c.text);
            // The offered text arrives fully selected, so typing replaces it.
            EXPECT_EQ(edit->selectedText(), c.text);
            EXPECT_EQ(d->findChild<QLabel*>("Info1")->text(), c.info1);
            EXPECT_EQ(d->findChild<QLabel*>("Info2")->text(), c.info2);
            // The spell-check buttons and the PRTATTRS menu are there.
            EXPECT_NE(d->findChild<QPushButton*>("English"), nullptr);
            EXPECT_NE(d->findChild<QPushButton*>("Medical"), nullptr);
            EXPECT_NE(d->findChild<QPushButton*>("Legal"), nullptr);
            EXPECT_NE(d->findChild<QMenuBar*>("PRTATTRS"), nullptr);
        });
    }
    // Three strokes with the caret on the second record: nothing opens.
    job.CaretTo(1);
    // Records count from 0, so three strokes ending at record 1 would have to begin at 1 - 3 + 1 =
    // -1.
    QTest::keyClick(job.window->pane(), Qt::Key_3);
    qvtest::Settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(JobDictWindow, OkStoresAndRemoveDeletes) {
    SampleJob job;
    // Joins the translations of the pane's rows with a bar between them, so a searched text cannot
    // match across two rows.
    auto rowsText = [&] {
        std::string all;
        for (const auto& r : job.v().Rows()) all += r.translation + "|";
        return all;
    };
    const int64_t batchBefore = qv::FileSize(qv::ResolveFileName(job.dir / "RJONES.BTH"));
    // "#TO/#SA" is untranslated; OK with a text defines it.
    job.AddStrokes(65, 2, [&](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>("Translation");
        auto* personal = d->findChild<QCheckBox*>("AddToPersonal");
        ASSERT_TRUE(edit && personal);
        personal->setChecked(true);
        edit->setText("2015");
        d->findChild<QPushButton*>("OK")->click();
    });
    qv::JobRecord found;
    qv::StenoOutline outline;
    // Builds the same outline the window will store: digit 2 at caret 65 takes records 64 and 65,
    // in that order.
    outline.count = 2;
    outline.strokes[0] = job.v().notes().records[64].stroke;
    outline.strokes[1] = job.v().notes().records[65].stroke;
    ASSERT_TRUE(job.jobDatabase().Find(outline, found));
    EXPECT_EQ(found.text(), "2015");
    // One stored entry adds 128 bytes. Without an earlier batch file, which shows as a negative
    // size, the expected result is 128 + 128 = 256; a file of 384 bytes would become 512.
    EXPECT_EQ(qv::FileSize(qv::ResolveFileName(job.dir / "RJONES.BTH")), (batchBefore < 0 ? 128 : batchBefore) + 128);
    job.window->Run(kCmdEndOfFile);
    EXPECT_NE(rowsText().find("2015"), std::string::npos) << rowsText();

    // REMOVE takes "Acme" out of the job dictionary.
    qv::StenoOutline acme;
    acme.count = 2;
    acme.strokes[0] = job.v().notes().records[36].stroke;
    acme.strokes[1] = job.v().notes().records[37].stroke;
    // Shows that the entry exists beforehand; otherwise the failed look-up after REMOVE would
    // prove nothing.
    ASSERT_TRUE(job.jobDatabase().Find(acme, found));
    job.AddStrokes(37, 2, [&](QDialog* d) {
        // Typed as the translation, this word is taken as an instruction to delete the outline and
        // is not stored as text.
        d->findChild<QLineEdit*>("Translation")->setText("REMOVE");
        d->findChild<QCheckBox*>("AddToPersonal")->setChecked(false);
        d->findChild<QPushButton*>("OK")->click();
    });
    EXPECT_FALSE(job.jobDatabase().Find(acme, found));
    EXPECT_TRUE(job.v().jobState().changed);
}

TEST(JobDictWindow, SpellCheckListKeepsTheCapitalsAndFormatMenuInserts) {
    SampleJob job;
    // The list goes into the data directory, not the job's own, because that is where the English
    // button's look-up finds it. It has to be there before the button is pressed.
    qvtest::WriteFile(qv::JoinPath(qv::DataDirectory(), "master.dct"),
                      qv::BuildSpellList(
                          {"recede", "receipt", "receive", "received", "recent", "reception", "ramble", "zebra"}));
    job.AddStrokes(65, 1, [&](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>("Translation");
        edit->setText("Recieve");
        QString caption;
        QStringList words;
        // This list opens on top of the window that is already modal, so its handler is armed from
        // inside the outer one. The button's click returns once the list has closed, and by then
        // the captured caption and words are set.
        qvtest::WhenModal([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), "SPELLDCT");
            caption = w->windowTitle();
            auto* list = w->findChild<QListWidget*>("Words");
            ASSERT_NE(list, nullptr);
            words = Items(list);
            auto found = list->findItems("receive", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            list->setCurrentItem(found[0]);
            w->findChild<QPushButton*>("OK")->click();
        });
        d->findChild<QPushButton*>("English")->click();
        EXPECT_EQ(caption, "English: Recieve");
        EXPECT_TRUE(words.contains("receipt") && words.contains("recent")) << words.join(",").toStdString();
        // The list holds the word in lower case; the capital R is carried over from what was
        // typed.
        EXPECT_EQ(edit->text(), "Receive");

        // The format menu replaces the selection while the edit has the focus.
        QApplication::setActiveWindow(d);
        edit->setFocus();
        qvtest::Settle();
        auto* menu = d->findChild<QMenuBar*>("PRTATTRS");
        ASSERT_TRUE(menu->isEnabled());
        edit->selectAll();
        QAction* bold = nullptr;
        QAction* blank = nullptr;
        for (QAction* top : menu->actions())
            for (QAction* a : top->menu()->actions()) {
                // The items are found by the command number kept in their data, not by their
                // wording.
                if (a->data().toInt() == 40035) bold = a;
                if (a->data().toInt() == 40169) blank = a;
            }
        ASSERT_TRUE(bold && blank);
        bold->trigger();
        EXPECT_EQ(edit->text(), "<bo>");
        // After the first insertion nothing is selected any more, so this text goes in at the
        // cursor, behind the first.
        blank->trigger();
        EXPECT_EQ(edit->text(), "<bo><ul> <ul>");
        // Elsewhere the menu is off.
        d->findChild<QCheckBox*>("AddToPersonal")->setFocus();
        qvtest::Settle();
        EXPECT_FALSE(menu->isEnabled());
    });
    // The legal list: its window when the build made it, else "Dictionary not Found".
    job.AddStrokes(65, 1, [&](QDialog* d) {
        d->findChild<QLineEdit*>("Translation")->setText("tort");
        QString name, title, text;
        // Either a word list or a message box may appear. A message box is also a QDialog, so one
        // reject closes both kinds, and `text` stays empty when it was a list.
        qvtest::WhenModal([&](QWidget* w) {
            name = w->objectName();
            title = w->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
            if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->reject();
        });
        d->findChild<QPushButton*>("Legal")->click();
        if (qv::FindInstalledFile("legal.dct").empty()) {
            EXPECT_EQ(text, "Dictionary not Found");
            EXPECT_EQ(title, "Quorvanta - Master");
        } else {
            EXPECT_EQ(name, "SPELLDCT");
            EXPECT_EQ(title, "Legal: tort");
        }
        EXPECT_EQ(d->findChild<QLineEdit*>("Translation")->text(), "tort");  // Cancel changes nothing
    });
}

// The window opens one line below the pane's first row: against the main window's right
// edge (10 pixels in) with translation on, otherwise 10 pixels right of the stroke
// column's rule but not past the right edge. Where the caret is does not move it.
TEST(JobDictWindow, OpensBesideTheStrokesOrAgainstTheRightEdge) {
    SampleJob job;
    struct Case {
        const char* name;
        int windowWidth;
        bool translation;
        int caret;
        // The expected placement is named for each case, so the check does not have to repeat the
        // window's own decision between them.
        enum { RightEdgeInset, BesideStrokes, ClampedToRight } rule;
    };
    const Case cases[] = {
        {"translation on, caret near the top", 1000, true, 1, Case::RightEdgeInset},
        {"translation on, caret near the bottom", 1000, true, 65, Case::RightEdgeInset},
        {"translation off, caret near the top", 1000, false, 1, Case::BesideStrokes},
        {"translation off, caret near the bottom", 1000, false, 65, Case::BesideStrokes},
        {"translation off, narrow window", 520, false, 65, Case::ClampedToRight},
        {"translation on, narrow window", 520, true, 65, Case::RightEdgeInset},
    };
    // Away from the screen's origin, pane and screen coordinates differ, so a position computed in
    // the wrong system would miss.
    job.window->move(70, 45);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        job.window->resize(c.windowWidth, 700);
        qvtest::Settle();
        // The command toggles, so it is run only when the state differs from the one wanted; the
        // cases share one window and inherit each other's state.
        if (job.v().translationOn() != c.translation) job.window->Run(kCmdViewTranslation);
        ASSERT_EQ(job.v().translationOn(), c.translation);
        job.AddStrokes(c.caret, 2, [&](QDialog* d) {
            const Layout& layout = job.v().layout();
            // The expected positions come from this layout, so it must already match the pane's
            // new width.
            ASSERT_EQ(layout.width, job.window->pane()->width());
            const QPoint pane = job.window->pane()->mapToGlobal(QPoint(0, 0));
            // A pane at screen x 70 with a width of 1000 gives 1070 here, and the inset case then
            // ends at 1060.
            const int windowRight = pane.x() + layout.width;
            // The frame rectangle counts the title bar and borders as well. The right edge is
            // taken as left plus width because QRect::right() is one less.
            const QRect g = d->frameGeometry();
            EXPECT_EQ(g.top(), pane.y() + layout.y0 + layout.H);
            switch (c.rule) {
                case Case::RightEdgeInset: EXPECT_EQ(g.left() + g.width(), windowRight - 10); break;
                case Case::BesideStrokes:
                    EXPECT_EQ(g.left(), pane.x() + layout.ruleRight + 10);
                    EXPECT_LE(g.left() + g.width(), windowRight);
                    break;
                case Case::ClampedToRight:
                    EXPECT_GT(pane.x() + layout.ruleRight + 10 + g.width(), windowRight);  // the case is real
                    EXPECT_EQ(g.left() + g.width(), windowRight);
                    break;
            }
        });
    }
}

// The list of a word typed wrong shows the right word among its alphabetical
// neighbours (the medical list the build makes from the system's word lists).
TEST(JobDictWindow, MedicalListShowsTheRightSpellingNearby) {
    QV_REQUIRE_PROVIDED(!qv::FindInstalledFile("medical.dct").empty(),
                        "the medical list (built from the system's word lists)");
    SampleJob job;
    job.AddStrokes(65, 1, [&](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>("Translation");
        // The wrong and right spellings share their first eleven letters, so they stand close
        // together in an alphabetical list.
        edit->setText("acetaminophin");
        QString caption;
        QStringList words;
        qvtest::WhenModal([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), "SPELLDCT");
            caption = w->windowTitle();
            if (auto* list = w->findChild<QListWidget*>("Words")) words = Items(list);
            qobject_cast<QDialog*>(w)->reject();
        });
        d->findChild<QPushButton*>("Medical")->click();
        EXPECT_EQ(caption, "Medical: acetaminophin");
        EXPECT_TRUE(words.contains("acetaminophen")) << words.join(",").toStdString();
        // Compares without regard to case. Equal neighbours pass, since the comparison is a strict
        // less-than.
        EXPECT_TRUE(std::is_sorted(words.begin(), words.end(), [](const QString& a, const QString& b) {
            return a.toLower().toLatin1() < b.toLower().toLatin1();
        })) << words.join(",").toStdString();
    });
}

// A new entry for an untranslated pair: OK translates it in the pane; Close writes the
// job dictionary SMITH.JOB and merges the entry into the personal dictionary.
TEST(JobDictWindow, CloseSavesTheJobDictionaryAndUpdatesThePersonalOne) {
    SampleJob job;
    // Options: Update Personal Dictionary on.
    qvtest::WhenModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "STENOOPTIONS");
        w->findChild<QCheckBox*>("UpdatePersonal")->setChecked(true);
        w->findChild<QPushButton*>("OK")->click();
    });
    job.window->Run(kCmdPreferences);
    ASSERT_NE(job.v().settings().updatePersonalDictionary(), 0);
    // The file's bytes before the change, to show afterwards that Close really rewrote it.
    const std::string perBefore = qvtest::ReadFile(qv::ResolveFileName(job.dir / "RJONES.PER"));

    job.AddStrokes(65, 2, [&](QDialog* d) {
        // The pair has no translation, so the field is empty and the typed keys need no clearing
        // first.
        QTest::keyClicks(d->findChild<QLineEdit*>("Translation"), "twenty-fifteen");
        d->findChild<QCheckBox*>("AddToPersonal")->setChecked(true);
        d->findChild<QPushButton*>("OK")->click();
    });
    std::string shown;
    for (const auto& r : job.v().Rows()) shown += r.translation + "|";
    EXPECT_NE(shown.find("twenty-fifteen"), std::string::npos) << shown;

    qvtest::SeenBox updated;
    // Armed before Close, because the message appears while that command is still running and has
    // to be answered for it to return.
    qvtest::AnswerNextMessageBox(QMessageBox::Ok, &updated);
    job.window->Run(kCmdClose);
    qvtest::Settle();
    EXPECT_FALSE(job.v().noteFileOpen());
    EXPECT_TRUE(updated.seen);
    EXPECT_EQ(updated.text, "Personal Dictionary Updated.");

    // Reads the dictionary afresh from disk, independently of the window, and goes through its
    // entries for one whose decoded text matches exactly. A file that cannot be loaded counts as
    // not holding the text, and a loaded one is unloaded before returning.
    auto holds = [](const std::string& path, const std::string& text) {
        qv::ScriptedUserInterface ui;
        qv::BlockDictionary dict;
        dict.fileName = path;
        if (!qv::LoadBlockDictionary(dict, ui)) return false;
        bool found = false;
        dict.ForEachEntry([&](const qv::DictEntryView& e) { found = found || e.DecodedText() == text; });
        qv::UnloadBlockDictionary(dict);
        return found;
    };
    EXPECT_TRUE(holds(qv::ResolveFileName(job.dir / "SMITH.JOB"), "twenty-fifteen"));
    EXPECT_NE(qvtest::ReadFile(qv::ResolveFileName(job.dir / "RJONES.PER")), perBefore);
    EXPECT_TRUE(holds(qv::ResolveFileName(job.dir / "RJONES.PER"), "twenty-fifteen"));
}

TEST(StenoExports, RtfCreAndPdfThroughTheMenus) {
    SampleJob job;
    // Dismisses a window the export puts up: a message box is accepted, another kind is closed.
    // Left open, it would keep the trigger below from returning.
    qvtest::WhenModal(
        [](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->accept();
            else
                w->close();
        },
        25);
    ASSERT_NE(job.window->menuAction(kCmdExportRtfCre), nullptr);
    job.window->menuAction(kCmdExportRtfCre)->trigger();
    qvtest::Settle();
    std::string rtf = qvtest::ReadFile(qv::ResolveFileName(job.dir / "SMITH.RTF"));
    EXPECT_EQ(rtf.substr(0, 5), "{\\rtf");

    bool optionsShown = false;
    qvtest::WhenModal([&](QWidget* w) {
        optionsShown = true;
        EXPECT_EQ(w->objectName(), "PRINTOPTIONS");
        EXPECT_EQ(w->windowTitle(), "Print/PDF Options");
        auto* pdf = w->findChild<QCheckBox*>("ExportToPdf");
        auto* name = w->findChild<QLineEdit*>("PdfFileName");
        ASSERT_TRUE(pdf && name);
        // Opened through the PDF command, the dialog comes with this box ticked; opened through
        // Print it does not, as the printing helper below checks.
        EXPECT_TRUE(pdf->isChecked());
        EXPECT_EQ(name->text(), "SMITH");
        // Differs from the offered name, so finding NOTESOUT.PDF shows that this field decides the
        // file name and that the extension is added.
        name->setText("NOTESOUT");
        w->findChild<QLineEdit*>("Header")->setText("SMITH DEPOSITION");
        // The closing message after printing.
        qvtest::WhenModal([](QWidget* m) {
            if (auto* box = qobject_cast<QMessageBox*>(m))
                box->accept();
            else
                m->close();
        });
        w->findChild<QPushButton*>("OK")->click();
    });
    job.window->menuAction(kCmdExportPdf)->trigger();
    qvtest::Settle();
    EXPECT_TRUE(optionsShown);
    std::string pdf = qvtest::ReadFile(qv::ResolveFileName(job.dir / "NOTESOUT.PDF"));
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
}

// A printer whose device records what reaches it; `onStroke` runs as each stroke line
// is drawn (the user's hand during the job).
struct RecordedPrinter : qv::viewer::PrinterAccess {
    // The job owns the device and destroys it when done, so the destructor is where the recorded
    // lines and the cancelled state pass to the owner. The owner must outlive the device, and its
    // `lines` are filled only after the job has let the device go.
    struct Device : qv::RecordingDevice {
        RecordedPrinter& owner;
        explicit Device(RecordedPrinter& o) : owner(o) {}
        ~Device() override {
            owner.lines = Lines();
            owner.cancelled = Cancelled();
        }
        void DrawText(int x, int y, const std::string& text) override {
            qv::RecordingDevice::DrawText(x, y, text);
            // Stroke lines are recognised by their 24 characters; the header of 60 and the footer
            // of 20 used here are not counted. The line is recorded before the callback runs, so
            // the stroke that triggers an action is already in the record.
            if (text.size() == 24 && owner.onStroke) owner.onStroke(++owner.strokesDrawn);
        }
    };
    std::vector<std::string> lines;
    std::vector<std::string> opened;
    int strokesDrawn = 0;
    bool cancelled = false;  // the device's document was cancelled
    std::function<void(int)> onStroke;

    qv::PrinterChoice List(qv::UserInterface&) override {
        qv::PrinterChoice c;
        c.names = {"Office Laser", "Back Room"};
        // The first printer is preselected and the tests pick the second, so a job that ignored
        // the choice would show in `opened`.
        c.selected = 0;
        return c;
    }
    std::unique_ptr<qv::PrintDevice> Open(const std::string& printer, qv::UserInterface&) override {
        opened.push_back(printer);
        return std::make_unique<Device>(*this);
    }

    // The texts drawn, page by page.
    std::vector<std::vector<std::string>> Pages() const {
        std::vector<std::vector<std::string>> pages;
        for (const auto& line : lines) {
            qv::JsonValue v;
            if (!qv::ParseJson(line, v)) continue;
            std::string op = v.StringOr("op", "");
            if (op == "StartPage") pages.emplace_back();
            // Text drawn before the first StartPage belongs to no page and is left out.
            if (op == "DrawText" && !pages.empty()) pages.back().push_back(v.StringOr("text", ""));
        }
        return pages;
    }
    int Count(const std::string& op) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            qv::JsonValue v;
            return qv::ParseJson(l, v) && v.StringOr("op", "") == op;
        }));
    }
};

// File > Print through the options dialog on a chosen printer, one column a page.
void PrintOnBackRoom(SampleJob& job, qvtest::SeenBox* closing) {
    qvtest::WhenModal([closing](QWidget* w) {
        EXPECT_EQ(w->objectName(), "PRINTOPTIONS");
        auto* printer = w->findChild<QComboBox*>("Printer");
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->currentText(), "Office Laser");
        printer->setCurrentText("Back Room");
        EXPECT_FALSE(w->findChild<QCheckBox*>("ExportToPdf")->isChecked());
        w->findChild<QLineEdit*>("Header")->setText("SMITH DEPOSITION");
        w->findChild<QCheckBox*>("HeaderJobName")->setChecked(true);
        w->findChild<QLineEdit*>("HeaderPageColumn")->setText("60");
        w->findChild<QLineEdit*>("Footer")->setText("Page");
        w->findChild<QLineEdit*>("FooterPageColumn")->setText("20");
        w->findChild<QComboBox*>("Columns")->setCurrentText("1");
        // With a null `closing` no answer is armed. Otherwise it is armed just before OK, as the
        // message comes while that click is still being handled.
        if (closing) qvtest::AnswerNextMessageBox(QMessageBox::Ok, closing);
        w->findChild<QPushButton*>("OK")->click();
    });
    job.window->menuAction(kCmdPrint)->trigger();
    qvtest::Settle();
}

TEST(StenoPrint, TheNotesReachTheChosenPrinterPageByPage) {
    SampleJob job;
    RecordedPrinter printer;
    job.v().UsePrinters(printer);
    bool dialogDuringJob = false, mainDisabledDuringJob = false, closedDuringJob = false;
    QString progressPath, progressPage;
    printer.onStroke = [&](int n) {
        // The progress dialog exists only while a job runs; outside it the pointer is null.
        qv::PrintAbortDlg* dlg = job.window->dialogs().printProgress();
        if (!dlg) return;
        // Closing the window while the job runs is refused.
        if (n == 5) closedDuringJob = job.window->close();
        // These values are overwritten at each stroke line, so after the job they describe the
        // last one. That is why the page label can be compared with the total number of pages.
        dialogDuringJob = dlg->isVisible();
        mainDisabledDuringJob = !job.window->isEnabled();
        progressPath = dlg->TranscriptLabel()->text();
        progressPage = dlg->PageLabel()->text().trimmed();
    };
    qvtest::SeenBox closing;
    PrintOnBackRoom(job, &closing);

    EXPECT_EQ(printer.opened, std::vector<std::string>{"Back Room"});
    EXPECT_FALSE(closedDuringJob);
    EXPECT_TRUE(job.v().noteFileOpen());
    EXPECT_TRUE(dialogDuringJob);
    EXPECT_TRUE(mainDisabledDuringJob);
    EXPECT_TRUE(progressPath.endsWith("SMITH.NOT", Qt::CaseInsensitive)) << progressPath.toStdString();
    EXPECT_EQ(job.window->dialogs().printProgress(), nullptr);
    EXPECT_TRUE(job.window->isEnabled());
    ASSERT_TRUE(closing.seen);
    EXPECT_EQ(closing.title, "Notes Printed - Quorvanta");
    EXPECT_EQ(closing.text, "The note file has been printed.");

    // What reached the printer: whole pages, each with its header, strokes and footer.
    EXPECT_EQ(printer.Count("EndDocument"), 1);
    const auto pages = printer.Pages();
    ASSERT_GE(pages.size(), 2u);
    // Each page that was started was also ended.
    EXPECT_EQ(printer.Count("EndPage"), static_cast<int>(pages.size()));
    EXPECT_EQ(progressPage, QString::number(pages.size()));
    std::vector<std::string> strokes;
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        ASSERT_GE(pages[p].size(), 3u);
        const std::string& header = pages[p].front();
        const std::string& footer = pages[p].back();
        EXPECT_EQ(header.rfind("SMITH DEPOSITION - SMITH", 0), 0u) << header;
        EXPECT_EQ(header.size(), 60u) << header;
        EXPECT_EQ(header.substr(56), qv::StringPrintf("%4zu", p + 1));
        // The word takes 4 characters and the number is right-aligned in 16, so it ends at column
        // 20 as set in the options. In the header, 56 characters and a 4-wide number end at column
        // 60 in the same way.
        EXPECT_EQ(footer, qv::StringPrintf("Page%16zu", p + 1));
        // Drops the header and footer and keeps the strokes between them. The size check above
        // guarantees that both ends exist.
        strokes.insert(strokes.end(), pages[p].begin() + 1, pages[p].end() - 1);
    }
    // Every stroke of the notes, in order.
    const auto& records = job.v().notes().records;
    // The sizes must match before the loop, which indexes both lists with the same number.
    ASSERT_EQ(strokes.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(strokes[i], qv::RenderStroke(records[i].stroke)) << i;
}

TEST(StenoPrint, CancelInTheProgressDialogStopsTheJob) {
    SampleJob job;
    RecordedPrinter printer;
    job.v().UsePrinters(printer);
    // The user presses Cancel while the tenth stroke line is being printed.
    int cancelledAt = 0;
    printer.onStroke = [&](int n) {
        if (n != 10) return;
        qv::PrintAbortDlg* dlg = job.window->dialogs().printProgress();
        ASSERT_NE(dlg, nullptr);
        cancelledAt = n;
        // The click is queued, not made here, because this code runs in the middle of drawing a
        // line; it arrives when the job next processes events. The button is also the timer's
        // context, so nothing fires if it has been destroyed by then.
        QTimer::singleShot(0, dlg->CancelButton(), [b = dlg->CancelButton()] { QTest::mouseClick(b, Qt::LeftButton); });
    };
    qvtest::SeenBox closing;
    PrintOnBackRoom(job, &closing);
    qvtest::Settle();
    // A box of the test's own after the job: the answer armed before the job takes it
    // when the job itself told nothing.
    QMessageBox::information(job.window.get(), "Test", "after the job");

    EXPECT_EQ(cancelledAt, 10);
    // The job stopped before the next line: no further stroke, no footer, the device's
    // document cancelled (nothing goes to the printer), and nothing said it was printed.
    EXPECT_EQ(printer.strokesDrawn, 10);
    // Copied over by the device's destructor, so a true value also shows that the job released the
    // device.
    EXPECT_TRUE(printer.cancelled);
    EXPECT_EQ(printer.Count("EndDocument"), 0);
    const auto pages = printer.Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), 1u + 10u);  // the header and the ten strokes
    // `closing` was armed before the job and takes the first message box to appear, so a message
    // from the job would have left its own text here.
    EXPECT_EQ(closing.text, "after the job");
    EXPECT_EQ(job.window->dialogs().printProgress(), nullptr);
    EXPECT_TRUE(job.window->isEnabled());
    EXPECT_TRUE(job.v().noteFileOpen());
}

}  // namespace
