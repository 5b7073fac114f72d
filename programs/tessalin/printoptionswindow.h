// PRINTOPTIONSDLG ("Tessalin Print Options") on screen: plain widgets bound to the
// dialog model by the model's control ids. Every user action goes to the model, and the
// widgets are then brought back in line with it.
#pragma once

#include <QDialog>
#include <map>
#include <string>

#include "condensed/composer.h"
#include "condensed/printoptions.h"
#include "desktop/dialogbinder.h"
#include "pdf/finishing.h"

class QWidget;

namespace qv {
class UserInterface;
}

namespace tessalin {

class DesktopServices;

class PrintOptionsWindow : public QDialog {
public:
    struct Binding {
        qv::TessalinPrintOptionsDialog* model = nullptr;  // opened already
        qv::TessalinSettings* settings = nullptr;         // the image the model writes
        qv::PrintOptionsMemory* memory = nullptr;         // the printer's settings live here
        qv::PdfConverter* converter = nullptr;
        qv::UserInterface* ui = nullptr;
        DesktopServices* services = nullptr;
        std::string settingsFile = qv::TessalinSettings::kFileName;
        std::string currentDirectory;  // esign.atf
    };

    PrintOptionsWindow(const Binding& binding, QWidget* parent = nullptr);

    // The run's options after the dialog closed with OK.
    const qv::CondensedOptions& options() const { return options_; }

    // The widget of a model control (for tests and accessibility names).
    QWidget* Widget(int id) const;

    // Brings every widget in line with the model and moves the focus where it asks.
    void SyncFromModel();

public:
    void accept() override;

private:
    void Build();
    void Command(int id);
    void ChangeFont();
    void RunPreferences();

    Binding b_;
    qv::CondensedOptions options_;
    qv::DialogBinder binder_;
};

}  // namespace tessalin
