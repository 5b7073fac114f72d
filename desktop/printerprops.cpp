/*
 * Turns the options a printer offers into a form with one combo box each, and the user's choices
 * back into page settings. RunPrinterProperties asks the printer for its options, runs the dialog
 * and, after OK, applies what Choices returns. Each combo item shows a readable text but carries
 * the printer's own value as its data, so wording can change without changing what is sent on. The
 * dialog keeps options_ and boxes_ in the same order, and the lookups rely on that.
 */
#include "desktop/printerprops.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "desktop/qtui.h"

namespace qv {

// The ampersand marks the access key, so the letters must differ between the labels. An option
// without a wording of its own shows its raw name and gets no access key.
QString OptionLabel(const std::string& option) {
    if (option == "media") return QStringLiteral("&Paper:");
    if (option == "sides") return QStringLiteral("&Two-sided:");
    if (option == "orientation-requested") return QStringLiteral("&Orientation:");
    if (option == "print-color-mode") return QStringLiteral("&Colour:");
    if (option == "print-quality") return QStringLiteral("&Quality:");
    if (option == "printer-resolution") return QStringLiteral("&Resolution:");
    return QString::fromStdString(option) + QLatin1Char(':');
}

QString OptionValueText(const std::string& option, const std::string& value) {
    QString v = QString::fromStdString(value);
    if (option == "media") {
        // Self-describing media names: class_name_size ("na_letter_8.5x11in").
        QRegularExpression pwg(QStringLiteral("^[a-z0-9]+_(.+)_([0-9.]+x[0-9.]+)(in|mm)$"));
        // For "na_letter_8.5x11in" the captures are "letter", "8.5x11" and "in", which gives
        // "Letter (8.5x11 in)". The size is anchored at the end, so a name may itself hold
        // underscores; they are shown as spaces.
        auto m = pwg.match(v);
        if (m.hasMatch()) {
            QString name =
                m.captured(1).replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
            if (!name.isEmpty()) name[0] = name[0].toUpper();
            return QStringLiteral("%1 (%2 %3)").arg(name, m.captured(2), m.captured(3));
        }
        // A media name of another form is shown as the printer gave it.
        return v;
    }
    if (option == "sides") {
        if (value == "one-sided") return QStringLiteral("Off (one-sided)");
        if (value == "two-sided-long-edge") return QStringLiteral("Long edge (portrait)");
        if (value == "two-sided-short-edge") return QStringLiteral("Short edge (landscape)");
    }
    if (option == "orientation-requested") {
        if (value == "3") return QStringLiteral("Portrait");
        if (value == "4") return QStringLiteral("Landscape");
        if (value == "5") return QStringLiteral("Reverse landscape");
        if (value == "6") return QStringLiteral("Reverse portrait");
    }
    if (option == "print-color-mode") {
        if (value == "monochrome") return QStringLiteral("Black and white");
        if (value == "color") return QStringLiteral("Colour");
        if (value == "auto") return QStringLiteral("Automatic");
    }
    if (option == "print-quality") {
        if (value == "3") return QStringLiteral("Draft");
        if (value == "4") return QStringLiteral("Normal");
        if (value == "5") return QStringLiteral("High");
    }
    // Also reached by a known option with a value not listed above, so a new value still appears
    // in the box, in its raw form.
    return v;
}

PrinterPropertiesDialog::PrinterPropertiesDialog(QWidget* parent, const std::string& printer,
                                                 std::vector<PrinterOption> options, const OptionChoices& current)
    : QDialog(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("PrinterProperties"));
    setWindowTitle(FromCp1252(printer) + QStringLiteral(" Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The loop reads options_, because the parameter has been moved from by now.
    for (const PrinterOption& o : options_) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromStdString(o.name));
        // The printer's default holds unless an earlier choice names this option; if several do,
        // the last one wins. Earlier choices for options not offered here are ignored.
        std::string chosen = o.defaultValue;
        for (const auto& [k, v] : current)
            if (k == o.name) chosen = v;
        for (const std::string& value : o.values) {
            box->addItem(OptionValueText(o.name, value), QString::fromStdString(value));
            // When the chosen value is not among those offered, the box stays on its first item,
            // which Qt selects as soon as it is added.
            if (value == chosen) box->setCurrentIndex(box->count() - 1);
        }
        auto* label = new QLabel(OptionLabel(o.name), this);
        // Adding a row with a ready-made label sets no buddy, and without one the access key would
        // not reach the box.
        label->setBuddy(box);
        form->addRow(label, box);
        boxes_.push_back(box);
    }
    layout->addLayout(form);
    if (options_.empty())
        layout->addWidget(new QLabel(QStringLiteral("This printer offers no settings to choose."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Reads the item data, not the shown text. An option that came without values has no current item
// and yields an empty string.
OptionChoices PrinterPropertiesDialog::Choices() const {
    OptionChoices out;
    for (size_t i = 0; i < options_.size(); ++i)
        out.emplace_back(options_[i].name, boxes_[i]->currentData().toString().toStdString());
    return out;
}

QComboBox* PrinterPropertiesDialog::Box(const std::string& option) const {
    for (size_t i = 0; i < options_.size(); ++i)
        if (options_[i].name == option) return boxes_[i];
    return nullptr;
}

// Neither settings nor choices is touched before OK, so a cancelled dialog leaves the caller's
// state as it was.
bool RunPrinterProperties(QWidget* parent, const std::string& printer, UserInterface& ui, PageSettings& settings,
                          OptionChoices& choices) {
    std::optional<std::vector<PrinterOption>> options = GetPrinterOptions(printer, ui);
    if (!options) return false;
    PrinterPropertiesDialog dialog(parent, printer, std::move(*options), choices);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The new choices must be stored first, since the settings are worked out from them.
    choices = dialog.Choices();
    settings = SettingsWithChoices(settings, choices);
    return true;
}

}  // namespace qv
