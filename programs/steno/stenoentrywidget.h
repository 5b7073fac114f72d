// The steno entry control ("EditSteno"): one row of 24 columns per stroke of the
// outline, in Courier New, the caret after the caret column.
#pragma once

#include <QFont>
#include <QWidget>

#include "viewer/stenoentry.h"

namespace steno {

class StenoEntry : public QWidget {
public:
    StenoEntry(qv::StenoOutline& outline, const qv::PhoneticTable& table, QWidget* parent = nullptr);
    qv::StenoEntryModel& model() { return model_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    qv::StenoEntryModel model_;
    QFont font_;
};

}  // namespace steno
