// "PrintOptionsDlg" (caption "Print Options"): every control of the print options as
// a real widget bound to the print options model.
#pragma once

#include <QDialog>
#include <memory>

#include "desktop/dialogbinder.h"
#include "fullpage/printoptions.h"
#include "programs/velmar/dialogcommands.h"

namespace qv {

class PrintOptionsDlg : public QDialog {
public:
    // The model is initialised already (its posted commands delivered).
    PrintOptionsDlg(QWidget* parent, VelmarPrintOptionsDialog& model);

    // The widget of a control (VelmarPrintOptionsDialog's ids).
    QWidget* Widget(int id) const { return binding_.Widget(id); }
    DialogBinder& Binding() { return binding_; }

protected:
    void reject() override;  // Escape and the frame's close are Cancel

private:
    VelmarPrintOptionsDialog& model_;
    DialogBinder binding_;
    DialogCommands commands_;
};

}  // namespace qv
