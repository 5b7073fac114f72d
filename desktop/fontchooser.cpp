/*
 * Lets the user pick an installed family, one of its styles and a size for a font record, with a
 * sample line drawn in the choice. The constructor finds the row for the record's face or for the
 * face it is drawn with, fills the styles and notes the family and style it opened on. A new
 * family refills the styles, and each change redraws the sample. The record stays untouched until
 * Store, which compares the choice with the noted pair; ChooseInfoFont calls it only after OK.
 */
#include "desktop/fontchooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "common/text.h"
#include "desktop/qtui.h"
#include "render/fonts.h"
#include "render/printdevice.h"

namespace qv {

namespace {

// The word must be given in lower case, as only the style is lowered. A part of the name is
// enough: "Bold Italic" matches both "bold" and "italic".
bool Names(const std::string& style, const char* word) { return qv::AsciiLower(style).find(word) != std::string::npos; }

// A DrawnFace holds UTF-8 and the record code page 1252, so the two kinds of name need different
// conversions.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

int StyleWeight(const std::string& style) { return Names(style, "bold") ? kFontWeightBold : kFontWeightNormal; }

bool StyleItalic(const std::string& style) { return Names(style, "italic") || Names(style, "oblique"); }

DrawnFace PrintedFace(const InfoFont& font, bool fixedPitch) {
    DrawnFace d;
    d.weight = StyleWeight(font.style);
    d.italic = StyleItalic(font.style);
    FontLibrary library;
    FontRequest request;
    request.face = font.face;
    request.weight = d.weight;
    request.italic = d.italic;
    request.pitch = fixedPitch ? kFixedPitch : 0;
    ResolvedFace resolved;
    if (library.Ok() && library.Resolve(request, resolved)) {
        d.family = resolved.family;
        // A style the family lacks is drawn synthetically: the chooser shows the
        // family's nearest style.
        if (!resolved.syntheticBold && !resolved.syntheticItalic) d.style = resolved.style;
    } else {
        // Without a usable library or a match, the record's own name stands in and the style stays
        // empty.
        d.family = FromCp1252(font.face).toStdString();
    }
    return d;
}

DrawnFace ScreenFace(const QFont& font) {
    // QFontInfo describes the font actually matched on this system, not the one asked for.
    QFontInfo info(font);
    DrawnFace d;
    d.family = info.family().toStdString();
    d.style = info.styleName().toStdString();
    d.weight = info.bold() ? kFontWeightBold : kFontWeightNormal;
    d.italic = info.italic();
    return d;
}

FontChooser::FontChooser(QWidget* parent, const InfoFont& initial, bool fixedPitchOnly)
    : FontChooser(parent, initial, fixedPitchOnly, PrintedFace(initial, fixedPitchOnly)) {}

FontChooser::FontChooser(QWidget* parent, const InfoFont& initial, bool fixedPitchOnly, const DrawnFace& drawn)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FontChooser"));
    setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    face = new QFontComboBox(this);
    face->setObjectName(QStringLiteral("face"));
    face->setFontFilters(fixedPitchOnly ? QFontComboBox::MonospacedFonts : QFontComboBox::AllFonts);
    // The face the text is drawn with; the record's own name when the list holds it.
    int index = face->findText(FromCp1252(initial.face), Qt::MatchFixedString);
    // MatchFixedString ignores case. When neither name is in the list, the box stays on the row it
    // has, and that family counts as the opening one.
    if (index < 0) index = face->findText(Q(drawn.family), Qt::MatchFixedString);
    if (index >= 0) face->setCurrentIndex(index);
    style = new QComboBox(this);
    style->setObjectName(QStringLiteral("style"));
    size = new QSpinBox(this);
    size->setObjectName(QStringLiteral("size"));
    size->setRange(kMinPoints, kMaxPoints);
    int points = initial.points;
    // A size of 0 or less opens as 12; others are clamped, so 4 opens as 6 and 30 as 24. Store
    // writes the size shown, so OK stores the clamped number.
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

    // The record's style by name, else the face's style of the same weight and slant.
    FillStyles(FromCp1252(initial.style), StyleWeight(initial.style), StyleItalic(initial.style));
    // Taken after FillStyles, so these are what the boxes really show and not what the record
    // asked for. A substitute face is thereby recognised as unchanged in Store.
    openedFamily_ = face->currentFont().family();
    openedStyle_ = style->currentText();
    connect(face, &QFontComboBox::currentFontChanged, this, [this] {
        // Read before FillStyles clears the box, so that the same style can be looked for in the
        // new family.
        const QString current = style->currentText();
        const QString family = face->currentFont().family();
        FillStyles(current, QFontDatabase::weight(family, current) >= QFont::Bold ? kFontWeightBold : kFontWeightNormal,
                   QFontDatabase::italic(family, current));
    });
    connect(style, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    connect(size, &QSpinBox::valueChanged, this, [this] { UpdateSample(); });
}

void FontChooser::FillStyles(const QString& wanted, int weight, bool italic) {
    // Clearing and filling would emit currentTextChanged and draw the sample from a half-filled
    // list. With the signals blocked, the sample is updated once, by the call at the end.
    QSignalBlocker block(style);
    style->clear();
    const QString family = face->currentFont().family();
    QStringList styles = QFontDatabase::styles(family);
    // Keeps the list from being empty, so that the fallback to row 0 below has a row.
    if (styles.isEmpty()) styles << QStringLiteral("Regular");
    style->addItems(styles);
    int i = style->findText(wanted, Qt::MatchFixedString);
    if (i < 0) {
        // The style of the same weight and slant ("Book" and "Oblique" stand for
        // "Regular" and "Italic" in some families).
        const bool bold = weight >= kFontWeightBold;
        // The first match ends the loop. For "Italic" at normal weight in a family of Book, Bold
        // and Oblique, the first two fail on the slant and row 2 is taken. If nothing matches, row
        // 0 is used.
        for (int k = 0; k < styles.size() && i < 0; ++k)
            if ((QFontDatabase::weight(family, styles[k]) >= QFont::Bold) == bold &&
                QFontDatabase::italic(family, styles[k]) == italic)
                i = k;
    }
    style->setCurrentIndex(i >= 0 ? i : 0);
    UpdateSample();
}

void FontChooser::UpdateSample() {
    QFont f = QFontDatabase::font(face->currentFont().family(), style->currentText(), size->value());
    sample->setFont(f);
}

void FontChooser::Store(InfoFont& font) const {
    const QString family = face->currentFont().family();
    const bool sameFace = family == openedFamily_;
    if (!sameFace) font.face = ToCp1252(family);
    // A new family writes the style even when its name is the same as before, because the record's
    // own style name may differ from the one shown at opening.
    if (!sameFace || style->currentText() != openedStyle_) font.style = ToCp1252(style->currentText());
    font.points = size->value();
}

bool ChooseInfoFont(QWidget* parent, InfoFont& font, bool fixedPitchOnly) {
    return ChooseInfoFont(parent, font, fixedPitchOnly, PrintedFace(font, fixedPitchOnly));
}

bool ChooseInfoFont(QWidget* parent, InfoFont& font, bool fixedPitchOnly, const DrawnFace& drawn) {
    FontChooser chooser(parent, font, fixedPitchOnly, drawn);
    if (chooser.exec() != QDialog::Accepted) return false;
    chooser.Store(font);
    // True means that OK was pressed, not that the record changed.
    return true;
}

}  // namespace qv
