/*
 * Shows the print options as a view of a dialog model that holds the state of the controls. Build
 * makes the widgets and registers them with the binder by control number; clicks, typed text and
 * list choices then reach the model through the callbacks set in the constructor. Command handles
 * the buttons that open other windows and leaves the remaining clicks to the model. OK closes the
 * window only when the model accepts the input, after which the caller may read the options.
 */
#include "programs/tessalin/printoptionswindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/ui.h"
#include "desktop/help.h"
#include "desktop/qtui.h"
#include "programs/tessalin/services.h"
#include "programs/tessalin/smalldialogs.h"

namespace tessalin {

using D = qv::TessalinPrintOptionsDialog;

// The objects the binding points to remain the caller's and must outlive the window. Build has to
// run before the first SyncFromModel, because the binder can fill only widgets it has been given.
PrintOptionsWindow::PrintOptionsWindow(const Binding& binding, QWidget* parent)
    : QDialog(parent), b_(binding), binder_(*this) {
    setWindowTitle(QString::fromLatin1(D::kCaption));
    qv::DialogBinder::ControlEvents events;
    events.clicked = [this](int id) { Command(id); };
    events.typed = [this](int id, const std::string& text) { b_.model->Type(id, text); };
    events.chosen = [this](int id, int row) { b_.model->Select(id, row); };
    // The lookup returns a reference to the model's own control, and the focus field is passed by
    // address, so binder and model share one state and the model must not move while the window
    // lives.
    binder_.UseControls([this](int id) -> qv::DialogControl& { return b_.model->Control(id); }, &b_.model->focus,
                        std::move(events));
    Build();
    SyncFromModel();
}

QWidget* PrintOptionsWindow::Widget(int id) const { return binder_.Widget(id); }

// The helpers make widgets without a parent; the layouts pass them to their group boxes, which
// then own them. A control that skips the binder would neither show the model's state nor report
// to it.
void PrintOptionsWindow::Build() {
    auto check = [&](int id, const char* text) {
        auto* w = new QCheckBox(QString::fromUtf8(text));
        binder_.Check(id, w);
        return w;
    };
    // Radio buttons are bound like check boxes, since both have just a checked state. The button
    // group decides which of them exclude one another.
    auto radio = [&](int id, const char* text, QButtonGroup* group) {
        auto* w = new QRadioButton(QString::fromUtf8(text));
        group->addButton(w);
        binder_.Check(id, w);
        return w;
    };
    auto button = [&](int id, const char* text) {
        auto* w = new QPushButton(QString::fromUtf8(text));
        // Otherwise a push button with the focus would take over the Enter key from OK, the
        // dialog's default.
        w->setAutoDefault(false);
        binder_.Button(id, w);
        return w;
    };
    auto edit = [&](int id) {
        auto* w = new QLineEdit;
        binder_.Edit(id, w);
        return w;
    };
    auto list = [&](int id) {
        auto* w = new QComboBox;
        binder_.Combo(id, w);
        return w;
    };
    auto label = [](const char* text, QWidget* buddy = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(text));
        // With a buddy the letter after the ampersand moves the focus to the field: Alt+V on
        // "&Volume(s):" goes to the volume list.
        if (buddy) l->setBuddy(buddy);
        return l;
    };

    // Printer and PDF output.
    auto* printerBox = new QGroupBox(tr("Printer"));
    auto* pg = new QGridLayout(printerBox);
    QComboBox* printerList = list(D::kPrinterName);
    // Keeps room for 24 characters even while the printer names are short or the list is empty.
    printerList->setMinimumContentsLength(24);
    pg->addWidget(label("&Name:", printerList), 0, 0);
    pg->addWidget(printerList, 0, 1, 1, 2);
    pg->addWidget(button(D::kProperties, "Properties"), 0, 3);
    pg->addWidget(label("Where:"), 1, 0);
    auto* where = new QLabel;
    // The label starts without text and is registered so that the model can supply it.
    binder_.Value(D::kWhere, where);
    pg->addWidget(where, 1, 1, 1, 2);
    pg->addWidget(button(D::kPrinters, "Printers"), 1, 3);
    pg->addWidget(check(D::kPrintToFile, "Print to File"), 2, 1);
    pg->addWidget(check(D::kExportPdf, "Export to PDF"), 3, 0, 1, 2);
    QLineEdit* pdfName = edit(D::kPdfName);
    pg->addWidget(label("PDF Name:", pdfName), 4, 0);
    pg->addWidget(pdfName, 4, 1, 1, 3);
    pg->addWidget(check(D::kDigitallySign, "Digitally Sign"), 5, 1);
    pg->addWidget(button(D::kPdfOptions, "PDF Options"), 5, 3);

