// The rewrites of the drawing layer, killed anywhere and run on a full disk: a PDF
// export over an older PDF of the same name (written, then finished in place), and
// the signature settings esign.atf.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/settings.h"
#include "common/ui.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "printcore/utillib.h"
#include "render/fonts.h"
#include "tests/support/killharness.h"
#include "tests/support/testsupport.h"

namespace {

qvtest::RewriteCase PdfExportCase() {
    qvtest::RewriteCase c;
    // The older file is only a header, a comment and an end marker, enough to tell its bytes from
    // those of a finished export.
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/SMITH.pdf", "%PDF-1.4\n% an older export\n%%EOF\n");
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        auto library = std::make_shared<qv::FontLibrary>();
        qv::PdfDevice device(ui, 0, library);
        // The pass holds `ui` by reference, which is sound because the device lives only within
        // this run.
        device.SetFinishingPass([&ui](const std::string& path, const std::string& shownName) {
            return qv::FinishPdf(path, qv::PdfSecurity{}, ui, shownName);
        });
        // A failed start ends the run with false before anything is drawn; StartPage is not tried
        // unless StartDocument succeeded.
        if (!device.StartDocument("SMITH", dir + "/SMITH.pdf") || !device.StartPage()) return false;
        device.DrawText(100, 100, "Q. Did you see the truck?");
        // EndDocument is called only if EndPage succeeded, and a failure of either makes the run
        // return false.
        return device.EndPage() && device.EndDocument();
    };
    c.targets = {"SMITH.pdf"};
    // Two exports differ in details such as the time they were made, so a plain byte comparison
    // would not do.
    c.same = qvtest::SamePdfApartFromItsRandomParts;
    return c;
}

qvtest::RewriteCase EsignSettingsCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qv::EsignSettings e;
        e.setSignerName("Old Name");
        e.Save(dir + "/esign.atf");
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        // The callback takes the place of the dialog, and true accepts the edit. The certificate
        // argument is left untouched, so esign.atf is the only target.
        qv::BuiltInUtilityLibrary lib(dir, [](qv::EsignSettings& settings, std::string&) {
            settings.setSignerName("Pat Reporter");
            settings.setOpenPassword("new-secret");
            return true;
        });
        lib.EditSignatureSettings(ui);
        // Success is judged by silence: a failed save counts as a failure only if it shows the
        // user a message.
        return ui.shown.empty();
    };
    c.targets = {"esign.atf"};
    return c;
}

TEST(KillSafety, PdfExport) { qvtest::CheckKillAnywhere(PdfExportCase()); }
TEST(KillSafety, SignatureSettings) { qvtest::CheckKillAnywhere(EsignSettingsCase()); }
TEST(FullDisk, PdfExport) { qvtest::CheckFullDisk(PdfExportCase()); }
TEST(FullDisk, SignatureSettings) { qvtest::CheckFullDisk(EsignSettingsCase()); }
TEST(WriteErrors, PdfExport) { qvtest::CheckWriteErrors(PdfExportCase()); }
TEST(WriteErrors, SignatureSettings) { qvtest::CheckWriteErrors(EsignSettingsCase()); }

}  // namespace
