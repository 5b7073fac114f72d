/*
 * Lets the user pick a face, style and size with a live sample, and writes the result back only on
 * OK. The available styles depend on the face, so a face change runs FillStyles, which ends in
 * UpdateSample; style and size changes go straight to UpdateSample. Names are converted between
 * code page 1252 in InfoFont and QString on the way in and out.
 */
#include "desktop/fontchooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/qtui.h"

namespace qv {

FontChooser::FontChooser(QWidget* parent, const InfoFont& initial, bool fixedPitchOnly) : QDialog(parent) {
    setObjectName(QStringLiteral("FontChooser"));
    setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    face = new QFontComboBox(this);
    face->setObjectName(QStringLiteral("face"));
    face->setFontFilters(fixedPitchOnly ? QFontComboBox::MonospacedFonts : QFontComboBox::AllFonts);
    QString wantedFace = FromCp1252(initial.face);
    // The match ignores case. A face that is not in the filtered list leaves the combo box on its
    // own current font.
    int index = face->findText(wantedFace, Qt::MatchFixedString);
    if (index >= 0) face->setCurrentIndex(index);
    style = new QComboBox(this);
    style->setObjectName(QStringLiteral("style"));
    size = new QSpinBox(this);
    size->setObjectName(QStringLiteral("size"));
    size->setRange(kMinPoints, kMaxPoints);
    int points = initial.points;
    // Zero or less becomes 12; otherwise 30 is clamped to 24 and 4 to 6.
    size->setValue(points > 0 ? std::clamp(points, kMinPoints, kMaxPoints) : 12);
    form->addRow(QStringLiteral("&Font:"), face);
    form->addRow(QStringLiteral("Font st&yle:"), style);
    form->addRow(QStringLiteral("&Size:"), size);
    layout->addLayout(form);
    sample = new QLabel(QStringLiteral("AaBbYyZz 0123456789"), this);
    sample->setObjectName(QStringLiteral("sample"));
    sample->setMinimumHeight(48);
    sample->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(sample);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The first fill runs before the signals are connected and also draws the first sample.
    FillStyles(FromCp1252(initial.style));
    // The current style is copied before the list is cleared, so "Bold" survives a change of face
    // if the new face has it.
    connect(face, &QFontComboBox::currentFontChanged, this, [this] { FillStyles(style->currentText()); });
    connect(style, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    connect(size, &QSpinBox::valueChanged, this, [this] { UpdateSample(); });
}

void FontChooser::FillStyles(const QString& wanted) {
    // Clearing and refilling would otherwise fire currentTextChanged for passing states; the
    // sample is updated once at the end instead.
    QSignalBlocker block(style);
    style->clear();
    QStringList styles = QFontDatabase::styles(face->currentFont().family());
    if (styles.isEmpty()) styles << QStringLiteral("Regular");
    style->addItems(styles);
    int i = style->findText(wanted, Qt::MatchFixedString);
    style->setCurrentIndex(i >= 0 ? i : 0);
    UpdateSample();
}

void FontChooser::UpdateSample() {
    QFont f = QFontDatabase::font(face->currentFont().family(), style->currentText(), size->value());
    sample->setFont(f);
}

void FontChooser::Store(InfoFont& font) const {
    font.face = ToCp1252(face->currentFont().family());
    font.style = ToCp1252(style->currentText());
    font.points = size->value();
}

bool ChooseInfoFont(QWidget* parent, InfoFont& font, bool fixedPitchOnly) {
    FontChooser chooser(parent, font, fixedPitchOnly);
    if (chooser.exec() != QDialog::Accepted) return false;
    chooser.Store(font);
    return true;
}

}  // namespace qv
