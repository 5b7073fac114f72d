// The note file (.NOT) loaded with each correction mode, then what the notes viewer
// reads from it: the file's information, the reporter code and the image written back.
//
// Input: one byte choosing the correction mode ('0' to '4', by its value modulo 5);
// the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzzing.h"
#include "strokes/notefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const char mode = static_cast<char>('0' + in.Byte() % 5);
    const std::string_view image = in.Rest();
    qvfuzz::WriteScratchFile("NOTES.NOT", image);

    qv::LastStrokeIndex(image);
    qv::ReadReporterCode(qvfuzz::ScratchDirectory(), "NOTES");
    qvfuzz::QuietUserInterface ui;
    qv::NoteFile notes;
    if (!qv::LoadNoteFile(notes, qvfuzz::ScratchDirectory(), "NOTES", mode, ui)) return 0;
    qv::GetNoteFileInfo(notes, true, true);
    if (notes.StrokeCount() > 0) {
        qv::NoteFile::FoldOf(notes.LastStroke());
        notes.FoldCount();
    }
    std::string written = notes.Image();
    if (written.size() < qv::kNoteHeaderSize) std::abort();
    return 0;
}
