// The steno window's dictionary and export commands headless on the sample job: the
// Add to Job Dictionary window (strokes, look-ups, OK, REMOVE, spell-check list, format
// menu) and the exports through the menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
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

#include "audio/soundoutput.h"
#include "common/files.h"
#include "notes/dictionary.h"
#include "notes/spellcheck.h"
#include "programs/steno/stenowindow.h"
#include "tests/support/qttest.h"
#include "tests/support/testsupport.h"

using namespace qv::viewer;

namespace {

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
        qvtest::WhenModal([this](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(fd, nullptr);
            qvtest::WhenModal([](QWidget* choose) {
                auto* ok = choose->findChild<QPushButton*>("OK");
                ASSERT_NE(ok, nullptr);
                ok->click();
            });
            fd->selectFile(QString::fromStdString(dir / "SMITH.NOT"));
            QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        });
        window->Run(kCmdOpen);
        EXPECT_TRUE(v().noteFileOpen());
    }
    NotesViewer& v() { return window->viewer(); }
    void CaretTo(int record) {
        window->Run(kCmdBeginningOfFile);
        for (int i = 0; i < record; ++i) QTest::keyClick(window->pane(), Qt::Key_Down);
        ASSERT_EQ(v().caret(), record);
    }
    // Presses digit `d` with the caret on `record`; `act` runs in the window.
    void AddStrokes(int record, int d, std::function<void(QDialog*)> act) {
        CaretTo(record);
        bool shown = false;
        qvtest::WhenModal([&](QWidget* w) {
            shown = true;
            EXPECT_EQ(w->objectName(), "JOBDICTDLG");
            auto* dlg = qobject_cast<QDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            act(dlg);
            if (dlg->isVisible()) dlg->reject();
        });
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
                const auto& record = job.v().notes().records[static_cast<size_t>(c.caret - c.digit + 1 + i)];
                EXPECT_EQ(strokes->item(i)->text().toStdString(), qv::RenderStroke(record.stroke));
                // Number-bar strokes show digits; the others show their letters.
                QString letters = c.strokes[i].startsWith('#') ? QString() : c.strokes[i];
                letters.remove('-');
                for (QChar letter : letters)
                    EXPECT_TRUE(strokes->item(i)->text().contains(letter)) << c.strokes[i].toStdString();
            }
            EXPECT_EQ(edit->text(), c.text);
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
    QTest::keyClick(job.window->pane(), Qt::Key_3);
    qvtest::Settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(JobDictWindow, OkStoresAndRemoveDeletes) {
    SampleJob job;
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
    outline.count = 2;
    outline.strokes[0] = job.v().notes().records[64].stroke;
    outline.strokes[1] = job.v().notes().records[65].stroke;
    ASSERT_TRUE(job.v().jobDatabase().Find(outline, found));
    EXPECT_EQ(found.text(), "2015");
    EXPECT_EQ(qv::FileSize(qv::ResolveFileName(job.dir / "RJONES.BTH")),
              (batchBefore < 0 ? 128 : batchBefore) + 128);
    job.window->Run(kCmdEndOfFile);
    EXPECT_NE(rowsText().find("2015"), std::string::npos) << rowsText();

    // REMOVE takes "Acme" out of the job dictionary.
    qv::StenoOutline acme;
    acme.count = 2;
    acme.strokes[0] = job.v().notes().records[36].stroke;
    acme.strokes[1] = job.v().notes().records[37].stroke;
    ASSERT_TRUE(job.v().jobDatabase().Find(acme, found));
    job.AddStrokes(37, 2, [&](QDialog* d) {
        d->findChild<QLineEdit*>("Translation")->setText("REMOVE");
        d->findChild<QCheckBox*>("AddToPersonal")->setChecked(false);
        d->findChild<QPushButton*>("OK")->click();
    });
    EXPECT_FALSE(job.v().jobDatabase().Find(acme, found));
    EXPECT_TRUE(job.v().jobState().changed);
}

TEST(JobDictWindow, SpellCheckListKeepsTheCapitalsAndFormatMenuInserts) {
    SampleJob job;
    qvtest::WriteFile(qv::JoinPath(qv::DataDirectory(), "master.dct"),
                      qv::BuildSpellList({"recede", "receipt", "receive", "received", "recent", "reception", "ramble",
                                          "zebra"}));
    job.AddStrokes(65, 1, [&](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>("Translation");
        edit->setText("Recieve");
        QString caption;
        QStringList words;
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
                if (a->data().toInt() == 40035) bold = a;
                if (a->data().toInt() == 40169) blank = a;
            }
        ASSERT_TRUE(bold && blank);
        bold->trigger();
        EXPECT_EQ(edit->text(), "<bo>");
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

TEST(StenoExports, RtfCreAndPdfThroughTheMenus) {
    SampleJob job;
    qvtest::WhenModal([](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) box->accept();
        else w->close();
    }, 25);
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
        EXPECT_TRUE(pdf->isChecked());
        EXPECT_EQ(name->text(), "SMITH");
        name->setText("NOTESOUT");
        w->findChild<QLineEdit*>("Header")->setText("SMITH DEPOSITION");
        // The closing message after printing.
        qvtest::WhenModal([](QWidget* m) {
            if (auto* box = qobject_cast<QMessageBox*>(m)) box->accept();
            else m->close();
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

}  // namespace
