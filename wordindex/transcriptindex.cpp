/*
 * Runs a transcript through the print walk and puts its text lines into a word index under their
 * volume, page and line. The file is opened twice: the first pass fills the volume table, and the
 * second walks all pages with that table and indexes what the walk delivers.
 */
#include "wordindex/transcriptindex.h"

#include "common/infofile.h"
#include "transcript/attributes.h"
#include "transcript/reader.h"

namespace qv {

int IndexedVolume(const TranscriptReader& reader, const VolumeTable& volumes, int runningVolume) {
    if (volumes.count >= 2 && !volumes.hasLabel) return runningVolume;
    return reader.volumeNumber;
}

bool IndexTranscript(const std::string& path, const InfoRecord& info, bool infoFound, WordIndex& index,
                     VolumeTable& volumes, bool printRedacted) {
    // The volume pass, reading the lines as the print run does.
    {
        InfoRecord passInfo = info;
        TranscriptReader reader;
        SetUpPrintReading(reader, path, passInfo, PRINT_OPTIONS, PRINT_OPTIONS2);
        if (!OpenTranscript(reader)) return false;
        // The table must be complete before the walk, since the walk takes it and IndexedVolume
        // reads it for each indexed line.
        BuildVolumeTable(reader, infoFound, volumes);
        CloseTranscript(reader);
    }
    // The print run over all pages.
    InfoRecord runInfo = info;
    TranscriptReader reader;
    uint8_t options = PRINT_OPTIONS;
    if (runInfo.printUpperCase() == 'Y') options |= OPT_UPPER;
    SetUpPrintReading(reader, path, runInfo, options, PRINT_OPTIONS2);
    if (!OpenTranscript(reader)) return false;
    PageSelection all;
    SelectAllPages(all);
    PrintWalkHooks hooks;
    // The index collects the text as printed: attribute codes removed, redacted
    // passages masked unless they are printed as text.
    AttributeState attributes;
    AttributeScanOptions scan;
    scan.printRedacted = printRedacted;
    auto scanned = [&](TranscriptReader& r) {
        std::string text = r.currentLine;
        std::vector<uint16_t> bits = ScanAttributes(text, attributes, scan, true, r.previousSoftReturn != 0);
        EndAttributeLine(attributes, r.softReturn != 0);
        return IndexedText(text, bits);
    };
    hooks.skipped = [&](TranscriptReader& r, int) {
        // Skipped lines are scanned for their effect on the attribute state alone; the text is
        // dropped. Without this the next delivered line would be read with an outdated state.
        if (r.dotCode[0] == '\0') scanned(r);
        return true;
    };
    hooks.deliver = [&](TranscriptReader& r, int volume) {
        if (r.dotCode[0] == '\0')
            index.IndexLine(scanned(r), IndexedVolume(r, volumes, volume), r.pageNumber, r.lineNumber);
        return true;
    };
    WalkPrintRun(reader, all, volumes, hooks);
    CloseTranscript(reader);
    return true;
}

}  // namespace qv
