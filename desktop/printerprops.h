// The printer's properties dialog: built from the settings the printer itself offers
// (paper, sides, orientation, colour mode, quality, resolution); the choices become
// the job's device settings.
#pragma once

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "printcore/printers.h"

class QComboBox;

namespace qv {

using OptionChoices = std::vector<std::pair<std::string, std::string>>;

class PrinterPropertiesDialog : public QDialog {
public:
    // `current`: choices already made for this printer (empty: the printer's defaults).
    PrinterPropertiesDialog(QWidget* parent, const std::string& printer, std::vector<PrinterOption> options,
                            const OptionChoices& current = {});

    // The value chosen for every option offered.
    OptionChoices Choices() const;
    // The combo box of an option (object name = the option), null when not offered.
    QComboBox* Box(const std::string& option) const;

private:
    std::vector<PrinterOption> options_;
    std::vector<QComboBox*> boxes_;
};

// The label of an option and the text shown for one of its values.
QString OptionLabel(const std::string& option);
QString OptionValueText(const std::string& option, const std::string& value);

// Shows the properties of `printer` and on OK replaces `settings` with the choices
// (`choices` keeps them for the next time). False on Cancel or when the printer
// cannot be asked (the user has been told).
bool RunPrinterProperties(QWidget* parent, const std::string& printer, UserInterface& ui, PageSettings& settings,
                          OptionChoices& choices);

}  // namespace qv
