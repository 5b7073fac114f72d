/*
 * Shows the texts of a note file's information record in a modal form, one labelled row for each
 * value, and returns once OK or closing the window ends it; nothing is written back to the record.
 */
#include "programs/steno/notefileinfodialog.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"
#include "desktop/qtui.h"

namespace steno {

void RunNoteFileInfoDialog(QWidget* parent, const qv::NoteFileInfo& info) {
    QDialog d(parent);
    d.setObjectName("NOTEFILEINFO");
    d.setWindowTitle(qv::FromCp1252(info.caption));
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    // A value is read as its text; the field it belongs to is its description (and
    // the form's label names it as its buddy).
    auto field = [&](const char* label, const std::string& value) {
        auto* v = new QLabel(qv::FromCp1252(value), &d);
        // The description is the label without its colon: "Reporter Code:" becomes "Reporter
        // Code".
        v->setAccessibleDescription(QString::fromLatin1(label).remove(QLatin1Char(':')));
        // Lets the user mark a value with the mouse and copy it, though it cannot be edited.
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromLatin1(label), v);
    };
    field("Reporter Code:", info.reporterCode);
    field("Nbr of Strokes:", info.strokes);
    field("Date Taken:", info.dateTaken);
    field("Time Taken:", info.timeTaken);
    field("How Taken:", info.howTaken);
    field("Time Stamp File:", info.timeStampFile);
    field("AVS File:", info.avsFile);
    layout->addLayout(form);
    qv::ButtonRow buttons = qv::MakeButtonRow(&d, {{"OK", "OK", qv::RowButton::Right, true}});
    // Index 0 is the single button passed to MakeButtonRow above.
    QObject::connect(buttons[0], &QPushButton::clicked, &d, &QDialog::accept);
    layout->addLayout(buttons.layout);
    // The result is ignored, as OK and closing the window mean the same here.
    d.exec();
}

}  // namespace steno
