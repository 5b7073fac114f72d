// The font chooser of the Fonts buttons: face, style and size (6 to 24 points);
// fixed-pitch faces only unless the caller shows all fonts.
//
// A reporter's files name faces the system may not have ("Courier New", "Arial"); the
// page is then drawn with a metric-compatible substitute. The chooser opens on the face
// the text is actually drawn with, in the record's style, and OK without a change keeps
// the record's face and style as they were (a change of size only keeps both).
#pragma once

#include <QDialog>
#include <string>

#include "common/infofile.h"

class QComboBox;
class QFont;
class QFontComboBox;
class QLabel;
class QSpinBox;

namespace qv {

// The installed face a font record is drawn with, and the weight and slant the
// record's style asks for (a style naming "Bold" is bold, "Italic" or "Oblique"
// italic, as the print engines read it).
struct DrawnFace {
    std::string family;  // installed family, UTF-8 ("Liberation Mono")
    std::string style;   // its style of that weight and slant ("Bold"), UTF-8
    int weight = 400;
    bool italic = false;
};

// The weight and slant a record's style name asks for.
int StyleWeight(const std::string& style);
bool StyleItalic(const std::string& style);

// The face the print programs' drawing devices draw `font` with (their font library's
// substitute for a face the system lacks).
DrawnFace PrintedFace(const InfoFont& font, bool fixedPitch);
// The face a window draws `font` with (Qt's substitute).
DrawnFace ScreenFace(const QFont& font);

class FontChooser : public QDialog {
public:
    static constexpr int kMinPoints = 6;
    static constexpr int kMaxPoints = 24;

    // Opens on the face the printed page uses for `initial`.
    FontChooser(QWidget* parent, const InfoFont& initial, bool fixedPitchOnly);
    // Opens on `drawn`, the face `initial` is drawn with where it is shown.
    FontChooser(QWidget* parent, const InfoFont& initial, bool fixedPitchOnly, const DrawnFace& drawn);
    // The choice written into `font` (other fields kept): the face and style the chooser
    // opened on stand for the record's own, which are kept; only what the user changed
    // is written.
    void Store(InfoFont& font) const;

    QFontComboBox* face = nullptr;
    QComboBox* style = nullptr;
    QSpinBox* size = nullptr;
    QLabel* sample = nullptr;

private:
    void FillStyles(const QString& wanted, int weight, bool italic);
    void UpdateSample();

    QString openedFamily_, openedStyle_;  // what the chooser showed when it opened
};

// Shows the chooser (on the printed face, or on `drawn`); false on Cancel.
bool ChooseInfoFont(QWidget* parent, InfoFont& font, bool fixedPitchOnly);
bool ChooseInfoFont(QWidget* parent, InfoFont& font, bool fixedPitchOnly, const DrawnFace& drawn);

}  // namespace qv