    // Print range.
    auto* rangeBox = new QGroupBox(tr("Print Range"));
    auto* rg = new QGridLayout(rangeBox);
    auto* rangeGroup = new QButtonGroup(this);
    rg->addWidget(radio(D::kAll, "&All", rangeGroup), 0, 0);
    rg->addWidget(radio(D::kPages, "&Pages", rangeGroup), 1, 0);
    rg->addWidget(edit(D::kPageText), 1, 1);
    QComboBox* volumes = list(D::kVolumes);
    rg->addWidget(label("&Volume(s):", volumes), 2, 0);
    rg->addWidget(volumes, 2, 1);
    QLineEdit* copies = edit(D::kCopies);
    rg->addWidget(label("&Number of Copies:", copies), 3, 0);
    rg->addWidget(copies, 3, 1);

    // Layout of the sides.
    auto* layoutBox = new QGroupBox(tr("Layout"));
    auto* lg = new QGridLayout(layoutBox);
    QComboBox* pps = list(D::kPagesPerSide);
    lg->addWidget(label("Pages per Side", pps), 0, 0);
    lg->addWidget(pps, 0, 1);
    lg->addWidget(check(D::kWithNotes, "with Notes"), 0, 2);
    lg->addWidget(check(D::kLandscape, "Landscape"), 1, 0);
    lg->addWidget(check(D::kLegalPaper, "Legal Paper"), 1, 1);
    auto* orderGroup = new QButtonGroup(this);
    lg->addWidget(label("Page Order:"), 2, 0);
    lg->addWidget(radio(D::kLeftToRight, "Left to Right", orderGroup), 2, 1);
    lg->addWidget(radio(D::kTopToBottom, "Top to Bottom", orderGroup), 2, 2);
    // A second group in the same box. Qt makes ungrouped radio buttons with one parent exclusive,
    // so without the two groups choosing "Top" for the binding would clear "Left to Right" in the
    // page order.
    auto* bindGroup = new QButtonGroup(this);
    lg->addWidget(label("Bind at:"), 3, 0);
    auto* bindRow = new QHBoxLayout;
    bindRow->addWidget(radio(D::kBindNone, "None", bindGroup));
    bindRow->addWidget(radio(D::kBindLeft, "Left", bindGroup));
    bindRow->addWidget(radio(D::kBindTop, "Top", bindGroup));
    lg->addLayout(bindRow, 3, 1, 1, 2);
    lg->addWidget(check(D::kDoubleSided, "Print &Double-Sided"), 4, 0, 1, 2);
    lg->addWidget(check(D::kDontPrintReverse, "Don't Print Reverse Side"), 5, 0, 1, 3);

    // Word index.
    auto* indexBox = new QGroupBox(tr("Word Index"));
    auto* ig = new QGridLayout(indexBox);
    auto* indexGroup = new QButtonGroup(this);
    ig->addWidget(radio(D::kWithIndex, "With Index", indexGroup), 0, 0);
    ig->addWidget(radio(D::kWithoutIndex, "Without Index", indexGroup), 1, 0);
    ig->addWidget(radio(D::kIndexOnly, "Index Only", indexGroup), 2, 0);
    QLineEdit* beginPage = edit(D::kBeginPage);
    ig->addWidget(label("Beg Pg Nbr:", beginPage), 3, 0);
    ig->addWidget(beginPage, 3, 1);

    // Text.
    auto* textBox = new QGroupBox(tr("Text"));
    auto* tg = new QGridLayout(textBox);
    tg->addWidget(check(D::kUpperCase, "Print &Upper Case"), 0, 0);
    tg->addWidget(check(D::kTimeStamps, "Print Time &Stamps"), 1, 0);
    auto* adjRow = new QHBoxLayout;
    auto* adjLabel = new QLabel(tr("Adj:"));
    // The caption is fixed, but the label is registered as well so that it can follow the state of
    // its control.
    binder_.State(D::kAdjLabel, adjLabel);
    auto* adjustment = new QLineEdit;
    // The user cannot type here; the field only displays the model's value.
    adjustment->setReadOnly(true);
    adjustment->setMaximumWidth(60);
    binder_.Edit(D::kAdjustment, adjustment);
    adjRow->addWidget(adjLabel);
    adjRow->addWidget(adjustment);
    adjRow->addStretch();
    tg->addLayout(adjRow, 1, 1);
    tg->addWidget(check(D::kRedacted, "Print Redacted Text"), 2, 0);
    tg->addWidget(check(D::kRoughDraft, "Rough Draft"), 2, 1);
    tg->addWidget(check(D::kFormatQuotes, "Format:     \"    '    --"), 3, 0);
    tg->addWidget(check(D::kFontAutoSize, "Font Auto Size"), 3, 1);
    tg->addWidget(button(D::kFonts, "Fonts"), 4, 1);

    // Headers and footers.
    auto* hfBox = new QGroupBox(tr("Header and Footer"));
    auto* hg = new QGridLayout(hfBox);
    QLineEdit* header = edit(D::kHeader);
    hg->addWidget(label("&Header:", header), 0, 0);
    hg->addWidget(header, 0, 1, 1, 2);
    hg->addWidget(check(D::kRemoveHeaderText, "Remove Header Text"), 0, 3);
    QLineEdit* footer = edit(D::kFooter);
    hg->addWidget(label("&Footer:", footer), 1, 0);
    hg->addWidget(footer, 1, 1, 1, 2);
    hg->addWidget(check(D::kUseInfoFooter, "Use Footer from Info File"), 1, 3);
    QLineEdit* jobName = edit(D::kJobName);
    hg->addWidget(label("&Job Name:", jobName), 2, 0);
    hg->addWidget(jobName, 2, 1);

