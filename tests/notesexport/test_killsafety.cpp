// The RTF/CRE export of the notes, killed anywhere and run on a full disk, over an
// older export of the same name.
#include <gtest/gtest.h>

#include <string>

#include "common/ui.h"
#include "notes/notefile.h"
#include "notesexport/rtfcre.h"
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

TEST(KillSafety, RtfCreExport) { qvtest::CheckKillAnywhere(RtfCreCase()); }
TEST(FullDisk, RtfCreExport) { qvtest::CheckFullDisk(RtfCreCase()); }
TEST(WriteErrors, RtfCreExport) { qvtest::CheckWriteErrors(RtfCreCase()); }

}  // namespace
