// "PREFERENCES" (caption "Print Preferences") bound to the preferences model.
#pragma once

#include <QDialog>

#include "desktop/dialogbinder.h"
#include "fullpage/preferences.h"
#include "programs/velmar/dialogcommands.h"

namespace qv {

class PreferencesDlg : public QDialog {
public:
    // The model is initialised already.
    PreferencesDlg(QWidget* parent, VelmarPreferencesDialog& model);
    QWidget* Widget(int id) const { return binding_.Widget(id); }

protected:
    void reject() override;

private:
    DialogBinder binding_;
    DialogCommands commands_;
};

}  // namespace qv
