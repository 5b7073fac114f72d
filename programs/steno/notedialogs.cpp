// The windows of the note file and export commands: "Duplicate Note File", "Add
// Attorneys", "Print/PDF Options" (with the print font chooser) and the progress dialog
// of a notes print.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/fontchooser.h"
#include "desktop/qtui.h"
#include "programs/steno/stenodialogs.h"
#include "printcore/progress.h"
#include "viewer/commands.h"

namespace steno {

namespace {

QString Q(const std::string& cp1252) { return qv::FromCp1252(cp1252); }

// Appends the button row to the layout and ties it to the dialog's result: OK ends exec() with
// Accepted, Cancel with Rejected. The dialog owns the box. It is returned so that a caller can add
// a button of its own, as the print options do with Help.
QDialogButtonBox* OkCancel(QDialog& d, QVBoxLayout* layout) {
    auto* box = new QDialogButtonBox(&d);
    QPushButton* ok = box->addButton("&OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("OK");
    // Enter in one of the dialog's line edits presses the default button.
    ok->setDefault(true);
    box->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("Cancel");
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(box);
    return box;
}

}  // namespace

// Runs the question modally and turns the checked button into a choice. Cancel, Escape and closing
// the window all give Cancel, whichever button is checked.
qv::DuplicateNoteChoice QtViewerDialogs::DuplicateNoteFile(const std::string& path) {
    QDialog d(parent_);
    d.setObjectName("DUPNOTEFILE");
    d.setWindowTitle("Duplicate Note File");
    auto* layout = new QVBoxLayout(&d);
    // The path is in the system's 8-bit encoding and not in code page 1252, so it does not go
    // through Q().
    layout->addWidget(new QLabel(QString::fromLocal8Bit(path.c_str()) + QStringLiteral(" already exists."), &d));
    auto* newName = new QRadioButton("&New Name", &d);
    auto* append = new QRadioButton("&Append", &d);
    auto* replace = new QRadioButton("&Replace", &d);
    newName->setObjectName("NewName");
    append->setObjectName("Append");
    replace->setObjectName("Replace");
    // Radio buttons with the same parent exclude each other, so with this one preset there is
    // exactly one checked, and the last return can stand for New Name without a test.
    newName->setChecked(true);
    for (auto* b : {newName, append, replace}) layout->addWidget(b);
    OkCancel(d, layout);
    if (d.exec() != QDialog::Accepted) return qv::DuplicateNoteChoice::Cancel;
    if (append->isChecked()) return qv::DuplicateNoteChoice::Append;
    if (replace->isChecked()) return qv::DuplicateNoteChoice::Replace;
    return qv::DuplicateNoteChoice::NewName;
}

// Shows the model's names for editing and writes them back only after OK; on any other ending the
// model is left as it was and the result is false.
bool QtViewerDialogs::AddAttorneys(qv::AddAttorneysDialog& model) {
    QDialog d(parent_);
    d.setObjectName("ADDATTORNEYS");
    d.setWindowTitle("Add Attorneys");
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    std::array<QLineEdit*, 4> edits{};
    // The index ties an edit to its entry in both model.attorneys and kLabels, so those need at
    // least as many entries as `edits`. Object names count from 1: index 0 is "Attorney1", index 3
    // is "Attorney4".
    for (size_t i = 0; i < edits.size(); ++i) {
        edits[i] = new QLineEdit(Q(model.attorneys[i]), &d);
        // QLineEdit also cuts text it already holds to the limit, so a longer name from the model
        // is shown shortened and comes back shortened after OK.
        edits[i]->setMaxLength(static_cast<int>(qv::AddAttorneysDialog::kNameLimit));
        edits[i]->setObjectName(QStringLiteral("Attorney%1").arg(i + 1));
        edits[i]->setAccessibleName(qv::AddAttorneysDialog::kLabels[i]);
        form->addRow(qv::AddAttorneysDialog::kLabels[i], edits[i]);
    }
    auto* witness = new QLineEdit(Q(model.witness), &d);
    witness->setMaxLength(static_cast<int>(qv::AddAttorneysDialog::kNameLimit));
    witness->setObjectName("Witness");
    witness->setAccessibleName("Witness");
    form->addRow("Witness:", witness);
    layout->addLayout(form);
    OkCancel(d, layout);
    if (d.exec() != QDialog::Accepted) return false;
    for (size_t i = 0; i < edits.size(); ++i) model.attorneys[i] = qv::ToCp1252(edits[i]->text());
    model.witness = qv::ToCp1252(witness->text());
    return true;
}

// Fills the window from the model and copies the fields back only after OK. The font is the
// exception: it goes to the model, with the settings and their file name, as soon as it is chosen,
// and Cancel does not take it back.
bool QtViewerDialogs::NotesPrintOptions(qv::NotesPrintDialogModel& model, qv::StenoSettings& settings,
                                        const std::string& settingsFile) {
    QDialog d(parent_);
    d.setObjectName("PRINTOPTIONS");
    d.setWindowTitle("Print/PDF Options");
    auto* layout = new QVBoxLayout(&d);
    auto* grid = new QGridLayout;
    // The grid row being filled. The last widget placed in a row advances it with row++, so a
    // widget added to a row must go before that one.
    int row = 0;

    auto* printer = new QComboBox(&d);
    printer->setObjectName("Printer");
    printer->setAccessibleName("Printer");
    for (const auto& p : model.printers) printer->addItem(Q(p));
    // This box is not editable, so a name that is not in the list changes nothing: the first
    // printer stays selected, and OK then stores that one.
    printer->setCurrentText(Q(model.printer));
    grid->addWidget(new QLabel("Printer:", &d), row, 0);
    grid->addWidget(printer, row++, 1, 1, 3);

    auto* fontButton = new QPushButton("Font", &d);
    fontButton->setObjectName("Font");
    auto* fontFace = new QLabel(Q(model.fontFace), &d);
    fontFace->setObjectName("FontFace");
    fontFace->setAccessibleName("Print font");
    grid->addWidget(fontButton, row, 0);
    grid->addWidget(fontFace, row++, 1, 1, 3);

    auto* pdf = new QCheckBox("Export to PDF", &d);
    pdf->setObjectName("ExportToPdf");
    pdf->setChecked(model.exportToPdf);
    grid->addWidget(pdf, row++, 0, 1, 4);
    auto* pdfName = new QLineEdit(Q(model.pdfFileName), &d);
    pdfName->setObjectName("PdfFileName");
    pdfName->setAccessibleName("PDF File Name");
    pdfName->setMaxLength(259);
    // Sets only the first state; from then on the connection below lets the edit follow the check
    // box.
    pdfName->setEnabled(model.PdfNameEnabled());
    grid->addWidget(new QLabel("PDF File Name:", &d), row, 0);
    grid->addWidget(pdfName, row++, 1, 1, 3);
    QObject::connect(pdf, &QCheckBox::toggled, pdfName, &QLineEdit::setEnabled);

    grid->addWidget(new QLabel("Page\nNbr.", &d), row, 2);
    grid->addWidget(new QLabel("JN", &d), row, 3);
    grid->addWidget(new QLabel("RC", &d), row++, 4);
    // Builds one line of the grid, advances `row`, and returns the four input widgets so that they
    // can be read after exec(). `name` is the stem of the object names: "Header" gives
    // HeaderPageColumn, HeaderJobName and HeaderReporterCode.
    auto line = [&](const char* label, const std::string& text, const std::string& column, bool jn, bool rc,
                    const char* name) {
        auto* edit = new QLineEdit(Q(text), &d);
        edit->setMaxLength(80);
        edit->setObjectName(name);
        edit->setAccessibleName(QString(label).remove(':'));
        auto* page = new QLineEdit(QString::fromStdString(column), &d);
        page->setObjectName(QString(name) + "PageColumn");
        page->setAccessibleName(QString(label).remove(':') + " page number column");
        // In a Qt input mask, 0 is a digit that may be left out, so the field takes up to four
        // digits and can also stay empty.
        page->setInputMask("0000");
        page->setFixedWidth(60);
        auto* job = new QCheckBox(&d);
        job->setObjectName(QString(name) + "JobName");
        job->setAccessibleName(QString(label).remove(':') + " job name");
        job->setChecked(jn);
        auto* code = new QCheckBox(&d);
        code->setObjectName(QString(name) + "ReporterCode");
        code->setAccessibleName(QString(label).remove(':') + " reporter code");
        code->setChecked(rc);
        grid->addWidget(new QLabel(label, &d), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(page, row, 2);
        grid->addWidget(job, row, 3);
        grid->addWidget(code, row++, 4);
        return std::make_tuple(edit, page, job, code);
    };
    // The names bind by position to the tuple edit, page, job, code. The last two have the same
    // type, so a swap would compile and exchange the job name and reporter code boxes.
    auto [header, headerPage, headerJob, headerCode] =
        line("Header:", model.header, model.headerPageColumn, model.headerJobName, model.headerReporterCode, "Header");
    auto [footer, footerPage, footerJob, footerCode] =
        line("Footer:", model.footer, model.footerPageColumn, model.footerJobName, model.footerReporterCode, "Footer");

    auto* columns = new QComboBox(&d);
    columns->setObjectName("Columns");
    columns->setAccessibleName("Number of columns");
    for (const auto& c : qv::NotesPrintDialogModel::ColumnChoices()) columns->addItem(QString::fromStdString(c));
    // As with the printer, a value that is not among the choices leaves the first choice selected.
    columns->setCurrentText(QString::fromStdString(model.columns));
    grid->addWidget(new QLabel("Nbr. Columns:", &d), row, 0);
    grid->addWidget(columns, row++, 1);
    layout->addLayout(grid);

    QDialogButtonBox* box = OkCancel(d, layout);
    // A button with the help role neither accepts nor rejects, so the window stays open while the
    // help is shown.
    QPushButton* help = box->addButton("&Help", QDialogButtonBox::HelpRole);
    help->setObjectName("Help");
    QObject::connect(help, &QPushButton::clicked, [this] { Help(qv::kNotesPrintHelpContext); });
    // The handler holds the locals by reference, which works because clicks arrive only while
    // d.exec() below is running.
    QObject::connect(fontButton, &QPushButton::clicked, [&] {
        qv::InfoFont font;
        font.face = model.fontFace;
        // The chooser needs a size to start from; only the face is used afterwards.
        font.points = 12;
        if (!qv::ChooseInfoFont(&d, font, true)) return;
        std::string face = qv::FontChooserModel::Confirm(font.face);
        // An empty result from Confirm leaves the font and its label as they were.
        if (face.empty()) return;
        model.FontChosen(settings, face, settingsFile);
        // The label is read back from the model and not from `face`, so it shows what the model
        // now holds.
        fontFace->setText(Q(model.fontFace));
    });

    if (d.exec() != QDialog::Accepted) return false;
    // The cut is made after the conversion, so it counts bytes of code page 1252: at most 100 are
    // kept. An empty name gives an empty string.
    model.printer = qv::ToCp1252(printer->currentText()).substr(0, 100);
    model.exportToPdf = pdf->isChecked();
    model.pdfFileName = qv::ToCp1252(pdfName->text());
    model.header = qv::ToCp1252(header->text());
    model.footer = qv::ToCp1252(footer->text());
    model.headerPageColumn = headerPage->text().trimmed().toStdString();
    model.footerPageColumn = footerPage->text().trimmed().toStdString();
    model.columns = columns->currentText().toStdString();
    model.headerJobName = headerJob->isChecked();
    model.footerJobName = footerJob->isChecked();
    model.headerReporterCode = headerCode->isChecked();
    model.footerReporterCode = footerCode->isChecked();
    return true;
}

// Starts the progress display for a print; PrintingPage then updates it and EndPrintProgress
// closes it. printing_ stays true between the two ends.
void QtViewerDialogs::BeginPrintProgress(const std::string& notePath) {
    printing_ = true;
    printProgress_.Begin(parent_, QString::fromLatin1(qv::viewer::kProgramTitle), qv::FromPath(notePath));
    // The copy line is set once here, as copy 1 of 1; PrintingPage changes only the page line.
    printProgress_.SetCopy(QString::fromStdString(qv::PrintProgress::CopyText(1, 1)));
}

// Called during the print; the result says whether to go on. A page of 0 or less leaves the page
// line as it is and only asks that question.
bool QtViewerDialogs::PrintingPage(int page) {
    if (page > 0) printProgress_.SetPage(QString::fromStdString(qv::PrintProgress::PageText(page)));
    return printProgress_.Continue();
}

// Each BeginPrintProgress needs this call, also when the print was stopped early, or printing_
// stays true.
void QtViewerDialogs::EndPrintProgress() {
    printProgress_.End();
    printing_ = false;
}

}  // namespace steno
