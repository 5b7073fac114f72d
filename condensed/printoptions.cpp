/*
 * Holds the state of the print options dialog as a table of controls keyed by id, with no window
 * code of its own. Open fills the controls from the settings file, the setup and what memory kept
 * from earlier; Type, Click and Select then change them and keep dependent controls in step. Ok
 * reads the controls back into the settings, the memory and the options for the run, or returns
 * false so the dialog stays up. Open has to come first, because the other methods work through the
 * settings, memory and user interface pointers it stores.
 */
#include "condensed/printoptions.h"

#include <cerrno>
#include <cstdlib>

#include "common/files.h"
#include "common/integers.h"
#include "common/settings.h"
#include "common/ui.h"
#include "printcore/pdfoutput.h"
#include "transcript/timestamps.h"

namespace qv {

namespace {

// Text returns a reference, so an id without a control needs a string that outlives the call.
const std::string kEmpty;

// Cuts at the first match: "smith.v2.pdf" cut at '.' gives "smith", ".pdf" gives an empty string,
// and a text without the character comes back whole.
std::string CutAt(const std::string& s, char c) {
    size_t p = s.find(c);
    return p == std::string::npos ? s : s.substr(0, p);
}

}  // namespace

// Looks up with find, so asking about an id that has no control answers false and does not create
// one.
bool TessalinPrintOptionsDialog::Checked(int id) const {
    auto it = controls_.find(id);
    return it != controls_.end() && it->second.checked;
}

// The reference leads into the stored control, so a later change to that text shows through it;
// copy it if the old value is still needed.
const std::string& TessalinPrintOptionsDialog::Text(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? kEmpty : it->second.text;
}

// Reads the suffix from settings_, so the settings must be loaded before this is called.
std::string TessalinPrintOptionsDialog::InitialPdfName() const {
    std::string name = setup_.jobName;
    if (settings_->addSuffix()) name += settings_->jobSuffix();
    return name;
}

// The settings, memory and ui are kept by address and must outlive the use of the dialog. The
// setup is copied, but its info record and volume table are reached through pointers and must stay
// alive as well.
void TessalinPrintOptionsDialog::Open(const Setup& setup, TessalinSettings& settings, PrintOptionsMemory& memory,
                                      UserInterface& ui) {
    setup_ = setup;
    settings_ = &settings;
    memory_ = &memory;
    ui_ = &ui;
    // Opening again starts from empty controls, so nothing typed or ticked earlier shows through
    // unless it was kept in the settings or the memory.
    controls_.clear();
    focus = 0;
    // A missing or unreadable file leaves the first-run defaults Load sets.
    (void)settings.Load(setup.settingsFile);
    settings.setRoughDraft(0);  // never carried into a new run of the dialog
    // Ok falls back on this name when the PDF name box yields nothing.
    jobNameAtOpen_ = setup.jobName;
    const InfoRecord& info = *setup.info;

    // Printer.
    PrinterChoice pc = setup.printers ? *setup.printers : ListPrinters(ui);
    DialogControl& printer = controls_[kPrinterName];
    printer.items = pc.names;
    printer.selected = pc.selected;
    // The printer remembered from an earlier use wins over the preselected one. If it is no longer
    // listed, the preselected row stays.
    if (!memory.printer.empty())
        for (size_t i = 0; i < printer.items.size(); ++i)
            if (printer.items[i] == memory.printer) printer.selected = static_cast<int>(i);
    controls_[kWhere].text = pc.info ? pc.info->where() : std::string();
    // pc.info was used for the text above on the basis of the list's own selection, so a
    // remembered printer on another row has to be asked for afresh. A list handed in by the setup
    // causes no such query.
    if (!setup.printers && printer.selected != pc.selected) RefreshPrinter();

    // PDF.
    controls_[kExportPdf].checked = setup.pdfAtStart || settings.exportToPdf() != 0 || settings.defaultToPdf() != 0;
    controls_[kPdfName].text = InitialPdfName();
    // Type is what enforces maxTyped. Text assigned directly bypasses it, which is why the header,
    // footer and job name further down are cut with substr.
    controls_[kPdfName].maxTyped = 259;
    controls_[kDigitallySign].checked = settings.digitallySign() != 0;
    // Must follow the setting of the PDF box, since it derives the enabled states from it. With
    // PDF on it also sets copies to 1 and the focus, so the block further down handles just the
    // case with PDF off.
    ExportPdfChanged();

    // Pages, volumes, copies.
    controls_[kAll].checked = true;
    controls_[kPages].checked = false;
    controls_[kPageText].maxTyped = 199;
    DialogControl& vol = controls_[kVolumes];
    vol.items = VolumeListRows(*setup.volumes);
    vol.enabled = VolumeListEnabled(*setup.volumes);
    // -1 stands for no selected row when the list is empty.
    vol.selected = vol.items.empty() ? -1 : 0;
    // One-character texts are set by count and character: copied from a literal into
    // a map element's string, their length is hidden from the compiler's overlap check
    // (-Wrestrict in release builds).
    if (!Checked(kExportPdf)) {
        controls_[kCopies].text.assign(1, '1');
        focus = kCopies;
    }

    // Click ignores this control while it is disabled, so the saved value is shown and Ok writes
    // the same value back.
    controls_[kPrintToFile].enabled = false;
    controls_[kPrintToFile].checked = settings.printToFile() != 0;
    controls_[kDoubleSided].checked = settings.doubleSided();
    controls_[kDontPrintReverse].enabled = settings.doubleSided();
    // The saved choice counts only together with double-sided printing, so the box is never ticked
    // while it is disabled.
    controls_[kDontPrintReverse].checked = settings.doubleSided() && settings.dontPrintReverse() != 0;
    controls_[kUpperCase].checked = settings.printUpperCase();

    // Time stamps can be chosen only when a time file exists for this job in the current
    // directory; without one the box is off whatever the settings say.
    bool timeFile = TimeFileExists(JoinPath(setup.currentDirectory, setup.jobName));
    controls_[kTimeStamps].enabled = timeFile;
    controls_[kTimeStamps].checked = timeFile && settings.printTimeStamps() != 0;
    controls_[kAdjustment].text = std::to_string(setup.timeAdjust);
    controls_[kAdjustment].enabled = false;
    controls_[kAdjLabel].visible = controls_[kAdjustment].visible = Checked(kTimeStamps);

    bool redacted = setup.volumes->hasRedacted;
    controls_[kRedacted].enabled = redacted;
    // Redacted text starts out as printed. Ok turns printing it off only if the transcript has
    // some and the box was cleared; without redacted text the flag stays true.
    controls_[kRedacted].checked = redacted;

    controls_[kRoughDraft].checked = false;
    controls_[kLegalPaper].checked = settings.legalPaper() != 0;
    controls_[kFormatQuotes].checked = settings.formatQuotes() != 0;
    controls_[kFontAutoSize].checked = settings.fontAutoSize() != 0;

    std::string header = settings.headerText();
    if (header.empty()) header = info.defaultHeaderText();
    controls_[kHeader].maxTyped = 81;
    controls_[kHeader].text = header.substr(0, 81);
    // Remembers the footer to bring back when the information footer is switched off in Click.
    storedFooter_ = settings.footerText();
    controls_[kUseInfoFooter].checked = settings.useInfoFooter() != 0;
    controls_[kFooter].maxTyped = 64;
    controls_[kFooter].text = (Checked(kUseInfoFooter) ? info.infoFooter() : storedFooter_).substr(0, 64);
    controls_[kRemoveHeaderText].checked = memory.removeHeaderText;
    controls_[kJobName].maxTyped = 25;
    controls_[kJobName].text = setup.jobName.substr(0, 25);

    DialogControl& pps = controls_[kPagesPerSide];
    pps.items = {"2", "4", "6", "8"};
    int n = settings.EffectivePagesPerSide();
    // Turns the page count into a row of the list above: 2 gives row 0, 6 row 2, 8 row 3, and 4 or
    // anything unexpected row 1.
    pps.selected = n == 2 ? 0 : n == 6 ? 2 : n == 8 ? 3 : 1;
    controls_[kWithNotes].checked = settings.withNotes() != 0 || settings.FormerLayoutHasNotes();
    controls_[kLandscape].checked = settings.landscape() != 0;
    // For order, binding and index, an unknown letter in the settings falls to a default (left to
    // right, no binding, with index), so one button of each group is always ticked.
    bool topToBottom = settings.pageOrder() == 'T';
    controls_[kLeftToRight].checked = !topToBottom;
    controls_[kTopToBottom].checked = topToBottom;
    char bind = settings.bindAt();
    controls_[kBindNone].checked = bind != 'L' && bind != 'T';
    controls_[kBindLeft].checked = bind == 'L';
    controls_[kBindTop].checked = bind == 'T';
    char index = settings.wordIndex();
    controls_[kWithIndex].checked = index != 'N' && index != 'O';
    controls_[kWithoutIndex].checked = index == 'N';
    controls_[kIndexOnly].checked = index == 'O';
    controls_[kBeginPage].text.assign(1, '0');
    // The begin page matters only when the index is printed alone; Click keeps this state in step
    // with the index buttons.
    controls_[kBeginPage].enabled = index == 'O';
}

// Brings the dependent controls into line with the PDF box and must run after each change to it,
// as Open, Click and AfterPreferences do. Switching PDF on forces one copy; switching it off just
// frees the copies box and leaves its text and the focus alone.
void TessalinPrintOptionsDialog::ExportPdfChanged() {
    bool on = Checked(kExportPdf);
    for (int id : {kPdfName, kDigitallySign, kPdfOptions}) controls_[id].enabled = on;
    controls_[kCopies].enabled = !on;
    if (on) {
        controls_[kCopies].text.assign(1, '1');
        focus = kPdfName;
    }
}

// Replaces the remembered page settings with those of the selected printer, so settings held for
// another printer are dropped. Without a selected name nothing changes.
void TessalinPrintOptionsDialog::RefreshPrinter() {
    std::string name = controls_[kPrinterName].SelectedText();
    if (name.empty() || !ui_) return;
    std::optional<PrinterInfo> info = GetPrinterInfo(name, *ui_);
    controls_[kWhere].text = info ? info->where() : std::string();
    memory_->pageSettings = GetPageSettings(name, *ui_);
}

void TessalinPrintOptionsDialog::Type(int id, const std::string& text) {
    DialogControl& c = controls_[id];
    // A maxTyped of 0 means no limit; longer text is cut, not refused.
    c.text = c.maxTyped ? text.substr(0, c.maxTyped) : text;
    if (id == kPageText) {  // typing into the page box chooses "&Pages"
        controls_[kPages].checked = true;
        controls_[kAll].checked = false;
    }
}

// Applies one click the way the window would: radio buttons clear the rest of their group, check
// boxes flip, and controls that depend on them follow. Disabled time stamp, redacted and
// print-to-file boxes ignore the click.
void TessalinPrintOptionsDialog::Click(int id) {
    auto radio = [&](std::initializer_list<int> group) {
        // Ticks the clicked id and clears the others in one pass, so a group passed here ends with
        // exactly one button ticked.
        for (int g : group) controls_[g].checked = g == id;
    };
    switch (id) {
        case kAll:
        case kPages:
            radio({kAll, kPages});
            if (id == kPages) focus = kPageText;
            break;
        case kLeftToRight:
        case kTopToBottom: radio({kLeftToRight, kTopToBottom}); break;
        case kBindNone:
        case kBindLeft:
        case kBindTop: radio({kBindNone, kBindLeft, kBindTop}); break;
        case kWithIndex:
        case kWithoutIndex:
        case kIndexOnly:
            radio({kWithIndex, kWithoutIndex, kIndexOnly});
            controls_[kBeginPage].enabled = id == kIndexOnly;
            if (id == kIndexOnly) focus = kBeginPage;
            break;
        case kExportPdf:
            controls_[id].checked = !controls_[id].checked;
            ExportPdfChanged();
            break;
        case kDoubleSided:
            controls_[id].checked = !controls_[id].checked;
            controls_[kDontPrintReverse].enabled = Checked(kDoubleSided);
            // Clearing double-sided also clears this box; ticking double-sided again does not
            // bring the old choice back.
            if (!Checked(kDoubleSided)) controls_[kDontPrintReverse].checked = false;
            break;
        case kTimeStamps:
            if (!controls_[id].enabled) break;
            controls_[id].checked = !controls_[id].checked;
            controls_[kAdjLabel].visible = controls_[kAdjustment].visible = Checked(kTimeStamps);
            break;
        case kUseInfoFooter:
            controls_[id].checked = !controls_[id].checked;
            if (Checked(kUseInfoFooter)) {
                // The typed footer is put aside before the information footer replaces it, and
                // comes back when the box is cleared. Edits made to the information footer
                // meanwhile are lost.
                storedFooter_ = controls_[kFooter].text;
                controls_[kFooter].text = setup_.info->infoFooter().substr(0, 64);
            } else {
                controls_[kFooter].text = storedFooter_;
            }
            break;
        case kHelp:  // the window shows the help page
            break;
        case kPrintToFile:
        case kRedacted:
            if (controls_[id].enabled) controls_[id].checked = !controls_[id].checked;
            break;
        default: controls_[id].checked = !controls_[id].checked; break;
    }
}

void TessalinPrintOptionsDialog::Select(int id, int row) {
    DialogControl& c = controls_[id];
    // A row outside the list leaves the selection as it was.
    if (row >= 0 && row < static_cast<int>(c.items.size())) c.selected = row;
    RefreshPrinter();  // any list change re-reads the printer named in the list
}

// Copies just the fields that the preferences change, so the other settings of the open dialog
// survive. The PDF box then follows the new default, even if the user had clicked it otherwise.
void TessalinPrintOptionsDialog::AfterPreferences(const TessalinSettings& preferences) {
    settings_->setDefaultToPdf(preferences.defaultToPdf());
    settings_->setDontAskToViewPdf(preferences.dontAskToViewPdf());
    settings_->setAskPrintAnother(preferences.askPrintAnother());
    settings_->setAddSuffix(preferences.addSuffix());
    settings_->setJobSuffix(preferences.jobSuffix());
    controls_[kExportPdf].checked = preferences.defaultToPdf() != 0;
    ExportPdfChanged();
}

// Any stored answer other than 0 suppresses the question.
std::optional<FontQuestion> TessalinPrintOptionsDialog::FontsQuestion() const {
    if (settings_->fontQuestionAnswer() != 0) return std::nullopt;
    return FontQuestion{"Quorvanta - Change Font",
                        "\n\nThis option will allow you to temporarily change the font for Tessalin.\n\nDo you wish to "
                        "change the font?"};
}

// Font slot 8 is the one ApplyFont writes, so the font dialog opens with the last font applied.
InfoFont TessalinPrintOptionsDialog::FontForDialog() const { return setup_.info->font(8); }

// Proportional fonts are offered only for an explicit 'Y'; any other value limits the choice to
// fixed fonts.
bool TessalinPrintOptionsDialog::FixedFontsOnly() const { return setup_.info->proportionalFonts() != 'Y'; }

// Starts from the present font so that fields not set here keep their values. The size is cut to
// whole points: 120 gives 12 and 105 gives 10. The change goes into the record the setup points
// to, not into a private copy.
void TessalinPrintOptionsDialog::ApplyFont(const std::string& face, const std::string& style, int tenthsOfPoint) {
    InfoFont f = setup_.info->font(8);
    f.face = face;
    f.style = style;
    f.points = tenthsOfPoint / 10;
    setup_.info->setFont(8, f);
}

// Carries the dialog over in stages. Bad pages, an unwritable PDF or a missing signer name return
// false before the settings file is saved and before out is assigned. By then the settings object,
// and past the page checks the memory too, may already hold new values; a further Ok overwrites
// them.
bool TessalinPrintOptionsDialog::Ok(CondensedOptions& out, PdfConverter& converter) {
    TessalinSettings& s = *settings_;
    UserInterface& ui = *ui_;
    CondensedOptions o;

    // Output.
    s.setPrintToFile(Checked(kPrintToFile) ? 1 : 0);
    s.setExportToPdf(Checked(kExportPdf) ? 1 : 0);
    std::string pdfName = CutAt(Text(kPdfName), '.');
    // A name such as ".pdf" is empty after the cut, so the job name from Open is used, not the
    // text of the job name box.
    if (pdfName.empty()) pdfName = jobNameAtOpen_;
    s.setPdfName(pdfName);

    // Texts.
    s.setHeaderText(Text(kHeader).substr(0, 80));
    s.setUseInfoFooter(Checked(kUseInfoFooter) ? 1 : 0);
    // Taken from the record again, so text typed over the information footer does not count while
    // the box is ticked.
    if (Checked(kUseInfoFooter)) controls_[kFooter].text = setup_.info->infoFooter().substr(0, 64);
    s.setFooterText(Text(kFooter));

    // Layout.
    unsigned requests = memory_->requests & ~(kRequestDuplex | kRequestLegal | kRequestLandscape);
    s.setDoubleSided(Checked(kDoubleSided));
    // The duplex, legal and landscape bits were cleared from the remembered requests above and are
    // set again from the boxes. An unticked box thereby withdraws an earlier request, while other
    // bits pass through.
    if (Checked(kDoubleSided)) requests |= kRequestDuplex;
    s.setDontPrintReverse(Checked(kDontPrintReverse) ? 1 : 0);
    s.setWordIndex(Checked(kIndexOnly) ? 'O' : Checked(kWithoutIndex) ? 'N' : 'Y');
    s.setFormerPagesPerSide('N');
    int pages = LeadingInteger<int>(controls_[kPagesPerSide].SelectedText());
    // Also catches a list without a selection, whose text holds none of the allowed counts.
    if (pages != 2 && pages != 4 && pages != 6 && pages != 8) pages = 4;
    s.setPagesPerSide(pages);
    s.setWithNotes(Checked(kWithNotes) ? 1 : 0);
    s.setLandscape(Checked(kLandscape) ? 1 : 0);
    if (Checked(kLandscape)) requests |= kRequestLandscape;
    s.setPageOrder(Checked(kTopToBottom) ? 'T' : 'L');
    s.setBindAt(Checked(kBindLeft) ? 'L' : Checked(kBindTop) ? 'T' : 'N');
    s.setPrintUpperCase(Checked(kUpperCase));
    s.setPrintTimeStamps(Checked(kTimeStamps) ? 1 : 0);

    // Pages, copies, volume.
    PageSelection selection;
    if (!ParsePageText(Text(kPageText), Checked(kAll), PrintProgram::Tessalin, selection, ui)) {
        focus = kPageText;
        return false;
    }
    int copies = LeadingInteger<int>(Text(kCopies));
    if (copies < 1) copies = 1;
    // Works on a copy, so choosing a volume does not alter the setup's table; the choice reaches
    // chosenVolume_ only when Ok succeeds.
    VolumeTable volumes = *setup_.volumes;
    volumes.chosenVolume = ChosenVolumeFromRow(volumes, controls_[kVolumes].SelectedText());
    // Printing all pages leaves no typed range to compare with the volumes, so the check is made
    // only for "Pages".
    if (Checked(kPages) && !CheckSelectionAgainstVolumes(selection, volumes, ui)) {
        focus = kPageText;
        return false;
    }
    memory_->selection = selection;
    memory_->copies = copies;

    // Redacted text.
    memory_->printRedacted = !(setup_.volumes->hasRedacted && !Checked(kRedacted));

    // Paper.
    s.setLegalPaper(Checked(kLegalPaper) ? 1 : 0);
    if (Checked(kLegalPaper)) requests |= kRequestLegal;

    // Printer.
    printerName_ = controls_[kPrinterName].SelectedText().substr(0, 100);
    // Picking the PDF printer in the list counts like ticking the PDF box. Code below therefore
    // asks pdfOutput_, not the box.
    pdfOutput_ = Checked(kExportPdf) || IsPdfPrinterName(printerName_);
    // A PDF that cannot be written where it is to go (a missing or read-only folder)
    // is told before anything is printed, stored or connected; the dialog stays as it is.
    if (pdfOutput_) {
        std::string base = pdfName;
        // A name starting with '/' is taken as a full path; any other is looked for under the
        // current directory. Only this check uses the joined path, and the options keep the plain
        // name.
        if (!base.empty() && base[0] != '/') base = JoinPath(setup_.currentDirectory, base);
        if (!CheckPdfOutputWritable(PdfOutputPath(base), ui)) {
            focus = kPdfName;
            return false;
        }
    }
    if (pdfOutput_) {
        // Needs the finished request bits, so it comes after the last of them (legal paper) is
        // set, and before the converter's page settings are read below.
        ConfigurePdfConverter(converter, std::string(), 0, false, requests);
        printerName_ = kPdfPrinterName;
    }

    // Signature name.
    if (Checked(kDigitallySign) && pdfOutput_) {
        EsignSettings esign;
        // An unreadable esign.atf gives its documented stand-in (no signer name, encrypted only with a password).
        (void)esign.Load(JoinPath(setup_.currentDirectory, EsignSettings::kFileName));
        // Signing needs a signer name, and this is asked only when a PDF is really being made.
        if (esign.signerName().empty()) {
            ui.Tell("Quorvanta - No Sign Name",
                    "You must click on the Digital Options button\nand enter your digital signature name.",
                    Icon::Information);
            return false;
        }
    }
    s.setDigitallySign(Checked(kDigitallySign) ? 1 : 0);

    // The rest; the file; then what is not kept.
    s.setFormatQuotes(Checked(kFormatQuotes) ? 1 : 0);
    memory_->removeHeaderText = Checked(kRemoveHeaderText);
    s.setFontAutoSize(Checked(kFontAutoSize) ? 1 : 0);
    s.setAskAppendPdf(0);
    // The print goes on without the settings saved, but the user hears of it.
    errno = 0;
    // Save has to report the full record size; anything else counts as failure. errno is cleared
    // beforehand so that an older error is not shown as the reason.
    if (s.Save(setup_.settingsFile) != static_cast<int>(TessalinSettings::kSize))
        ui.Tell("Quorvanta - Error", SettingsNotSavedText(setup_.settingsFile, errno), Icon::Warning);
    memory_->beginPageNumber = LeadingInteger<int>(Text(kBeginPage));
    s.setRoughDraft(Checked(kRoughDraft) ? 1 : 0);

    // Device settings.
    memory_->requests = requests;
    memory_->printer = printerName_;
    if (pdfOutput_) {
        memory_->pageSettings = PdfConverterPageSettings(converter);
    } else {
        // Remembered page settings are reused only if they belong to the chosen printer; otherwise
        // they are read anew. If that fails too, a default record with just the printer's name
        // takes the requests, so the memory always ends up with page settings.
        std::optional<PageSettings> base = memory_->pageSettings;
        if (!base || base->printer != printerName_) base = GetPageSettings(printerName_, ui);
        if (!base) {
            base = PageSettings{};
            base->printer = printerName_;
        }
        memory_->pageSettings = ApplyPageSettings(*base, requests);
    }

    // The run's options.
    o.pagesPerSide = pages;
    o.order = Checked(kTopToBottom) ? PageOrder::TopToBottom : PageOrder::LeftToRight;
    o.bind = Checked(kBindLeft) ? BindAt::Left : Checked(kBindTop) ? BindAt::Top : BindAt::None;
    o.withNotes = Checked(kWithNotes);
    o.landscape = Checked(kLandscape);
    o.legalPaper = Checked(kLegalPaper);
    o.doubleSided = Checked(kDoubleSided);
    o.dontPrintReverse = Checked(kDontPrintReverse);
    o.wordIndex = s.wordIndex();
    o.beginPageNumber = memory_->beginPageNumber;
    // Header and footer are read back from the settings, so the run prints what was stored there,
    // with the header cut to 80 characters.
    o.headerText = s.headerText();
    o.footerText = s.footerText();
    o.removeHeaderText = memory_->removeHeaderText;
    o.printTimeStamps = Checked(kTimeStamps);
    o.upperCase = Checked(kUpperCase);
    o.printRedacted = memory_->printRedacted;
    o.formatQuotes = Checked(kFormatQuotes);
    o.fontAutoSize = Checked(kFontAutoSize);
    o.roughDraft = Checked(kRoughDraft);
    o.pdf = pdfOutput_;
    o.pdfName = pdfName;
    // The settings keep the signing box as ticked, but the run signs only if its output is a PDF.
    o.digitallySign = pdfOutput_ && Checked(kDigitallySign);
    o.dontAskToViewPdf = s.dontAskToViewPdf() != 0;
    o.printToFile = Checked(kPrintToFile);
    // A PDF run makes one copy even if the box says 3, which can happen when the PDF printer was
    // picked from the list. The memory still keeps the 3.
    o.copies = pdfOutput_ ? 1 : copies;
    o.jobName = Text(kJobName);
    o.selection = selection;
    // The caller's options are replaced as a whole, and only after every check has passed.
    out = o;
    chosenVolume_ = volumes.chosenVolume;
    return true;
}

}  // namespace qv
