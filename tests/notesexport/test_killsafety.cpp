// The RTF/CRE export of the notes, killed anywhere and run on a full disk, over an
// older export of the same name.
#include <gtest/gtest.h>

#include <string>

#include "common/settings.h"
#include "common/ui.h"
#include "notesexport/notesprint.h"
#include "notesexport/rtfcre.h"
#include "pdf/finishing.h"
#include "pdf/pdfdevice.h"
#include "strokes/notefile.h"
#include "tests/support/killharness.h"
#include "tests/support/testsupport.h"

namespace {

std::string NoteImage() {
    std::string img(128, '\0');
    img.replace(0, 6, "RJONES");
    // Four strokes: S, T, K and P (one key each, a byte of its column).
    const unsigned char strokes[][3] = {{0x20, 0, 0}, {0x10, 0, 0}, {0x08, 0, 0}, {0x04, 0, 0}};
    for (const auto& s : strokes) img += std::string{char(s[0]), char(s[1]), char(s[2]), char(0)};
    return img;
}

qvtest::RewriteCase RtfCreCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/SMITH.NOT", NoteImage());
        qvtest::WriteFile(dir + "/SMITH.RTF", "{\\rtf1 an older export}");
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        qv::NoteFile notes;
        if (!qv::LoadNoteFile(notes, dir, "SMITH", '0', ui)) return false;
        return qv::ExportRtfCreNotes(notes, qv::RtfCreOutputPath(notes), {2024, 3, 5}, ui);
    };
    c.targets = {"SMITH.RTF"};
    return c;
}

// qvtool notesprint --pdf over an older PDF of the same name.
qvtest::RewriteCase NotesPrintCommandCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/SMITH.NOT", NoteImage());
        qvtest::WriteFile(dir + "/NOTES.PDF", "%PDF-1.4\n% an older print\n%%EOF\n");
        qv::StenoSettings().Write(dir + "/STENO.ATF");
    };
    c.command = {std::string(QV_TEST_BINARY_DIR) + "/qvtool/qvtool", "notesprint", "SMITH.NOT", "--pdf", "NOTES"};
    // STENO.ATF is written twice (at the options' OK and after the print): a failure
    // of the second write leaves the first one's file, whole, which is neither.
    c.targets = {"NOTES.PDF"};
    c.same = qvtest::SamePdfApartFromItsRandomParts;
    return c;
}

// The notes printed to PDF as the notes window does it, encrypted by esign.atf.
qvtest::RewriteCase NotesPrintEncryptedCase() {
    qvtest::RewriteCase c;
    c.setUp = [](const std::string& dir) {
        qvtest::WriteFile(dir + "/SMITH.NOT", NoteImage());
        qvtest::WriteFile(dir + "/NOTES.PDF", "%PDF-1.4\n% an older print\n%%EOF\n");
        qv::EsignSettings e;
        e.setOpenPassword("open-pw");
        e.Save(dir + "/esign.atf");
    };
    c.run = [](const std::string& dir, qv::ScriptedUserInterface& ui) {
        qv::NoteFile notes;
        if (!qv::LoadNoteFile(notes, dir, "SMITH", '0', ui)) return false;
        qv::StenoSettings settings;
        qv::NotesPrintJob job;
        job.notes = &notes;
        job.jobName = notes.jobName;
        job.toPdf = true;
        job.pdfPath = dir + "/NOTES.PDF";
        qv::PdfDevice device(ui);
        const std::string esign = dir + "/esign.atf";
        device.SetFinishingPass([&](const std::string& path, const std::string& shownName) {
            return qv::EncryptPdfByEsign(path, esign, ui, shownName);
        });
        const bool printed = qv::PrintNotes(device, job, settings, ui);
        // Success is said only of a PDF that was written.
        return printed == ui.Saw("The note file has been converted to PDF.") && printed;
    };
    c.targets = {"NOTES.PDF"};
    c.same = qvtest::SamePdfApartFromItsRandomParts;
    return c;
}

TEST(KillSafety, RtfCreExport) { qvtest::CheckKillAnywhere(RtfCreCase()); }
TEST(FullDisk, RtfCreExport) { qvtest::CheckFullDisk(RtfCreCase()); }
TEST(WriteErrors, RtfCreExport) { qvtest::CheckWriteErrors(RtfCreCase()); }

TEST(KillSafety, NotesPrintCommand) { qvtest::CheckKillAnywhere(NotesPrintCommandCase(), 24); }
TEST(FullDisk, NotesPrintCommand) { qvtest::CheckFullDisk(NotesPrintCommandCase()); }
TEST(WriteErrors, NotesPrintCommand) { qvtest::CheckWriteErrors(NotesPrintCommandCase()); }
TEST(FullDisk, NotesPrintEncrypted) { qvtest::CheckFullDisk(NotesPrintEncryptedCase()); }
TEST(WriteErrors, NotesPrintEncrypted) { qvtest::CheckWriteErrors(NotesPrintEncryptedCase()); }

}  // namespace
