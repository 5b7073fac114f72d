/*
 * Carries command line options over to the print options dialog by clicking, typing and selecting
 * in its controls; an option that was not given is skipped. Order matters, because some options
 * are tested against the enabled state of a control after earlier ones were applied. The first
 * option that cannot be applied ends the work with an error text, and controls set before it stay
 * set.
 */
#include "condensed/batch.h"

#include "common/suitesettings.h"
#include "pdf/finishing.h"

namespace qv {

namespace {

// Clicks only when the state differs: a box that is already on is not clicked again when it is
// asked to be on.
void SetCheck(TessalinPrintOptionsDialog& d, int id, bool on) {
    if (d.Checked(id) != on) d.Click(id);
}

}  // namespace

bool ApplyBatchOptions(TessalinPrintOptionsDialog& d, const TessalinBatchOptions& o, std::string& error) {
    using D = TessalinPrintOptionsDialog;
    if (o.printer) {
        DialogControl& list = d.Control(D::kPrinterName);
        int found = -1;
        // The name must match exactly, case included; of two equal names the later row is taken.
        for (size_t i = 0; i < list.items.size(); ++i)
            if (list.items[i] == *o.printer) found = static_cast<int>(i);
        if (found < 0) {
            error = "no printer named \"" + *o.printer + "\"";
            return false;
        }
        d.Select(D::kPrinterName, found);
    }
    if (o.pdf) SetCheck(d, D::kExportPdf, *o.pdf);
    if (o.pdfName) d.Type(D::kPdfName, *o.pdfName);
    if (o.digitallySign) SetCheck(d, D::kDigitallySign, *o.digitallySign);
    if (o.pages) {
        if (*o.pages == "all" || *o.pages == "ALL") {
            d.Click(D::kAll);
        } else {
            d.Click(D::kPages);
            d.Type(D::kPageText, *o.pages);
        }
    }
    if (o.volume) {
        DialogControl& list = d.Control(D::kVolumes);
        int row = *o.volume;  // row 0 is "All Volumes" when there are several
        // A disabled list stands for a single volume, so 0 and 1 are accepted and change nothing,
        // while 2 is refused. An enabled list of 4 rows accepts up to row 3.
        if (!list.enabled) {
            if (row > 1) {
                error = "the transcript has one volume";
                return false;
            }
        } else if (row >= static_cast<int>(list.items.size())) {
            error = "the transcript has no volume " + std::to_string(row);
            return false;
        } else {
            list.selected = row;
        }
    }
    if (o.copies) d.Type(D::kCopies, std::to_string(*o.copies));
    if (o.duplex) SetCheck(d, D::kDoubleSided, *o.duplex);
    if (o.dontPrintReverse) {
        // Only turning the option on needs an enabled box, so duplex is applied just before this
        // test; turning it off passes either way.
        if (*o.dontPrintReverse && !d.Control(D::kDontPrintReverse).enabled) {
            error = "--dont-print-reverse needs --duplex";
            return false;
        }
        SetCheck(d, D::kDontPrintReverse, *o.dontPrintReverse);
    }
    if (o.upperCase) SetCheck(d, D::kUpperCase, *o.upperCase);
    if (o.timeStamps) {
        if (*o.timeStamps && !d.Control(D::kTimeStamps).enabled) {
            error = "time stamps need the job's time file (<job>.tim)";
            return false;
        }
        SetCheck(d, D::kTimeStamps, *o.timeStamps);
    }
    // Unlike time stamps, this option is passed over without an error when its box is disabled.
    if (o.printRedacted && d.Control(D::kRedacted).enabled) SetCheck(d, D::kRedacted, *o.printRedacted);
    if (o.roughDraft) SetCheck(d, D::kRoughDraft, *o.roughDraft);
    if (o.legalPaper) SetCheck(d, D::kLegalPaper, *o.legalPaper);
    if (o.formatQuotes) SetCheck(d, D::kFormatQuotes, *o.formatQuotes);
    if (o.fontAutoSize) SetCheck(d, D::kFontAutoSize, *o.fontAutoSize);
    if (o.useInfoFooter) SetCheck(d, D::kUseInfoFooter, *o.useInfoFooter);
    if (o.header) d.Type(D::kHeader, *o.header);
    if (o.footer) d.Type(D::kFooter, *o.footer);
    if (o.removeHeaderText) SetCheck(d, D::kRemoveHeaderText, *o.removeHeaderText);
    if (o.jobName) d.Type(D::kJobName, *o.jobName);
    if (o.pagesPerSide) {
        static const int kRows[] = {2, 4, 6, 8};
        // The row is the place in kRows, so 6 selects row 2; a number not listed there leaves the
        // selection as it was.
        for (int i = 0; i < 4; ++i)
            if (kRows[i] == *o.pagesPerSide) d.Control(D::kPagesPerSide).selected = i;
    }
    if (o.withNotes) SetCheck(d, D::kWithNotes, *o.withNotes);
    if (o.landscape) SetCheck(d, D::kLandscape, *o.landscape);
    if (o.pageOrder) d.Click(*o.pageOrder == 'T' ? D::kTopToBottom : D::kLeftToRight);
    // Letters other than 'L' and 'T' fall to kBindNone.
    if (o.bindAt) d.Click(*o.bindAt == 'L' ? D::kBindLeft : *o.bindAt == 'T' ? D::kBindTop : D::kBindNone);
    if (o.wordIndex)
        d.Click(*o.wordIndex == 'O' ? D::kIndexOnly : *o.wordIndex == 'N' ? D::kWithoutIndex : D::kWithIndex);
    if (o.beginPageNumber) d.Type(D::kBeginPage, std::to_string(*o.beginPageNumber));
    // The PDF Options' choice, kept in the suite's own settings file.
    if (o.filingCopy) {
        // Saved last, so an option refused above returns before this choice is stored.
        std::string why;
        if (!SaveFilingCopyChoice(*o.filingCopy, &why)) {
            error = "the PDF for filing choice could not be saved in " + SuiteSettings::DefaultPath() + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace qv
