// tessalin's window asks for the signing certificate's password in a password box, as
// velmar's does, and the PDF is signed with it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "common/infofile.h"
#include "common/settings.h"
#include "common/ui.h"
#include "condensed/printflow.h"
#include "condensed/printoptions.h"
#include "pdf/finishing.h"
#include "printcore/printers.h"
#include "programs/tessalin/mainwindow.h"
#include "programs/tessalin/printoptionswindow.h"
#include "tests/condensed/condensed_testing.h"
#include "tests/condensed/signedjob.h"
#include "tests/support/finishing_support.h"
#include "tests/support/provided.h"
#include "tests/support/qttest.h"
#include "tests/support/testsupport.h"

namespace {

using D = qv::TessalinPrintOptionsDialog;

// The test runs on one thread and in reverse reading order: each modal handler is armed first and
// runs later, while the action that opens its dialog is still waiting. The locals it captures by
// reference are read only after Run has returned.
TEST(TessalinWindowSigning, AsksForThePasswordInAPasswordBoxAndSigns) {
    QV_REQUIRE_PROVIDED(fintest::HaveProgram("pdfsig"), "pdfsig");
    qvtest::TempDir dir;
    ASSERT_TRUE(ctest::WriteSignedJob(dir));

    qv::TessalinProgram program;
    program.currentDirectory = dir.path();
    qv::PrinterChoice printers;
    printers.names = {qv::kPdfPrinterName};
    // An index into names, so 0 picks the PDF printer, the sole entry.
    printers.selected = 0;
    program.printers = printers;
    qv::StartTessalin(program);
    qv::ScriptedUserInterface ui;
    ui.fileChoices = {dir / "SMITH.WRK"};
    tessalin::TessalinWindow window(program, ui, nullptr, {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    bool sawOptions = false, sawPassword = false;
    qvtest::WhenModal([&](QWidget* modal) {
        auto* options = dynamic_cast<tessalin::PrintOptionsWindow*>(modal);
        sawOptions = options != nullptr;
        if (!options) return;
        auto* pdf = qobject_cast<QAbstractButton*>(options->Widget(D::kExportPdf));
        // A click toggles the box, so it is sent only when the box is off. Export comes before
        // signing because the signing box is disabled until a PDF is wanted.
        if (!pdf->isChecked()) pdf->click();
        auto* sign = qobject_cast<QAbstractButton*>(options->Widget(D::kDigitallySign));
        if (!sign->isChecked()) sign->click();
        auto* name = qobject_cast<QLineEdit*>(options->Widget(D::kPdfName));
        name->selectAll();
        QTest::keyClicks(name, "SIGNED");
        // The password box opens once the pages are drawn.
        qvtest::WhenModal([&](QWidget* box) {
            auto* input = qobject_cast<QInputDialog*>(box);
            // With another dialog the handler leaves early and the flag stays false, which fails
            // the test after Run.
            sawPassword = input != nullptr;
            if (!input) return;
            EXPECT_EQ(input->textEchoMode(), QLineEdit::Password);
            auto* edit = input->findChild<QLineEdit*>();
            // Inside a lambda this assertion leaves just the lambda, not the test.
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit, "cert-pw");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // Pressed last, because accepting the options starts the run that opens the password box,
        // and its handler must be waiting by then.
        QTest::keyClick(options, Qt::Key_Return);
    });
    window.Run(tessalin::kCmdPrint);
    EXPECT_TRUE(sawOptions);
    EXPECT_TRUE(sawPassword);
    for (const auto& m : ui.shown) EXPECT_EQ(m.text.find("needs its password"), std::string::npos) << m.text;
    std::string out, err;
    // The return value is not looked at. The verdict is searched in both output streams joined,
    // and both are printed on failure.
    fintest::Run("pdfsig", {dir / "SIGNED.PDF"}, out, err);
    EXPECT_NE((out + err).find("Signature Validation: Signature is Valid."), std::string::npos) << out << err;
}

}  // namespace
