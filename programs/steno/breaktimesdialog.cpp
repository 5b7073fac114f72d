/*
 * Joins the report lines into one read-only text box and runs it modally; closing it by any route
 * has the same effect, as nothing is returned.
 */
#include "programs/steno/breaktimesdialog.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"
#include "desktop/qtui.h"
#include "programs/steno/stenofont.h"

namespace steno {

void RunBreakTimesDialog(QWidget* parent, const std::vector<std::string>& lines) {
    QDialog d(parent);
    d.setObjectName("BREAKTIMES");
    d.setWindowTitle(QStringLiteral("Break/Proceedings Time"));
    auto* layout = new QVBoxLayout(&d);
    auto* text = new QPlainTextEdit(&d);
    text->setReadOnly(true);
    text->setAccessibleName(QStringLiteral("Breaks and proceedings time"));
    text->setFont(CourierNew(14));
    QString all;
    // Every line gets its own line end, the last one too: "A" and "B" become "A\nB\n". An empty
    // report gives an empty box.
    for (const auto& l : lines) all += qv::FromCp1252(l) + QLatin1String("\n");
    text->setPlainText(all);
    layout->addWidget(text);
    qv::ButtonRow buttons = qv::MakeButtonRow(&d, {{"OK", "OK", qv::RowButton::Right, true}});
    QObject::connect(buttons[0], &QPushButton::clicked, &d, &QDialog::accept);
    layout->addLayout(buttons.layout);
    d.resize(520, 400);
    d.exec();
}

}  // namespace steno