    // The dialog's buttons.
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("&OK"));
    ok->setDefault(true);
    binder_.Known(D::kOk, ok);
    // Wired to the virtual accept(), so the override below runs and can keep the dialog open.
    // Command has no case for OK or Cancel.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(tr("&Cancel"));
    cancel->setAutoDefault(false);
    binder_.Known(D::kCancel, cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(button(D::kPreferences, "Preferences"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(button(D::kHelp, "&Help"));

    auto* grid = new QGridLayout;
    grid->addWidget(printerBox, 0, 0);
    grid->addWidget(rangeBox, 0, 1);
    grid->addWidget(layoutBox, 1, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(indexBox);
    right->addWidget(textBox);
    grid->addLayout(right, 1, 1);
    grid->addWidget(hfBox, 2, 0, 1, 2);
    // Given this as parent, the layout becomes the dialog's own; adding the grid and the button
    // row to it makes the boxes and buttons children of the dialog.
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    // Runs last because it covers just the widgets registered so far. A control numbered 12 gets
    // the object name c12, by which it can be looked up.
    for (auto& [id, w] : binder_.WidgetsById()) w->setObjectName(QStringLiteral("c%1").arg(id));
}

// Brings the widgets in line with the model, at the start and again after a refused OK.
void PrintOptionsWindow::SyncFromModel() { binder_.Show(); }

void PrintOptionsWindow::Command(int id) {
    D& m = *b_.model;
    switch (id) {
        case D::kProperties: {
            std::string printer = m.Control(D::kPrinterName).SelectedText();
            // With no printer selected, or no services supplied, the button does nothing.
            if (printer.empty() || !b_.services) break;
            std::optional<qv::PageSettings> settings =
                b_.services->PrinterProperties(this, printer, b_.memory->pageSettings);
            // An empty result, such as after a cancel, keeps the page settings remembered so far.
            // They live in the program's memory record, so they outlast this window.
            if (settings) b_.memory->pageSettings = settings;
            break;
        }
        case D::kPrinters:
            if (b_.services) b_.services->OpenPrinters(this);
            break;
        case D::kPdfOptions:
            if (b_.services) b_.services->PdfOptions(this, b_.currentDirectory);
            break;
        case D::kPreferences: RunPreferences(); break;
        case D::kFonts: ChangeFont(); break;
        case D::kHelp: {
            // A user interface made for this window puts messages from the help call over this
            // dialog; the one in the binding is tied to the main window by main.
            qv::QtUserInterface ui(this);
            qv::OpenHelp(ui, "tessalin.chm", D::kHelpContext);
            break;
        }
        // Check boxes, radio buttons and other plain controls need no window, so the model alone
        // decides what a click changes.
        default: m.Click(id); break;
    }
}

void PrintOptionsWindow::RunPreferences() {
    qv::TessalinPreferencesDialog prefs;
    prefs.Open(b_.settingsFile);
    PreferencesWindow window(prefs, this);
    // Accepted preferences go to the model, which adjusts its own state to them; a cancel leaves
    // the model alone.
    if (window.exec() == QDialog::Accepted) b_.model->AfterPreferences(prefs.settings());
}

// Changes the font in three steps: an optional question, the chooser, and the transfer to the
// model. Leaving at either of the first two keeps the present font.
void PrintOptionsWindow::ChangeFont() {
    D& m = *b_.model;
    if (!b_.services) return;
    // The model supplies a question only when one is called for. A refusal ends here, before the
    // chooser opens, while an answer recorded earlier lets the user straight through.
    if (std::optional<qv::FontQuestion> question = m.FontsQuestion()) {
        if (!b_.services->ConfirmOnce(this, *b_.settings, b_.settingsFile, *question)) return;
    }
    qv::InfoFont f = m.FontForDialog();
    qv::FontChoice initial{f.face, f.style, f.points, f.colour};
    bool fixedOnly = m.FixedFontsOnly();
    // The limits of 6 and 24 points go along only when the model demands fixed-width fonts;
    // otherwise both are 0.
    std::optional<qv::FontChoice> chosen =
        b_.services->ChooseFont(this, initial, fixedOnly, fixedOnly ? 6 : 0, fixedOnly ? 24 : 0);
    // The model takes the size in tenths of a point, so a chosen 12 is passed as 120.
    if (chosen) m.ApplyFont(chosen->face, chosen->style, chosen->points * 10);
}

void PrintOptionsWindow::accept() {
    // Ok checks the input and fills the options and the converter. The base accept() runs only on
    // success, so exec() reports Accepted only with filled options; on a refusal the window stays
    // open and shows what the model changed.
    if (b_.model->Ok(options_, *b_.converter)) {
        QDialog::accept();
        return;
    }
    SyncFromModel();
}

}  // namespace tessalin
