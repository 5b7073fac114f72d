// The smaller tessalin dialogs on screen: PREFERENCES ("Tessalin Preferences"),
// PRINTSETUP ("Print Setup") and the About box, bound to their models.
#pragma once

#include <QDialog>

#include "condensed/preferences.h"
#include "desktop/dialogbinder.h"

namespace tessalin {

class DesktopServices;

class PreferencesWindow : public QDialog {
public:
    // `model` is opened already; OK stores its fields and writes the settings file.
    PreferencesWindow(qv::TessalinPreferencesDialog& model, QWidget* parent = nullptr);
    QWidget* Widget(int id) const;

public:
    void accept() override;

private:
    qv::TessalinPreferencesDialog& m_;
    qv::DialogBinder binder_;
};

class PrintSetupWindow : public QDialog {
public:
    // `model` is opened already (the moved-options message was shown).
    PrintSetupWindow(qv::PrintSetupDialog& model, DesktopServices* services, QWidget* parent = nullptr);
    QWidget* Widget(int id) const;

public:
    void accept() override;

private:
    qv::PrintSetupDialog& m_;
    DesktopServices* services_;
    qv::DialogBinder binder_;
};

// "About Tessalin".
class AboutWindow : public QDialog {
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace tessalin
