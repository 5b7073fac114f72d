#include "notesexport/notesprint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ui.h"
#include "pdf/finishing.h"
#include "printcore/pdfoutput.h"
#include "render/fonts.h"

namespace qv {

namespace {

int ParseUnsigned(const std::string& text) {
    // A numeric edit: leading digits, nothing else counts.
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // v is at most 1000000 before a digit is added, so it is at most 10000009 here and fits an
        // int however long the text is. Text without leading digits gives 0.
        if (v > 1000000) break;
    }
    return static_cast<int>(v);
}

// Multiplies in 64 bits so that the product cannot overflow, then rounds to the nearest whole
// number for a positive c, halves away from zero. For 14 points at 600 dpi, (8400 + 36) / 72 gives
// 117, where plain division would give 116.
int MulDiv(int a, int b, int c) {
    long long p = static_cast<long long>(a) * b;
    long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

}  // namespace

void FontChooserModel::Open(const std::vector<std::string>& fixedPitchFaces, const std::string& current) {
    faces = fixedPitchFaces;
    std::sort(faces.begin(), faces.end());
    selected = -1;
    for (size_t i = 0; i < faces.size(); ++i)
        if (faces[i] == current) selected = static_cast<int>(i);
}

std::string FontChooserModel::Confirm(const std::string& text) { return text.substr(0, 31); }

void NotesPrintDialogModel::Open(StenoSettings& settings, const std::string& jobName, bool pdfCommand,
                                 const std::vector<std::string>& printerNames, const std::string& defaultPrinter) {
    printers = printerNames;
    printer = defaultPrinter;
    if (printer.empty() && !printers.empty()) printer = printers.front();
    fontFace = settings.printFontFace();
    exportToPdf = pdfCommand;
    // Open changes the settings in memory but does not write the settings file; FontChosen and
    // Confirm do that.
    settings.setExportToPdf(pdfCommand ? 1 : 0);
    if (settings.pdfFileName().empty()) settings.setPdfFileName(jobName);
    pdfFileName = settings.pdfFileName();
    header = settings.headerText().substr(0, 80);
    footer = settings.footerText().substr(0, 80);
    headerPageColumn = std::to_string(static_cast<uint32_t>(settings.headerPageColumn()));
    footerPageColumn = std::to_string(static_cast<uint32_t>(settings.footerPageColumn()));
    if (settings.columns() == 0) settings.setColumns(3);
    columns = std::to_string(settings.columns());
    headerJobName = settings.headerJobName() == 1;
    footerJobName = settings.footerJobName() == 1;
    headerReporterCode = settings.headerReporterCode() == 1;
    footerReporterCode = settings.footerReporterCode() == 1;
}

void NotesPrintDialogModel::FontChosen(StenoSettings& settings, const std::string& face,
                                       const std::string& settingsFile) {
    settings.setPrintFontFace(FontChooserModel::Confirm(face));
    settings.Write(settingsFile);
    fontFace = settings.printFontFace();
}

std::string NotesPrintDialogModel::Confirm(StenoSettings& settings, const std::string& settingsFile) {
    settings.setExportToPdf(exportToPdf ? 1 : 0);
    settings.setHeaderText(header.substr(0, 80));
    settings.setFooterText(footer.substr(0, 80));
    settings.setHeaderPageColumn(ParseUnsigned(headerPageColumn));
    settings.setFooterPageColumn(ParseUnsigned(footerPageColumn));
    settings.setColumns(ParseUnsigned(columns));
    settings.setPdfFileName(pdfFileName.substr(0, 259));
    std::string runPrinter = printer.substr(0, 100);
    if (exportToPdf) runPrinter = kPdfConverterName;
    settings.setHeaderJobName(headerJobName ? 1 : 0);
    settings.setFooterJobName(footerJobName ? 1 : 0);
    settings.setHeaderReporterCode(headerReporterCode ? 1 : 0);
    settings.setFooterReporterCode(footerReporterCode ? 1 : 0);
    settingsWritten = settings.Write(settingsFile) == static_cast<int>(settings.bytes.size());
    return runPrinter;
}

std::string ComposeNotesLine(const std::string& text, bool withJobName, bool withReporterCode,
                             const std::string& jobName, const std::string& reporterCode, int32_t& pageColumn) {
    std::string line = text;
    if (withJobName) {
        // The separator is added only after existing text, so with an empty text the line starts
        // with the job name itself.
        if (!line.empty()) line += " - ";
        line += jobName;
    }
    if (withReporterCode) {
        if (!line.empty()) line += " - ";
        line += reporterCode;
    }
    if (line.size() > kNotesLineLimit) line.resize(kNotesLineLimit);
    if (pageColumn > 0) {
        // Four is the least width of the page number PrintNotes formats, so a smaller column could
        // not hold it. The caller's variable is raised too, while the padding below stops at the
        // line limit.
        if (pageColumn < 4) pageColumn = 4;
        size_t width = std::min<size_t>(static_cast<size_t>(pageColumn), kNotesLineLimit);
        if (line.size() < width) line.resize(width, ' ');
    }
    return line;
}

void PlacePageNumber(std::string& line, const std::string& number, int endColumn) {
    if (endColumn < static_cast<int>(number.size())) endColumn = static_cast<int>(number.size());
    size_t end = static_cast<size_t>(endColumn);
    size_t start = end - number.size();
    if (line.size() < end) line.resize(end, ' ');
    if (line.find_first_not_of(' ', start) >= end) {
        line.replace(start, number.size(), number);
        return;
    }
    // The number's columns hold text: neither may hide the other. At the start of the
    // line the text follows the number; elsewhere the number follows the text.
    line.erase(line.find_last_not_of(' ') + 1);
    if (start == 0)
        line = number + " " + line;
    else
        line += " " + number;
}

bool PrintNotes(PrintDevice& device, const NotesPrintJob& job, StenoSettings& settings, UserInterface& ui) {
    const NoteFile& notes = *job.notes;
    PageMeasures m = device.PageSize();
    const int physW = m.physicalWidth, physH = m.physicalHeight;
    // The page's margins: a printer's physical offsets; a PDF, whose device has none,
    // keeps the shared PDF margin on every side.
    int marginX = m.marginLeft, marginY = m.marginTop;
    if (job.toPdf) {
        marginX = std::max(marginX, static_cast<int>(std::lround(kPdfMarginPoints * m.dpiX / 72.0)));
        marginY = std::max(marginY, static_cast<int>(std::lround(kPdfMarginPoints * m.dpiY / 72.0)));
    }
    int offX = marginX;
    // Text is placed by its whole-unit ascent; on a PDF one unit more keeps the
    // glyphs' own boxes below the top margin too.
    const int offY = marginY + (job.toPdf ? 1 : 0);
    int columns = settings.columns();
    if (columns <= 0) columns = 3;
    if (columns > 5) columns = 5;
    std::string face = settings.printFontFace();
    if (face.empty()) face = "Courier New";

    int pen = device.CreatePen(job.rulePenWidth, RGB(0, 0, 0));
    FontRequest headerRequest;
    headerRequest.height = -MulDiv(14, m.dpiY, 72);
    headerRequest.weight = kFontWeightNormal;
    headerRequest.pitch = kFixedPitch;
    headerRequest.face = face;
    int headerFont = device.CreateFont(headerRequest);
    device.SelectFont(headerFont);
    TextMetrics headerMetrics = device.GetTextMetrics();
    int bodyFont = columns >= 3 ? CreateFittedFont(device, face, physW - 2 * offX, columns * kNotesColumnChars, 0)
                                : device.CreateFont(headerRequest);
    device.SelectFont(bodyFont);
    TextMetrics bodyMetrics = device.GetTextMetrics();
    const int hh = headerMetrics.height + headerMetrics.height / 4;
    const int lineH = std::max(1, bodyMetrics.height + bodyMetrics.height / 4);
    const int cw = bodyMetrics.aveCharWidth;
    // On a PDF the first column's frame rule (a quarter character left of its strokes,
    // drawn with the rule pen) stays inside the margin too.
    if (job.toPdf) offX += cw / 4 + (job.rulePenWidth + 1) / 2;
    int rows = (physH - 2 * offY - 4 * hh) / lineH - 1;
    if (rows < 1) rows = 1;  // a page always moves on, however small it is
    const int y0 = offY + 2 * hh;

    int32_t headerColumn = settings.headerPageColumn();
    int32_t footerColumn = settings.footerPageColumn();
    std::string headerLine = ComposeNotesLine(settings.headerText(), settings.headerJobName() == 1,
                                              settings.headerReporterCode() == 1, job.jobName, job.reporterCode,
                                              headerColumn);
    std::string footerLine = ComposeNotesLine(settings.footerText(), settings.footerJobName() == 1,
                                              settings.footerReporterCode() == 1, job.jobName, job.reporterCode,
                                              footerColumn);
    settings.setHeaderPageColumn(headerColumn);

    // A header or footer line longer than the page is wide (with its page number) is
    // drawn in a narrower font of the same face, so that all of it stays on the page.
    const int lineWidth = physW - 2 * offX;
    size_t longest = 0;
    {
        std::string header = headerLine, footer = footerLine;
        if (headerColumn > 0) PlacePageNumber(header, "9999", std::min<int>(headerColumn, kNotesLineLimit));
        PlacePageNumber(footer, "9999", std::min<int>(std::max<int>(footerColumn, 4), kNotesLineLimit));
        longest = std::max(header.size(), footer.size());
    }
    int lineFont = headerFont;
    if (static_cast<long long>(longest) * headerMetrics.aveCharWidth > lineWidth)
        lineFont = CreateFittedFont(device, face, lineWidth, static_cast<int>(longest), 0);
    if (lineFont == 0) lineFont = headerFont;

    int begin = 0, end = notes.LastStroke();
    if (notes.markBegin >= 0 && notes.markEnd >= notes.markBegin) {
        begin = std::max(0, notes.markBegin);
        end = std::min(notes.LastStroke(), notes.markEnd);
    }
    int current = begin;

    // The progress procedure is the device's abort procedure for the job, so that a
    // cancel also cancels the device's document; once it said stop it stays stopped.
    int page = 0;
    bool stopped = false;
    auto goOn = [&] {
        if (!stopped && job.progress && !job.progress(page)) stopped = true;
        return !stopped;
    };
    if (job.progress) device.SetAbortProcedure(goOn);

    bool started = device.StartDocument("", job.toPdf ? job.pdfPath : std::string());
    // Printed only when every page and the document itself could be ended (a PDF file
    // written, a job the printer took); a failure was told by the device.
    bool printed = started;
    if (started) {
        int pageCount = 0;
        do {
            page = pageCount + 1;
            if (!device.StartPage()) {
                printed = false;
                break;
            }
            ++pageCount;
            char number[16];
            std::snprintf(number, sizeof number, "%4d", pageCount);
            std::string header = headerLine;
            if (headerColumn > 0) PlacePageNumber(header, number, std::min<int>(headerColumn, kNotesLineLimit));
            device.SelectFont(lineFont);
            device.SetTextColour(RGB(0, 0, 0));
            device.DrawText(offX, offY, header);
            device.SelectPen(pen);
            device.MoveTo(offX, offY + hh);
            device.LineTo(physW - offX, offY + hh);
            device.SelectFont(bodyFont);
            for (int l = 0; l < columns && !stopped; ++l) {
                int left = offX + kNotesColumnChars * l * cw;
                // The frame runs from the first row down to the footer line, below the
                // top margin as the rows are.
                int bottom = offY + (rows + 1) * lineH + 2 * hh;
                device.MoveTo(left - cw / 4, y0);
                device.LineTo(left - cw / 4, bottom);
                device.MoveTo(offX + (kNotesColumnChars * l + 25) * cw, y0);
                device.LineTo(offX + (kNotesColumnChars * l + 25) * cw, bottom);
                for (int r = 0; r < rows; ++r) {
                    if (current <= end) {
                        const NoteRecord& rec = notes.records[static_cast<size_t>(current)];
                        bool red = job.toPdf && rec.IsDeleted();
                        device.SetTextColour(red ? RGB(255, 0, 0) : RGB(0, 0, 0));
                        device.DrawText(left, y0 + r * lineH, RenderStroke(rec.stroke));
                        if (!goOn()) break;
                    }
                    ++current;
                }
            }
            if (stopped) {
                // The device cancels its document at the page's end.
                // A page the device refuses means a cancelled job or no open document, which
                // EndDocument reports to the job driver.
                (void)device.EndPage();
                printed = false;
                break;
            }
            device.SetTextColour(RGB(0, 0, 0));
            int yF = y0 + (rows + 1) * lineH;
            device.MoveTo(offX, yF - lineH / 2);
            device.LineTo(physW - offX, yF - lineH / 2);
            std::string footer = footerLine;
            if (footerColumn < static_cast<int>(std::strlen(number)))
                footerColumn = static_cast<int>(std::strlen(number));
            PlacePageNumber(footer, number, std::min<int>(footerColumn, kNotesLineLimit));
            device.SelectFont(lineFont);
            device.DrawText(offX, yF, footer);
            if (!device.EndPage()) {
                printed = false;
                break;
            }
        } while (current <= end);
        if (!device.EndDocument()) printed = false;
    }
    if (stopped) printed = false;
    if (job.progress) device.SetAbortProcedure(nullptr);
    settings.setFooterPageColumn(footerColumn);
    device.SelectFont(0);
    device.SelectPen(0);
    if (lineFont != headerFont) device.DeleteFont(lineFont);
    device.DeleteFont(headerFont);
    device.DeleteFont(bodyFont);
    if (!printed) return false;
    if (job.toPdf)
        ui.Tell("PDF Note File - Quorvanta", "The note file has been converted to PDF.", Icon::Information);
    else
        ui.Tell("Notes Printed - Quorvanta", "The note file has been printed.", Icon::Information);
    return true;
}

}  // namespace qv
