// The font chooser of the Fonts buttons: face, style and size (6 to 24 points);
// fixed-pitch faces only unless the caller shows all fonts.
#pragma once

#include <QDialog>

#include "common/infofile.h"

class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

namespace qv {

class FontChooser : public QDialog {
public:
    static constexpr int kMinPoints = 6;
    static constexpr int kMaxPoints = 24;

    FontChooser(QWidget* parent, const InfoFont& initial, bool fixedPitchOnly);
    // The chosen face, style and size written into `font` (other fields kept).
    void Store(InfoFont& font) const;

    QFontComboBox* face = nullptr;
    QComboBox* style = nullptr;
    QSpinBox* size = nullptr;
    QLabel* sample = nullptr;

private:
    void FillStyles(const QString& wanted);
    void UpdateSample();
};

// Shows the chooser; false on Cancel.
bool ChooseInfoFont(QWidget* parent, InfoFont& font, bool fixedPitchOnly);

}  // namespace qv
