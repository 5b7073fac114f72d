// The reporter's information file: load (every version, the older layout upgraded,
// the length-prefixed texts normalised), then what the print programs take from it:
// fonts, question and answer patterns, and the header, footer and first-line layout.
#include <cstdint>
#include <string>

#include "common/infofile.h"
#include "fuzz/fuzzing.h"
#include "transcript/dotcommands.h"
#include "transcript/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::InputReader in(data, size);
    const int32_t pageNumber = static_cast<int32_t>(in.Byte()) * 37 - 100;
    qvfuzz::WriteScratchFile("RJONES.INF", in.Rest());

    qvfuzz::QuietUserInterface ui;
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    if (!qv::OpenInfoFile(qvfuzz::ScratchDirectory() + "/", "RJONES", info, ui)) return 0;

    for (int k = 0; k < qv::InfoRecord::kFontCount; ++k) qv::InfoFont font = info.font(k);

    qv::TranscriptReader reader;
    reader.info = &info;
    qv::BuildQuestionPatterns(reader);

    qv::HeaderFooterLayout layout;
    for (int i = 0; i < 5; ++i) {
        std::string footer = info.footerText(i + 1);
        footer.resize(qv::FOOTER_TABLE_ENTRY - 1);
        std::copy(footer.begin(), footer.end(), layout.footerLines[i]);
    }
    qv::LayoutFooterLines(layout, info);
    qv::LayoutHeaderLines(layout, info);
    qv::LayoutFirstLine(layout, info);
    for (int i = 0; i < 3; ++i) qv::HeaderLineText(layout, info, i);
    for (int i = 0; i < 5; ++i) qv::FooterLineText(layout, i);

    std::string line = info.defaultHeaderText();
    qv::InsertPageNumber(line, pageNumber, info.pageNumberHeaderColumn(), info.beforePageText(), info.afterPageText());
    line = info.infoFooter();
    qv::InsertPageNumber(line, pageNumber, info.pageNumberFooterColumn(), info.beforePageText(), info.afterPageText());
    return 0;
}
