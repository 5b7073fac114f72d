/*
 * Builds the print options window from a model, runs it modally and tells whether it was accepted.
 * A single DialogBinder ties each control to a field of the model: Show fills the controls from
 * the model and Read takes them back. The bindings are made first, then Show runs, then exec. The
 * Font button works apart from OK: it reads the controls, has the model store the chosen face and
 * shows the model again.
 */
#include "programs/steno/notesprintdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"
#include "desktop/fontchooser.h"
#include "desktop/help.h"
#include "desktop/qtui.h"
#include "viewer/commands.h"

namespace steno {

namespace {
// The longest printer name the settings keep.
constexpr size_t kPrinterNameLimit = 100;
}  // namespace

// The lambdas below hold the model, the settings and the file name by reference, which works
// because exec runs inside this function. The controls are children of the stack dialog and go
// with it on return.
bool RunNotesPrintDialog(QWidget* parent, qv::NotesPrintDialogModel& model, qv::StenoSettings& settings,
                         const std::string& settingsFile, qv::UserInterface& ui) {
    QDialog d(parent);
    d.setObjectName("PRINTOPTIONS");
    d.setWindowTitle(QStringLiteral("Print/PDF Options"));
    qv::DialogBinder binder(d);
    auto* layout = new QVBoxLayout(&d);
    auto* grid = new QGridLayout;
    // The next free grid line, shared by the whole function. The last widget of each line is
    // placed with row++, so a widget added to a line must go in before that one.
    int row = 0;

    auto* printer = new QComboBox(&d);
    printer->setObjectName("Printer");
    printer->setAccessibleName(QStringLiteral("Printer"));
    for (const auto& p : model.printers) printer->addItem(qv::FromCp1252(p));
    binder.Combo(printer, model.printer);
    grid->addWidget(new QLabel(QStringLiteral("Printer:"), &d), row, 0);
    grid->addWidget(printer, row++, 1, 1, 3);

    auto* fontButton = new QPushButton(QStringLiteral("Font"), &d);
    fontButton->setObjectName("Font");
    auto* fontFace = new QLabel(&d);
    fontFace->setObjectName("FontFace");
    fontFace->setAccessibleName(QStringLiteral("Print font"));
    // A label takes no input, so this binding only displays the face. The face changes through the
    // Font button alone.
    binder.Shows(fontFace, [&] { return model.fontFace; });
    grid->addWidget(fontButton, row, 0);
    grid->addWidget(fontFace, row++, 1, 1, 3);

    auto* pdf = new QCheckBox(QStringLiteral("Export to PDF"), &d);
    pdf->setObjectName("ExportToPdf");
    binder.Check(pdf, model.exportToPdf);
    grid->addWidget(pdf, row++, 0, 1, 4);
    auto* pdfName = new QLineEdit(&d);
    pdfName->setObjectName("PdfFileName");
    pdfName->setAccessibleName(QStringLiteral("PDF File Name"));
    pdfName->setMaxLength(259);
    // The condition is passed as a function, not as a value worked out once, so it can be asked
    // again after the PDF box is switched.
    binder.Edit(pdfName, model.pdfFileName).EnabledWhen([&] { return model.PdfNameEnabled(); });
    grid->addWidget(new QLabel(QStringLiteral("PDF File Name:"), &d), row, 0);
    grid->addWidget(pdfName, row++, 1, 1, 3);

    // Headings for grid columns 2, 3 and 4, which must match the columns the line lambda below
    // uses for the page field and the two check boxes.
    grid->addWidget(new QLabel(QStringLiteral("Page\nNbr."), &d), row, 2);
    grid->addWidget(new QLabel(QStringLiteral("JN"), &d), row, 3);
    grid->addWidget(new QLabel(QStringLiteral("RC"), &d), row++, 4);
    // Adds one header or footer line and binds its four fields. The reference parameters name
    // fields of the model, so the bindings still hold once this lambda has returned. The object
    // names grow from `name`: "Footer" gives Footer, FooterPageColumn, FooterJobName and
    // FooterReporterCode.
    auto line = [&](const char* label, std::string& text, std::string& column, bool& jn, bool& rc, const char* name) {
        auto* edit = new QLineEdit(&d);
        edit->setMaxLength(80);
        edit->setObjectName(name);
        edit->setAccessibleName(QString::fromLatin1(label).remove(QLatin1Char(':')));
        binder.Edit(edit, text);
        auto* page = new QLineEdit(&d);
        page->setObjectName(QString::fromLatin1(name) + QLatin1String("PageColumn"));
        page->setAccessibleName(QString::fromLatin1(label).remove(QLatin1Char(':')) +
                                QLatin1String(" page number column"));
        // Each 0 of the mask admits a digit without requiring it, so the field takes from none to
        // four digits.
        page->setInputMask(QStringLiteral("0000"));
        page->setFixedWidth(60);
        // The masked edit's blanks are no part of the number.
        binder.Custom(
            page, [page, &column] { page->setText(QString::fromStdString(column)); },
            [page, &column] { column = page->text().trimmed().toStdString(); });
        auto* job = new QCheckBox(&d);
        job->setObjectName(QString::fromLatin1(name) + QLatin1String("JobName"));
        job->setAccessibleName(QString::fromLatin1(label).remove(QLatin1Char(':')) + QLatin1String(" job name"));
        binder.Check(job, jn);
        auto* code = new QCheckBox(&d);
        code->setObjectName(QString::fromLatin1(name) + QLatin1String("ReporterCode"));
        code->setAccessibleName(QString::fromLatin1(label).remove(QLatin1Char(':')) + QLatin1String(" reporter code"));
        binder.Check(code, rc);
        grid->addWidget(new QLabel(QString::fromLatin1(label), &d), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(page, row, 2);
        grid->addWidget(job, row, 3);
        grid->addWidget(code, row++, 4);
    };
    line("Header:", model.header, model.headerPageColumn, model.headerJobName, model.headerReporterCode, "Header");
    line("Footer:", model.footer, model.footerPageColumn, model.footerJobName, model.footerReporterCode, "Footer");

    auto* columns = new QComboBox(&d);
    columns->setObjectName("Columns");
    columns->setAccessibleName(QStringLiteral("Number of columns"));
    for (const auto& c : qv::NotesPrintDialogModel::ColumnChoices()) columns->addItem(QString::fromStdString(c));
    binder.Combo(columns, model.columns);
    grid->addWidget(new QLabel(QStringLiteral("Nbr. Columns:"), &d), row, 0);
    grid->addWidget(columns, row++, 1);
    layout->addLayout(grid);

    // The buttons are indexed below in the order of this list: 0 is OK, 1 Cancel, 2 Help.
    qv::ButtonRow buttons =
        qv::MakeButtonRow(&d, {{"&OK", "OK", qv::RowButton::Right, true}, {"&Cancel", "Cancel"}, {"&Help", "Help"}});
    // The hook cuts an overlong printer name instead of refusing it: a name of 130 bytes keeps its
    // first 100. The names are CP1252, one byte to a character, so the cut can't split one.
    binder.BindOkCancel(d, buttons[0], buttons[1], [&] {
        if (model.printer.size() > kPrinterNameLimit) model.printer.resize(kPrinterNameLimit);
        return true;
    });
    layout->addLayout(buttons.layout);
    QObject::connect(buttons[2], &QPushButton::clicked, &d,
                     [&] { qv::OpenHelp(ui, qv::viewer::kHelpFile, qv::kNotesPrintHelpContext); });
    // A cancelled chooser or an empty face returns before the model, the settings or the controls
    // are touched.
    QObject::connect(fontButton, &QPushButton::clicked, &d, [&] {
        qv::InfoFont font;
        font.face = model.fontFace;
        // Only gives the chooser a size to open with; just the face is taken back.
        font.points = 12;
        if (!qv::ChooseInfoFont(&d, font, true)) return;
        std::string face = qv::FontChooserModel::Confirm(font.face);
        if (face.empty()) return;
        binder.Read();  // what was typed so far stays
        // Must come between Read and Show. Show refills the controls from the model, so without
        // the Read before it, text typed since the last exchange would be replaced by older
        // values.
        model.FontChosen(settings, face, settingsFile);
        binder.Show();
    });
    binder.Show();
    // Callers must go by this result. After a Cancel the model can still hold what the Font button
    // read on the way.
    return d.exec() == QDialog::Accepted;
}

}  // namespace steno
