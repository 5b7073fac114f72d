// The print-progress dialog: its texts, the main window disabled while a job runs,
// and Cancel stopping a long job through the abort procedure.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "desktop/printabort.h"
#include "tests/support/qttest.h"

namespace {

// Plays the part of a print job towards PrintAbortSession. Begin shows a progress dialog that is
// not modal and disables the main window, the job then updates the counters and asks Continue
// between pages, and End removes the dialog and enables the window again. Cancel or Escape makes
// Continue return false from then on and frees the window without waiting for End.
TEST(PrintAbortDlg, ShowsTheTextsAndCounters) {
    QWidget main;
    main.show();
    qv::PrintAbortSession session;
    session.Begin(&main, QStringLiteral("VELMAR"), QStringLiteral("/jobs/SMITH.WRK"));
    qv::PrintAbortDlg* dlg = session.Dialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("VELMAR"));
    EXPECT_EQ(dlg->TranscriptLabel()->text(), QStringLiteral("/jobs/SMITH.WRK"));
    EXPECT_EQ(dlg->CancelButton()->text(), QStringLiteral("&Cancel"));
    QStringList texts;
    // The fixed texts have no accessors, so they are looked for among all the labels of the
    // dialog.
    for (QLabel* l : dlg->findChildren<QLabel*>()) texts << l->text();
    for (const char* t : {"Sending", "to print spooler . . .", "Copy :", "Page: "})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t;
    session.SetCopy(QStringLiteral("  1 of   2"));
    session.SetPage(QStringLiteral("   15"));
    EXPECT_EQ(dlg->CopyLabel()->text(), QStringLiteral("  1 of   2"));
    EXPECT_EQ(dlg->PageLabel()->text(), QStringLiteral("   15"));
    EXPECT_FALSE(main.isEnabled());
    session.End();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(session.Dialog(), nullptr);
}

TEST(PrintAbortDlg, CancelStopsALongJobAndGivesTheWindowBack) {
    QWidget main;
    main.show();
    qv::PrintAbortSession session;
    session.Begin(&main, QStringLiteral("Tessaline"), QStringLiteral("JOB.WRK"));
    ASSERT_NE(session.Dialog(), nullptr);
    // A user click arrives while the job is busy; the abort procedure delivers it.
    QPointer<QPushButton> cancel = session.Dialog()->CancelButton();
    // The pointer turns null when the button is destroyed, so a timer that fires late clicks
    // nothing.
    QTimer::singleShot(50, [cancel] {
        if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
    });
    int pages = 0;
    // The page limit keeps the test from running forever if Cancel has no effect; the check below
    // then fails, because the limit was reached.
    while (session.Continue() && pages < 1000000) {
        ++pages;
        // A short wait every 100 pages gives the 50 ms timer time to fire before the pages run
        // out.
        if (pages % 100 == 0) QTest::qWait(1);
    }
    EXPECT_TRUE(session.Aborted());
    EXPECT_LT(pages, 1000000);
    EXPECT_TRUE(main.isEnabled()) << "Cancel re-enables the main window at once";
    // The dialog is gone only after pending events have run, whereas the window is enabled at
    // once.
    qvtest::Settle();
    EXPECT_EQ(session.Dialog(), nullptr);
    EXPECT_FALSE(session.Continue()) << "the flag stays set for the rest of the job";
    session.End();
    EXPECT_TRUE(main.isEnabled());
}

TEST(PrintAbortDlg, EscapeIsCancelAndTheFrameCannotClose) {
    QWidget main;
    main.show();
    qv::PrintAbortSession session;
    session.Begin(&main, QStringLiteral("VELMAR"), QStringLiteral("A.WRK"));
    // Closing by the frame is ignored: the dialog stays and the job goes on.
    session.Dialog()->close();
    EXPECT_TRUE(session.Dialog()->isVisible());
    EXPECT_TRUE(session.Continue());
    QTest::keyClick(session.Dialog(), Qt::Key_Escape);
    EXPECT_FALSE(session.Continue());
    EXPECT_TRUE(main.isEnabled());
}

}  // namespace
