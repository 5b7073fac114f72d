/*
 * Turns the stored settings, the information file and the job's text flags into control states,
 * and turns the controls back into a PrintRun when the user presses OK. The path is Initialise
 * first, then Command for each user action, then Ok, which checks the input, fills the run, stores
 * the settings and creates the output device. Commands that must follow another are queued in
 * `posted` and take effect when that queue is run. ApplyBatchOptions drives the same controls from
 * command-line options, so it belongs between Initialise and the OK command. The dialog works
 * directly on the caller's settings, job and run objects, so changes to them are visible outside
 * it at once.
 */
#include "fullpage/printoptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "common/files.h"
#include "common/integers.h"
#include "common/suitesettings.h"
#include "common/ui.h"
#include "fullpage/composer.h"
#include "fullpage/preferences.h"
#include "pdf/finishing.h"
#include "printcore/pdfoutput.h"
#include "transcript/timestamps.h"

namespace qv {

// The references are kept, so the settings, job, run, host and user interface must outlive the
// dialog. No control is filled here; Initialise has to run before the first command.
VelmarPrintOptionsDialog::VelmarPrintOptionsDialog(PrintSettings& settings, JobState& job, PrintRun& run,
                                                   VelmarHost& host, UserInterface& ui, bool pdfAtStart)
    : settings_(settings), job_(job), run_(run), host_(host), ui_(ui), pdfAtStart_(pdfAtStart) {}

// Runs at the start and again after the PDF Options dialog, because the signer name may have
// changed there and Ok refuses to sign a PDF export without one.
void VelmarPrintOptionsDialog::ReadEsign() {
    // An unreadable esign.atf gives its documented stand-in (no signer name, encrypted only with a password).
    (void)esign.Load();
}

// Reached through the kWhere command, which a selection change posts, and directly from
// Initialise.
void VelmarPrintOptionsDialog::PrinterChanged() {
    Control(kWhere).text = host_.PrinterPort(Control(kPrinter).SelectedText());
    // The requests came from the properties of the printer selected before, so they must not reach
    // the new one.
    pendingRequests = 0;
}

// The order of the steps matters: the PDF state is settled near the end because PdfChecked
// overrides the copies, the focus and the enabled states set earlier. The run options are reset
// here too, so nothing is left over from an earlier use of the same PrintRun.
void VelmarPrintOptionsDialog::Initialise() {
    // Printers.
    DialogControl& printer = Control(kPrinter);
    printer.items = host_.Printers();
    std::string def = host_.DefaultPrinter();
    // A selection of -1 means that no row is selected.
    printer.selected = printer.items.empty() ? -1 : 0;
    if (!def.empty()) {
        auto it = std::find(printer.items.begin(), printer.items.end(), def);
        if (it == printer.items.end()) {
            // A default printer missing from the list is added rather than ignored. The iterator
            // is taken again afterwards because push_back can invalidate it. With rows A and B and
            // default C, the list becomes A, B, C and row 2 is selected.
            printer.items.push_back(def);
            it = printer.items.end() - 1;
        }
        printer.selected = static_cast<int>(it - printer.items.begin());
    }
    PrinterChanged();

    // Pages and copies.
    Check(kAll, true);
    Check(kPages, false);
    SetText(kCopies, "1");
    focus = kCopies;

    // Volumes.
    DialogControl& volume = Control(kVolume);
    volume.items = VolumeListRows(job_.volumes);
    volume.selected = volume.items.empty() ? -1 : 0;
    Enable(kVolume, VolumeListEnabled(job_.volumes));

    // Rough draft and time stamps.
    Check(kRoughDraft, false);
    Check(kStampsNone, true);
    Check(kStampsLeft, false);
    Check(kStampsRight, false);
    // Without a time file for this job name the whole stamp group is disabled, and
    // ApplyBatchOptions relies on that state to refuse stamps.
    bool timeFile = TimeFileExists(job_.jobName);
    for (int id : {kStampsGroup, kStampsNone, kStampsLeft, kStampsRight}) Enable(id, timeFile);
    Show(kAdjustLabel, false);
    Show(kAdjustValue, false);

    // Double-sided printing.
    Check(kDuplex, settings_.duplex() != 0);
    // The reverse-side choice depends on double-sided printing: it can be checked only while
    // kDuplex is. The kDuplex command and Ok keep the same rule.
    Enable(kDontPrintReverse, Checked(kDuplex));
    Check(kDontPrintReverse, Checked(kDuplex) && settings_.dontPrintReverse() != 0);

    // PDF and RTF file names.
    std::string pdfName = settings_.pdfName();
    // The job name is used only when no name is stored; the suffix is then added to whichever name
    // was taken. With no stored name, job name "smith" and suffix "_p", the box shows "smith_p".
    if (pdfName.empty()) pdfName = job_.jobName;
    if (settings_.addSuffix()) pdfName += settings_.suffix();
    SetText(kPdfName, pdfName);
    std::string rtfName = settings_.rtfName();
    // In a multiple selection an empty name stays empty instead of taking the name of one job.
    if (!job_.multipleSelection && rtfName.empty()) rtfName = job_.jobName;
    SetText(kRtfName, rtfName);
    Show(kRtfName, false);
    Check(kPrintToFile, false);
    Enable(kPrintToFile, false);

    // The next file of a multiple selection follows the PDF choice of the one before.
    if (job_.multipleSelection && job_.fileIndex > 0 && job_.previousExportedPdf) {
        Check(kExportPdf, true);
        // Checking the box does not run its command. The posted command brings the dependent
        // controls into line when the queue is run.
        posted.push_back(kExportPdf);
    }

    // Redacted and confidential text.
    Check(kPrintRedacted, job_.hasRedacted);
    // A job without such text gets a disabled, unchecked box; Ok reads that state together with
    // the job's flag.
    Enable(kPrintRedacted, job_.hasRedacted);
    Check(kConfidential, job_.hasConfidential);
    Enable(kConfidential, job_.hasConfidential);

    // Options of the run; word index, signing and RTF from the settings.
    run_.timeStamps = TimeStampSide::None;
    run_.roughDraft = false;
    run_.printToFile = false;
    Check(kWordIndexPdf, settings_.wordIndexPdf() == 'Y');
    Check(kWordIndexPrint, settings_.wordIndexPrint() == 'Y');
    Check(kSign, settings_.digitallySign() != 0);
    Check(kExportRtf, settings_.exportRtf() != 0);
    // The check mark is set although the box is disabled; PdfChecked below enables it when PDF
    // output is on.
    Enable(kExportRtf, false);

    // The ASCII transcript, from the suite's own settings.
    if (suiteSettingsPath.empty()) suiteSettingsPath = SuiteSettings::DefaultPath();
    SuiteSettings suite;
    // A file that cannot be read leaves the ASCII choices at their defaults (OK then
    // does not write over it).
    if (!suite.Load(suiteSettingsPath)) suite = SuiteSettings();
    Check(kExportAscii, suite.GetBool(kAsciiKey, false));
    Enable(kExportAscii, false);
    DialogControl& asciiStyle = Control(kAsciiStyle);
    asciiStyle.items = {kAsciiPageImage, kAsciiLitigation};
    AsciiStyle style = AsciiStyle::PageImage;
    // A value the suite's settings file should not hold keeps the page image.
    if (!ParseAsciiStyle(suite.Get(kAsciiStyleKey, "page-image"), style)) style = AsciiStyle::PageImage;
    // Row 1 is litigation support and row 0 the page image; Ok and ApplyBatchOptions use the same
    // numbering.
    asciiStyle.selected = style == AsciiStyle::LitigationSupport ? 1 : 0;
    Enable(kAsciiStyle, false);
    asciiFormFeeds = suite.GetBool(kAsciiFormFeedKey, false);

    // Signature settings.
    ReadEsign();

    // PDF at start.
    if (settings_.defaultExportPdf()) {
        Check(kExportPdf, true);
        pdfOn_ = true;
    }
    // PDF can be on for three reasons: the caller asked for it, the stored default says so, or the
    // previous file of a multiple selection was exported. PdfChecked runs in the other case as
    // well, since it also disables the PDF controls and sets the caption of the confidential box.
    if (pdfAtStart_ || pdfOn_ || Checked(kExportPdf)) {
        Check(kExportPdf, true);
        PdfChecked(true);
    } else {
        PdfChecked(false);
    }

    // The remaining check boxes.
    Check(kQuoteFormat, settings_.quoteFormat() != 0);
    // This choice belongs to the job's information file, unlike its neighbours, which come from
    // the print settings.
    Check(kUpperCase, job_.info.printUpperCase() == 'Y');
    Check(kFontAutoSize, settings_.fontAutoSize() != 0);
    // The box is hidden but still carries its value, because Ok writes the setting back from it.
    Show(kFontAutoSize, false);
    Check(kLegal, settings_.legalPaper() != 0);
    Check(kShowAllFonts, settings_.showAllFonts() != 0);
}

// Brings the controls that depend on PDF output into line with the box. With PDF on, the copies
// are fixed at 1 and confidential text is excluded rather than printed separately, so the caption
// changes. Turning PDF off disables the dependent boxes but leaves their check marks, which is why
// Ok combines the text exports with `run_.pdf`. The copies text is not restored either.
void VelmarPrintOptionsDialog::PdfChecked(bool on) {
    if (on) {
        for (int id : {kPdfName, kExportRtf, kExportAscii, kAsciiStyle, kSign, kPdfOptions}) Enable(id, true);
        Enable(kRtfName, false);
        SetText(kCopies, "1");
        Enable(kCopies, false);
        SetText(kConfidential, kConfidentialExclude);
        focus = kPdfName;
    } else {
        for (int id : {kExportRtf, kExportAscii, kAsciiStyle, kPdfName, kSign, kPdfOptions}) Enable(id, false);
        Enable(kCopies, true);
        SetText(kConfidential, kConfidentialSeparately);
    }
}

// Changes font 2 of the job's information in memory. Nothing changes if the user declines the
// question or leaves the font chooser without a choice; the question is skipped once the settings
// record it as answered.
void VelmarPrintOptionsDialog::ChangeFont() {
    if (!settings_.fontQuestionAnswered() && !host_.ConfirmFontChange(settings_, kFontQuestionCaption, kFontQuestion))
        return;
    InfoFont font = job_.info.font(2);
    if (!host_.ChooseFont(font, !Checked(kShowAllFonts))) return;
    // The font is read afresh and takes just the face, style and size, so whatever else the
    // chooser altered in its copy is dropped.
    InfoFont text = job_.info.font(2);
    text.face = font.face;
    text.style = font.style;
    text.points = font.points;
    job_.info.setFont(2, text);
}

// Returns true when the dialog is finished and `result` is set, and false when it stays open.
// Cancel gives result 0; OK gives 1, or 0 if the output device could not be created.
bool VelmarPrintOptionsDialog::Command(int id, int notification) {
    // The change is not handled on the spot: kWhere is posted, and PrinterChanged runs when the
    // queue does. A caller that needs the new port at once must run the posted commands.
    if (notification == kSelectionChange) {
        posted.push_back(kWhere);
        return false;
    }
    switch (id) {
        case kWhere: PrinterChanged(); return false;
        case kProperties: {
            // The host works on a copy, so leaving the properties without accepting keeps the
            // earlier requests.
            unsigned requests = pendingRequests;
            if (host_.PrinterProperties(Control(kPrinter).SelectedText(), requests)) pendingRequests = requests;
            return false;
        }
        case kPrintersFolder: host_.OpenPrintersFolder(); return false;
        case kPreferences: {
            VelmarPreferencesDialog prefs(settings_, [this](uint32_t c) { host_.Help(c); });
            prefs.Initialise();
            // Accepted preferences may have changed the PDF default, so the box is set from it and
            // the posted command then updates the dependent controls.
            if (host_.RunPreferences(prefs) == 1) {
                Check(kExportPdf, settings_.defaultExportPdf() != 0);
                posted.push_back(kExportPdf);
            }
            return false;
        }
        case kPdfOptions:
            host_.PdfOptions();
            ReadEsign();
            return false;
        case kFonts: ChangeFont(); return false;
        case kHelp: host_.Help(kHelpContext); return false;
        case kPages:
            // kAll and kPages act as a pair of radio buttons, and these handlers keep them
            // exclusive. Editing the page text counts as choosing kPages.
            if (Checked(kPages)) Check(kAll, false);
            focus = kPageText;
            return false;
        case kPageText:
            Check(kPages, true);
            Check(kAll, false);
            return false;
        case kAll:
            if (Checked(kAll)) Check(kPages, false);
            return false;
        case kDuplex:
            Enable(kDontPrintReverse, Checked(kDuplex));
            // Clears the dependent choice so that it cannot stay checked while its box is
            // disabled.
            if (!Checked(kDuplex)) Check(kDontPrintReverse, false);
            return false;
        case kStampsNone:
            Show(kAdjustLabel, false);
            Show(kAdjustValue, false);
            return false;
        case kStampsLeft:
        case kStampsRight:
            SetText(kAdjustValue, std::to_string(job_.timeAdjust));
            Show(kAdjustLabel, true);
            Show(kAdjustValue, true);
            return false;
        case kExportPdf: PdfChecked(Checked(kExportPdf)); return false;
        case kCancel: result = 0; return true;
        case kOk:
            // A failed check keeps the dialog open, so the user can correct the entry and press OK
            // again.
            if (!Ok()) return false;
            return true;
        default: return false;
    }
}

// Reads the controls into the run and the settings. False means that a check failed and the dialog
// stays open; by then some setters have already changed the settings in memory, but the settings
// file is written only after the last check has passed. True means that the dialog ends with
// `result` set. The device is created last because it needs the finished printer name and page
// requests.
bool VelmarPrintOptionsDialog::Ok() {
    // Output kinds.
    settings_.setPrintToFile(Checked(kPrintToFile) ? 1 : 0);
    run_.printToFile = Checked(kPrintToFile);
    settings_.setExportPdf(Checked(kExportPdf) ? 1 : 0);
    settings_.setReserved396(0);
    settings_.setExportRtf(Checked(kExportRtf) ? 1 : 0);
    const AsciiStyle asciiStyle = Control(kAsciiStyle).selected == 1 ? AsciiStyle::LitigationSupport
                                                                     : AsciiStyle::PageImage;

    // PDF file name, without extension.
    std::string pdfName = Text(kPdfName).substr(0, 259);
    // The extension goes; a dot in a folder name of the path stays.
    size_t nameStart = pdfName.find_last_of('/');
    // The search for the dot starts after the last slash, or at 0 when the name has no folder
    // part.
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    // Cuts at the first dot of the file name, not the last: "/out/v1.2/smith.tr.pdf" becomes
    // "/out/v1.2/smith". A bare ".pdf" becomes empty and is replaced by the job name on the next
    // line.
    if (size_t dot = pdfName.find('.', nameStart); dot != std::string::npos) pdfName.resize(dot);
    if (pdfName.empty()) pdfName = job_.jobName;
    settings_.setPdfName(pdfName);
    run_.pdfName = pdfName;

    // Pages and volume.
    PageSelection selection;
    if (!ParsePageText(Text(kPageText), Checked(kAll), PrintProgram::Velmar, selection, ui_)) {
        focus = kPageText;
        return false;
    }
    // Zero stands for all volumes. The row is looked up only when the job has at least two, since
    // otherwise there is nothing to choose.
    int32_t chosen = 0;
    if (job_.volumes.count >= 2) chosen = ChosenVolumeFromRow(job_.volumes, Control(kVolume).SelectedText());
    if (Checked(kPages)) {
        // The check needs the chosen volume in the table, so it is set in a copy and the job's own
        // table stays as it was.
        VolumeTable check = job_.volumes;
        check.chosenVolume = chosen;
        if (!CheckSelectionAgainstVolumes(selection, check, ui_)) {
            focus = kPageText;
            return false;
        }
    }
    // The run receives the pages and the volume together, after both have passed their checks.
    run_.selection = selection;
    run_.chosenVolume = chosen;

    // Copies.
    int copies = LeadingInteger<int>(Text(kCopies));
    // Anything below 1 becomes one copy: "0" gives 1 and "3" gives 3.
    run_.copies = copies < 1 ? 1 : copies;
    settings_.setCopies(run_.copies);

    // Digital signature.
    if (Checked(kSign) && Checked(kExportPdf) && esign.signerName().empty()) {
        ui_.Tell("Quorvanta - No Sign Name",
                 "You must click on the PDF Options button\nand enter your digital signature name.", Icon::Information);
        return false;
    }
    settings_.setDigitallySign(Checked(kSign) ? 1 : 0);

    // The printer, or the PDF device.
    run_.printerName = Control(kPrinter).SelectedText().substr(0, 100);
    // Choosing the PDF printer by name counts as PDF output even with the export box off. The
    // steps below therefore test `run_.pdf`, while the stored export setting follows the box
    // alone.
    run_.pdf = Checked(kExportPdf) || IsPdfPrinterName(run_.printerName);
    run_.digitallySign = run_.pdf && Checked(kSign);
    // A PDF that cannot be written where it is to go (a missing or read-only folder)
    // is told before anything is printed or stored; the dialog stays as it is.
    if (run_.pdf && !CheckPdfOutputWritable(PdfOutputPath(run_.pdfName), ui_)) {
        focus = kPdfName;
        return false;
    }

    // Time stamps, rough draft, double-sided printing.
    run_.timeStamps = Checked(kStampsLeft)    ? TimeStampSide::Left
                      : Checked(kStampsRight) ? TimeStampSide::Right
                                              : TimeStampSide::None;
    run_.roughDraft = Checked(kRoughDraft);
    // Starts from the requests of the printer's properties; duplex and legal paper are added
    // below. All of them must be in place before the PDF converter is configured and the output
    // request is filled.
    run_.requests = pendingRequests;
    run_.duplex = Checked(kDuplex);
    settings_.setDuplex(run_.duplex ? 1 : 0);
    // Cleared first, so that the reverse-side choice is set again only for a double-sided job.
    settings_.setDontPrintReverse(0);
    run_.dontPrintReverse = false;
    if (run_.duplex) {
        run_.requests |= kRequestDuplex;
        run_.dontPrintReverse = Checked(kDontPrintReverse);
        settings_.setDontPrintReverse(run_.dontPrintReverse ? 1 : 0);
    }

    // Redacted and confidential text.
    run_.printRedacted = !(job_.hasRedacted && !Checked(kPrintRedacted));
    // Needs both confidential text and a checked box. Redacted text works the other way round: it
    // is suppressed only if the job has some and its box is off, so a job without any runs with
    // `printRedacted` true.
    run_.confidentialMode = job_.hasConfidential && Checked(kConfidential);

    // The remaining options.
    settings_.setWordIndexPdf(Checked(kWordIndexPdf) ? 'Y' : 'N');
    settings_.setWordIndexPrint(Checked(kWordIndexPrint) ? 'Y' : 'N');
    settings_.setQuoteFormat(Checked(kQuoteFormat) ? 1 : 0);
    run_.quoteFormat = Checked(kQuoteFormat);
    job_.info.setPrintUpperCase(Checked(kUpperCase) ? 'Y' : 'N');
    settings_.setFontAutoSize(Checked(kFontAutoSize) ? 1 : 0);
    settings_.setLegalPaper(Checked(kLegal) ? 1 : 0);
    run_.legal = Checked(kLegal);
    if (run_.legal) run_.requests |= kRequestLegal;
    settings_.setShowAllFonts(Checked(kShowAllFonts) ? 1 : 0);

    if (run_.pdf) {
        // The PDF converter connection; PDF output always draws bold and underline
        // with fonts.
        ConfigurePdfConverter(run_.converter, std::string(), run_.digitallySign ? static_cast<uint32_t>(-64) : 0, false,
                              run_.requests);
        // Replaces the name picked in the list, so the output request below asks for the PDF
        // device whichever printer was selected.
        run_.printerName = kPdfPrinterName;
        job_.info.setBoldByFont('Y');
        job_.info.setUnderlineByFont('Y');
    }

    // The text exports go beside the PDF.
    run_.exportRtf = run_.pdf && Checked(kExportRtf);
    // The box can still be checked after PDF was turned off, so `run_.pdf` has to be part of the
    // condition.
    run_.exportAscii = run_.pdf && Checked(kExportAscii);
    run_.ascii.style = asciiStyle;
    run_.ascii.formFeeds = asciiFormFeeds;

    // Store the settings. The print goes on without them, but the user hears of it.
    errno = 0;
    // Any count other than the full size is treated as not saved. errno is cleared just before, so
    // the message cannot show an error left over from an earlier call.
    if (settings_.Write() != static_cast<int>(PrintSettings::kSize))
        ui_.Tell("Quorvanta - Error", SettingsNotSavedText(PrintSettings::kFileName, errno), Icon::Warning);
    // The ASCII choices in the suite's own settings, rewritten only when they change.
    SuiteSettings suite;
    std::string suiteError;
    if (suiteSettingsPath.empty()) suiteSettingsPath = SuiteSettings::DefaultPath();
    if (suite.Load(suiteSettingsPath, &suiteError)) {
        const std::string before = suite.Text();
        // Stores the box itself and not `run_.exportAscii`, so the choice survives a job that goes
        // to paper.
        suite.SetBool(kAsciiKey, Checked(kExportAscii));
        suite.Set(kAsciiStyleKey, AsciiStyleName(asciiStyle));
        suite.SetBool(kAsciiFormFeedKey, asciiFormFeeds);
        if (suite.Text() != before && !suite.Save(suiteSettingsPath, &suiteError))
            ui_.Tell("Quorvanta - Error",
                     "The ASCII transcript settings are not saved." + NotWrittenLines(suiteSettingsPath, suiteError),
                     Icon::Warning);
    } else {
        ui_.Tell("Quorvanta - Error",
                 "The ASCII transcript settings are not saved: the file " + suiteSettingsPath +
                     " could not be read:\n" + suiteError + ".",
                 Icon::Warning);
    }

    // The output device.
    OutputRequest request;
    request.pdf = run_.pdf;
    request.printerName = run_.printerName;
    request.requests = run_.requests;
    // Right-hand stamps need a wider page, which is requested for PDF output only; in other cases
    // `extraWidth` keeps its initial value.
    if (run_.pdf && run_.timeStamps == TimeStampSide::Right)
        request.extraWidth = RightTimeStampWidening(job_.info, run_.requests, ui_);
    run_.device = host_.CreateOutput(request);
    // Without a device the dialog still closes, but with the same result as Cancel. The settings
    // have already been stored at this point.
    if (!run_.device) {
        result = 0;
        return true;
    }
    result = 1;
    return true;
}

// The order of the options matters: the printer and PDF choices come before copies, signing and
// text exports, whose controls PDF enables or disables, and duplex comes before the reverse-side
// choice. An option that was not given leaves its control as Initialise set it. When false is
// returned, the options handled earlier stay applied.
bool ApplyBatchOptions(VelmarPrintOptionsDialog& d, const BatchOptions& o, UserInterface& ui) {
    using D = VelmarPrintOptionsDialog;
    const char* caption = "Quorvanta - VELMAR";
    // A disabled control is reported only if the wanted value differs from the one it has: asking
    // for no RTF when that box is disabled and unchecked gives no message. The posted commands run
    // straight away, so the next option sees the updated enabled states.
    auto set = [&](int id, const std::optional<bool>& value, const char* what) {
        if (!value) return;
        if (!d.Control(id).enabled && d.Checked(id) != *value) {
            ui.Tell(caption, std::string("The option \"") + what + "\" cannot be changed for this job.",
                    Icon::Information);
            return;
        }
        d.Check(id, *value);
        d.Command(id);
        d.RunPosted();
    };
    if (o.printer) {
        DialogControl& printer = d.Control(D::kPrinter);
        // The name must match a row exactly, including case.
        auto it = std::find(printer.items.begin(), printer.items.end(), *o.printer);
        if (it == printer.items.end()) {
            ui.Tell("Quorvanta - Error", "There is no printer named " + *o.printer + ".", Icon::Error);
            return false;
        }
        printer.selected = static_cast<int>(it - printer.items.begin());
        // The selection change only posts the printer command; running the queue then updates the
        // port and clears the pending requests.
        d.Command(D::kPrinter, D::kSelectionChange);
        d.RunPosted();
    }
    // Giving a PDF name turns PDF export on by itself. The explicit PDF option is applied
    // afterwards, so it has the last word if it says no.
    if (o.pdfName) {
        d.Check(D::kExportPdf, true);
        d.Command(D::kExportPdf);
        d.SetText(D::kPdfName, *o.pdfName);
    }
    set(D::kExportPdf, o.pdf, "Export to PDF");
    if (o.pages) {
        // Only the exact word "all" selects all pages. Other text goes into the page box unchecked
        // and is parsed by Ok; the kPageText command moves the choice from kAll to kPages.
        if (*o.pages == "all") {
            d.Check(D::kAll, true);
            d.Check(D::kPages, false);
        } else {
            d.SetText(D::kPageText, *o.pages);
            d.Command(D::kPageText);
        }
    }
    if (o.volume) {
        DialogControl& volume = d.Control(D::kVolume);
        int row = -1;
        if (*o.volume == 0) {
            row = 0;
        } else {
            // The trailing space keeps volume 1 from matching a row that begins "Volume 10 ".
            std::string prefix = "Volume " + std::to_string(*o.volume) + " ";
            for (size_t i = 0; i < volume.items.size(); ++i)
                if (volume.items[i].rfind(prefix, 0) == 0) row = static_cast<int>(i);
            // A list with a single row stands for volume 1, even if its text does not begin with
            // the prefix.
            if (volume.items.size() == 1 && *o.volume == 1) row = 0;
        }
        if (row < 0) {
            ui.Tell("Quorvanta - Error", "The transcript has no volume " + std::to_string(*o.volume) + ".",
                    Icon::Error);
            return false;
        }
        volume.selected = row;
    }
    // The copies box is disabled while PDF is on. A request for one copy agrees with the fixed
    // value and passes silently; another number is reported and ignored.
    if (o.copies) {
        if (d.Control(D::kCopies).enabled)
            d.SetText(D::kCopies, std::to_string(*o.copies));
        else if (*o.copies != 1)
            ui.Tell(caption, "A PDF file is made once; the number of copies is 1.", Icon::Information);
    }
    if (o.timeStamps) {
        int id = *o.timeStamps == TimeStampSide::Left    ? D::kStampsLeft
                 : *o.timeStamps == TimeStampSide::Right ? D::kStampsRight
                                                         : D::kStampsNone;
        if (!d.Control(id).enabled) {
            ui.Tell(caption, "Time stamps cannot be printed: the job has no time file.", Icon::Information);
        } else {
            // The three boxes are set by hand because Check does not clear the others here; the
            // command that follows shows or hides the adjustment fields.
            for (int s : {D::kStampsNone, D::kStampsLeft, D::kStampsRight}) d.Check(s, s == id);
            d.Command(id);
        }
    }
    set(D::kRoughDraft, o.roughDraft, "Rough Draft");
    set(D::kDuplex, o.duplex, "Duplex Printing");
    set(D::kDontPrintReverse, o.dontPrintReverse, "Don't Print Reverse");
    set(D::kPrintRedacted, o.printRedacted, "Print Redacted Text");
    set(D::kConfidential, o.confidential, "Confidential");
    set(D::kUpperCase, o.upperCase, "Print Upper Case");
    set(D::kLegal, o.legalPaper, "Legal Paper");
    set(D::kWordIndexPdf, o.wordIndexPdf, "Word Index (PDF)");
    set(D::kWordIndexPrint, o.wordIndexPrint, "Word Index (Print)");
    set(D::kQuoteFormat, o.quoteFormat, "Quote Format");
    set(D::kSign, o.digitallySign, "Digitally Sign");
    set(D::kExportRtf, o.exportRtf, "Export to RTF");
    set(D::kExportAscii, o.exportAscii, "Export to ASCII");
    // The row is set without a notification, because a selection change sent through Command would
    // be handled as a change of printer.
    if (o.asciiStyle) {
        if (!d.Control(D::kAsciiStyle).enabled)
            ui.Tell(caption, "The option \"ASCII style\" cannot be changed for this job.", Icon::Information);
        else
            d.Control(D::kAsciiStyle).selected = *o.asciiStyle == AsciiStyle::LitigationSupport ? 1 : 0;
    }
    // No control shows this value; Ok copies it into the run and also stores it in the suite's
    // settings, so it becomes the default for later jobs.
    if (o.asciiFormFeeds) d.asciiFormFeeds = *o.asciiFormFeeds;
    // The PDF Options' choice, kept in the suite's own settings file.
    if (o.filingCopy) {
        std::string why;
        // Saved immediately rather than at OK, so the choice remains even if Ok then refuses the
        // job.
        if (!SaveFilingCopyChoice(*o.filingCopy, &why)) {
            ui.Tell(caption,
                    "The PDF for filing choice could not be saved in " + SuiteSettings::DefaultPath() + ":\n" + why,
                    Icon::Error);
            return false;
        }
    }
    return true;
}

}  // namespace qv
