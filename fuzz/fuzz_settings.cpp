// The settings images (edit.atf, esign.atf, STENO.ATF, the condensed and full-page
// print settings) and the current-job file QUORVANT.DAT, read as the programs read them
// and handed to what consumes them first.
//
// Input: one byte choosing the file; the rest is its contents.
#include <cstdint>
#include <string>

#include "audio/timetexts.h"
#include "common/settings.h"
#include "condensed/printsettings.h"
#include "fullpage/printsettings.h"
#include "fuzz/fuzzing.h"

// Writes the fuzzed bytes under the file name one settings reader expects, loads them through that
// reader, then calls getters or helpers that work on the loaded object. The leading byte picks a
// single reader per run, so an input exercises one format at a time. Results are discarded, since
// the calls themselves are the test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    // Remainders 0 to 4 pick the numbered cases and 5 falls to the default, so a byte of 11 lands
    // there too. An empty input reads as 0 and gives the first case an empty file.
    const uint8_t choice = in.Byte() % 6;
    const std::string_view bytes = in.Rest();
    const std::string& dir = qvfuzz::ScratchDirectory();
    switch (choice) {
        case 0: {
            qv::EditSettings edit;
            edit.Read(qvfuzz::WriteScratchFile(qv::EditSettings::kFileName, bytes));
            qv::BreakSettingsFrom(edit);
            edit.timeStampAdjust();
            break;
        }
        case 1: {
            qv::EsignSettings esign;
            (void)esign.Load(qvfuzz::WriteScratchFile(qv::EsignSettings::kFileName, bytes));
            // Load's answer is dropped, so these getters also run after a load that reported
            // failure.
            esign.signerName();
            esign.signText2();
            esign.signText3();
            esign.openPassword();
            break;
        }
        case 2: {
            qv::StenoSettings steno;
            steno.Load(qvfuzz::WriteScratchFile(qv::StenoSettings::kFileName, bytes));
            steno.displayFontFace();
            steno.pdfFileName();
            steno.headerText();
            steno.footerText();
            steno.printFontFace();
            break;
        }
        case 3: {
            qv::TessalinSettings tessalin;
            (void)tessalin.Load(qvfuzz::WriteScratchFile(qv::TessalinSettings::kFileName, bytes));
            tessalin.EffectivePagesPerSide();
            (void)tessalin.FormerLayoutHasNotes();
            break;
        }
        case 4: {
            qv::PrintSettings print;
            const std::string path = qvfuzz::WriteScratchFile(qv::PrintSettings::kFileName, bytes);
            print.Read(path);
            print.suffix();
            break;
        }
        default: {
            qvfuzz::WriteScratchFile(qv::kCurrentJobFile, bytes);
            std::string job, code;
            qv::FindCurrentJob(dir, job, code);
            break;
        }
    }
    return 0;
}
