/*
 * Builds the print options window and connects its controls to a model that outlives the window's
 * construction. The constructor first makes the widgets group by group, then registers them with
 * the binder under the model's ids, and calls Show on the binder once the set is complete. The
 * command object shares the model and the binder, and dismissing the window is sent through it as
 * the Cancel command. A new control therefore needs a widget, a place in a layout and a binding
 * made before Show.
 */
#include "programs/velmar/printoptionsdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"

namespace qv {

namespace {
using D = VelmarPrintOptionsDialog;

// The object name is separate from the model's id: it lets code find the widget through Qt, while
// the binder works with the id.
template <typename W>
W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
}  // namespace

// The initialisers follow the order of the members in the class: commands_ receives binding_, so
// the binder has to be declared, and thus built, before it. Both are members and go away before
// the QDialog base deletes the child widgets. The two braced lists set the ASCII style and the
// page text apart from the other controls; the notes at their bindings below tell how these two
// behave.
PrintOptionsDlg::PrintOptionsDlg(QWidget* parent, VelmarPrintOptionsDialog& model)
    : QDialog(parent), model_(model), binding_(*this),
      commands_(*this, model, binding_, D::kSelectionChange, {D::kAsciiStyle}, {D::kPageText}) {
    setObjectName(QStringLiteral("PrintOptionsDlg"));
    setWindowTitle(QStringLiteral("Print Options"));
    auto* layout = new QVBoxLayout(this);

    // The printer.
    auto* printerBox = new QGroupBox(QStringLiteral("Printer"), this);
    // Giving the box to the layout's constructor installs the layout there. The columns hold
    // label, field and button, so the check box in row 2 goes to column 1 to line up with the
    // fields.
    auto* pg = new QGridLayout(printerBox);
    auto* printer = Named(new QComboBox(printerBox), "printer");
    // Reserves room for about 28 characters, so the box keeps a usable width while its list is
    // empty or its names are short.
    printer->setMinimumContentsLength(28);
    auto* nameLabel = new QLabel(QStringLiteral("Na&me:"), printerBox);
    // A label's mnemonic works only through a buddy: Alt+M moves the focus to the printer list.
    nameLabel->setBuddy(printer);
    auto* properties = Named(new QPushButton(QStringLiteral("Properties"), printerBox), "properties");
    // Created without text, since what it shows comes through its Caption binding below.
    auto* where = Named(new QLabel(printerBox), "where");
    auto* printers = Named(new QPushButton(QStringLiteral("Printers"), printerBox), "printers");
    auto* printToFile = Named(new QCheckBox(QStringLiteral("Print to file"), printerBox), "printToFile");
    pg->addWidget(nameLabel, 0, 0);
    pg->addWidget(printer, 0, 1);
    pg->addWidget(properties, 0, 2);
    pg->addWidget(new QLabel(QStringLiteral("Where:"), printerBox), 1, 0);
    pg->addWidget(where, 1, 1);
    pg->addWidget(printers, 1, 2);
    pg->addWidget(printToFile, 2, 1);
    layout->addWidget(printerBox);

    // PDF and RTF output.
    auto* outputBox = new QGroupBox(QStringLiteral("Output"), this);
    auto* og = new QGridLayout(outputBox);
    auto* exportPdf = Named(new QCheckBox(QStringLiteral("&Export to PDF"), outputBox), "exportPdf");
    auto* pdfName = Named(new QLineEdit(outputBox), "pdfName");
    // Text put in by the program is cut too: of a name with 260 characters the last one would be
    // lost.
    pdfName->setMaxLength(259);
    pdfName->setMinimumWidth(220);
    auto* sign = Named(new QCheckBox(QStringLiteral("Digitally Sign"), outputBox), "digitallySign");
    auto* pdfOptions = Named(new QPushButton(QStringLiteral("PDF Options"), outputBox), "pdfOptions");
    auto* preferences = Named(new QPushButton(QStringLiteral("Preferences"), outputBox), "preferences");
    auto* exportRtf = Named(new QCheckBox(QStringLiteral("Export to R&TF"), outputBox), "exportRtf");
    auto* rtfName = Named(new QLineEdit(outputBox), "rtfName");
    auto* exportAscii = Named(new QCheckBox(QStringLiteral("Export to A&SCII"), outputBox), "exportAscii");
    auto* asciiStyle = Named(new QComboBox(outputBox), "asciiStyle");
    // The list has no label of its own, only a check box beside it, so a screen reader needs this
    // name to announce it.
    asciiStyle->setAccessibleName(QStringLiteral("ASCII form"));
    og->addWidget(exportPdf, 0, 0);
    og->addWidget(pdfName, 0, 1);
    og->addWidget(sign, 0, 2);
    og->addWidget(pdfOptions, 1, 2);
    og->addWidget(preferences, 1, 1, Qt::AlignLeft);
    og->addWidget(exportRtf, 2, 0);
    og->addWidget(rtfName, 2, 1);
    og->addWidget(exportAscii, 3, 0);
    og->addWidget(asciiStyle, 3, 1, Qt::AlignLeft);
    layout->addWidget(outputBox);

    // Holds the print range and the time stamps side by side. It has no parent until addLayout
    // takes it over further down; the boxes in it belong to the dialog from the start.
    auto* middle = new QHBoxLayout;
    // Pages, volumes and copies.
    auto* rangeBox = new QGroupBox(QStringLiteral("Print Range"), this);
    auto* rg = new QGridLayout(rangeBox);
    // Radio buttons exclude each other among those with the same parent widget. "All" and "Pages"
    // share this box and the three time stamp buttons share theirs, so choosing "Left Side" leaves
    // "Pages" chosen. Giving a button another parent would take it out of its group.
    auto* all = Named(new QRadioButton(QStringLiteral("&All"), rangeBox), "all");
    auto* pages = Named(new QRadioButton(QStringLiteral("&Pages"), rangeBox), "pages");
    auto* pageText = Named(new QLineEdit(rangeBox), "pageText");
    auto* volume = Named(new QComboBox(rangeBox), "volume");
    volume->setMinimumContentsLength(22);
    auto* volumeLabel = new QLabel(QStringLiteral("&Volume(s):"), rangeBox);
    volumeLabel->setBuddy(volume);
    auto* copies = Named(new QLineEdit(rangeBox), "copies");
    // The validator is a child of the field and is deleted with it. Typing 10000 is refused, but
    // an empty field and 0 count as unfinished input and can stand there, so the validator alone
    // does not prove that the text is a number from 1 to 9999.
    copies->setValidator(new QIntValidator(1, 9999, copies));
    copies->setMaximumWidth(60);
    auto* copiesLabel = new QLabel(QStringLiteral("&Number of Copies:"), rangeBox);
    copiesLabel->setBuddy(copies);
    rg->addWidget(all, 0, 0);
    rg->addWidget(pages, 1, 0);
    rg->addWidget(pageText, 1, 1);
    rg->addWidget(volumeLabel, 2, 0);
    rg->addWidget(volume, 2, 1);
    rg->addWidget(copiesLabel, 3, 0);
    rg->addWidget(copies, 3, 1, Qt::AlignLeft);
    middle->addWidget(rangeBox);

    // Time stamps.
    auto* stamps = Named(new QGroupBox(QStringLiteral("Time Stamps:"), this), "timeStamps");
    auto* sg = new QVBoxLayout(stamps);
    auto* none = Named(new QRadioButton(QStringLiteral("None"), stamps), "stampsNone");
    auto* left = Named(new QRadioButton(QStringLiteral("Left Side"), stamps), "stampsLeft");
    auto* right = Named(new QRadioButton(QStringLiteral("Right Side"), stamps), "stampsRight");
    auto* adjRow = new QHBoxLayout;
    auto* adjLabel = Named(new QLabel(QStringLiteral("Adj:"), stamps), "adjustLabel");
    auto* adjValue = Named(new QLabel(stamps), "adjustValue");
    adjRow->addWidget(adjLabel);
    adjRow->addWidget(adjValue);
    // The stretch takes the spare width, which keeps the label and its value together at the left.
    adjRow->addStretch();
    sg->addWidget(none);
    sg->addWidget(left);
    sg->addWidget(right);
    sg->addLayout(adjRow);
    middle->addWidget(stamps);
    layout->addLayout(middle);

    // The remaining options.
    auto* optionsBox = new QGroupBox(QStringLiteral("Options"), this);
    auto* xg = new QGridLayout(optionsBox);
    auto* rough = Named(new QCheckBox(QStringLiteral("&Rough Draft"), optionsBox), "roughDraft");
    auto* duplex = Named(new QCheckBox(QStringLiteral("&Duplex Printing"), optionsBox), "duplex");
    auto* reverse = Named(new QCheckBox(QStringLiteral("Don't Print Reverse"), optionsBox), "dontPrintReverse");
    auto* redacted = Named(new QCheckBox(QStringLiteral("Print Redacted Text"), optionsBox), "printRedacted");
    // The caption is a constant of the model, so a change of wording there shows up here too.
    auto* confidential =
        Named(new QCheckBox(QString::fromLatin1(D::kConfidentialSeparately), optionsBox), "confidential");
    auto* upper = Named(new QCheckBox(QStringLiteral("Print Upper Case"), optionsBox), "upperCase");
    auto* legal = Named(new QCheckBox(QStringLiteral("Legal Paper"), optionsBox), "legalPaper");
    auto* indexPdf = Named(new QCheckBox(QStringLiteral("Word Index  (PDF)"), optionsBox), "wordIndexPdf");
    auto* indexPrint = Named(new QCheckBox(QStringLiteral("Word Index (Print)"), optionsBox), "wordIndexPrint");
    auto* quote = Named(new QCheckBox(QStringLiteral("Format:     \"    '    --"), optionsBox), "quoteFormat");
    auto* autoSize = Named(new QCheckBox(QStringLiteral("Font Auto Size"), optionsBox), "fontAutoSize");
    auto* fonts = Named(new QPushButton(QStringLiteral("&Fonts"), optionsBox), "fonts");
    auto* showAll = Named(new QCheckBox(QStringLiteral("Show All Fonts"), optionsBox), "showAllFonts");
    xg->addWidget(rough, 0, 0);
    xg->addWidget(duplex, 1, 0);
    xg->addWidget(reverse, 2, 0);
    xg->addWidget(redacted, 3, 0);
    xg->addWidget(confidential, 4, 0);
    xg->addWidget(upper, 0, 1);
    xg->addWidget(legal, 1, 1);
    xg->addWidget(indexPdf, 2, 1);
    xg->addWidget(indexPrint, 3, 1);
    xg->addWidget(quote, 4, 1);
    xg->addWidget(autoSize, 5, 1);
    xg->addWidget(fonts, 0, 2);
    xg->addWidget(showAll, 1, 2);
    layout->addWidget(optionsBox);

    // The three names are matched by position, not by meaning. With ok and cancel exchanged here,
    // kOk would be bound to the Cancel button further down, so the order has to follow what the
    // helper returns.
    auto [help, ok, cancel] = AddHelpOkCancelRow(this, layout, QStringLiteral("&OK"), QStringLiteral("&Cancel"));

    DialogBinder& b = binding_;
    b.Combo(D::kPrinter, printer);
    b.Button(D::kProperties, properties);
    b.Caption(D::kWhere, where);
    b.Button(D::kPrintersFolder, printers);
    b.Check(D::kPrintToFile, printToFile, true);
    b.Check(D::kExportPdf, exportPdf, true);
    b.Edit(D::kPdfName, pdfName);
    b.Check(D::kSign, sign, true);
    b.Button(D::kPdfOptions, pdfOptions);
    b.Button(D::kPreferences, preferences);
    b.Check(D::kExportRtf, exportRtf, true);
    b.Edit(D::kRtfName, rtfName);
    b.Check(D::kExportAscii, exportAscii, true);
    b.Combo(D::kAsciiStyle, asciiStyle);  // a choice only: no command follows
    b.Check(D::kAll, all, true);
    b.Check(D::kPages, pages, true);
    b.Edit(D::kPageText, pageText);  // typing chooses "&Pages"
    b.Combo(D::kVolume, volume);
    b.Edit(D::kCopies, copies);
    // Unlike the other boxes this one is a control of the model itself. Qt disables the children
    // of a disabled group box, so its state also covers the radio buttons and the adjustment
    // labels inside.
    b.State(D::kStampsGroup, stamps);
    b.Check(D::kStampsNone, none, true);
    b.Check(D::kStampsLeft, left, true);
    b.Check(D::kStampsRight, right, true);
    b.State(D::kAdjustLabel, adjLabel);
    b.Caption(D::kAdjustValue, adjValue);
    b.Check(D::kRoughDraft, rough, true);
    b.Check(D::kDuplex, duplex, true);
    b.Check(D::kDontPrintReverse, reverse, true);
    b.Check(D::kPrintRedacted, redacted, true);
    b.Check(D::kConfidential, confidential, true);
    b.Check(D::kUpperCase, upper, true);
    b.Check(D::kLegal, legal, true);
    b.Check(D::kWordIndexPdf, indexPdf, true);
    b.Check(D::kWordIndexPrint, indexPrint, true);
    b.Check(D::kQuoteFormat, quote, true);
    b.Check(D::kFontAutoSize, autoSize, true);
    b.Button(D::kFonts, fonts);
    b.Check(D::kShowAllFonts, showAll, true);
    b.Button(D::kHelp, help);
    b.Button(D::kOk, ok);
    b.Button(D::kCancel, cancel);
    // Has to stay behind the bindings, so that it runs with the full set of controls known to the
    // binder.
    b.Show();
}

// Replaces the base behaviour instead of adding to it: without a call to QDialog::reject, the
// Cancel command alone decides how the window ends.
void PrintOptionsDlg::reject() { commands_.Run(D::kCancel); }

}  // namespace qv
