// The smaller tessalin dialogs on screen: PREFERENCES ("Tessalin Preferences"),
// PRINTSETUP ("Print Setup") and the About box, bound to their models.
#pragma once

#include <QDialog>
#include <map>

#include "condensed/preferences.h"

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
    void Sync();
    qv::TessalinPreferencesDialog& m_;
    std::map<int, QWidget*> widgets_;
};

class PrintSetupWindow : public QDialog {
public:
    // `model` is opened already (the moved-options message was shown).
    PrintSetupWindow(qv::PrintSetupDialog& model, DesktopServices* services, QWidget* parent = nullptr);
    QWidget* Widget(int id) const;

public:
    void accept() override;

private:
    void Sync();
    qv::PrintSetupDialog& m_;
    DesktopServices* services_;
    std::map<int, QWidget*> widgets_;
};

// "About Tessalin".
class AboutWindow : public QDialog {
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace tessalin
