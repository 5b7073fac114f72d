// The transcript reader as the print programs drive it: the volume pre-pass, then a
// pass over every line with dot commands, page and line counting, the header, footer
// and first-line layout of each new page, the volume page tags, time stamps and the
// attribute scan of each line.
//
// Input: one byte choosing the file name (paired .WRK or plain .TXT), one byte XORed
// into the print programs' options, one into their options2; the rest is the file.
#include <cstdint>
#include <string>

#include "common/infofile.h"
#include "fuzz/fuzzing.h"
#include "transcript/attributes.h"
#include "transcript/dotcommands.h"
#include "transcript/pages.h"
#include "transcript/reader.h"
#include "transcript/timestamps.h"

namespace {

bool OpenFor(qv::TranscriptReader& r, const std::string& path, uint8_t options, uint8_t options2, qv::InfoRecord& info,
             qv::HeaderFooterLayout& layout) {
    r.fileName = path;
    r.openMode = qv::PRINT_OPEN_MODE;
    r.bufferSize = qv::PRINT_BUFFER_SIZE;
    r.options = options;
    r.options2 = options2;
    r.info = &info;
    r.footerTable = layout.footerLines;
    if (!qv::OpenTranscript(r)) return false;
    qv::BuildQuestionPatterns(r);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const bool paired = (in.Byte() & 1) == 0;
    const uint8_t options = in.Byte() ^ qv::PRINT_OPTIONS;
    const uint8_t options2 = in.Byte() ^ qv::PRINT_OPTIONS2;
    const std::string path = qvfuzz::WriteScratchFile(paired ? "JOB.WRK" : "JOB.TXT", in.Rest());

    std::string code;
    (void)qv::ReadReporterCode(path, code);

    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    qv::HeaderFooterLayout layout;

    // The volume pre-pass.
    qv::VolumeTable volumes;
    {
        qv::TranscriptReader r;
        if (!OpenFor(r, path, options, options2, info, layout)) return 0;
        qv::VolumePassHooks hooks;
        int32_t timeAdjust = 0;
        hooks.line = [&](const qv::TranscriptReader& reader, int) { qv::NoteTimeAdjustment(reader, timeAdjust); };
        qv::BuildVolumeTable(r, true, volumes, &hooks);
        qv::CloseTranscript(r);
        for (const std::string& row : qv::VolumeListRows(volumes)) qv::ChosenVolumeFromRow(volumes, row);
    }

    // The print pass.
    qv::TranscriptReader r;
    if (!OpenFor(r, path, options, options2, info, layout)) return 0;
    qv::AttributeState attributes;
    qv::AttributeScanOptions scan;
    scan.formatQuotes = (options2 & 1) != 0;
    while (qv::ReadTranscriptLine(r)) {
        if (r.lineFlags & qv::LF_NEW_PAGE) {
            qv::LayoutFooterLines(layout, info);
            qv::LayoutHeaderLines(layout, info);
            qv::LayoutFirstLine(layout, info);
            for (int i = 0; i < 3; ++i) qv::HeaderLineText(layout, info, i);
            for (int i = 0; i < 5; ++i) qv::FooterLineText(layout, i);
        }
        (void)qv::LinePrintsTimeStamp(r, true);
        qv::TimeStampText(r);
        std::string line = qv::ReplaceVolumeTags(r.currentLine, volumes);
        std::vector<uint16_t> bits = qv::ScanAttributes(line, attributes, scan, true, r.previousSoftReturn != 0);
        qv::SplitAttributeRuns(bits);
        qv::MaskRedacted(line, bits);
        qv::EndAttributeLine(attributes, r.softReturn != 0);
    }
    qv::CloseTranscript(r);
    return 0;
}
