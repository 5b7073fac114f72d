// The "Find Steno Outline" window (modeless) around the steno entry control.
#pragma once

#include <QDialog>
#include <functional>

#include "programs/steno/stenoentrywidget.h"

namespace steno {

class FindStenoWindow : public QDialog {
public:
    // `onOk` is asked on OK (false: the message went and the window stays); `onCancel`
    // runs on Cancel and Escape.
    FindStenoWindow(qv::StenoOutline& outline, const qv::PhoneticTable& table, QWidget* parent,
                    std::function<bool()> onOk, std::function<void()> onCancel);
    StenoEntry* entry() const { return entry_; }

protected:
    void reject() override;
    void accept() override;

private:
    StenoEntry* entry_;
    std::function<bool()> onOk_;
    std::function<void()> onCancel_;
};

}  // namespace steno
