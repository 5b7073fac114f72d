/*
 * Builds two windows laid over a model object, and a plain About box. Each of the two keeps its
 * model by reference, creates the widgets, registers them with the binder under the model's
 * control ids and finally has the binder show the model's values. Edits reach the model through
 * the binder or through setters called from a handler. OK lets the model finish before the window
 * closes, while Cancel closes without calling the model's Ok.
 */
#include "programs/tessalin/smalldialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "common/settings.h"
#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"
#include "desktop/help.h"
#include "desktop/qtui.h"
#include "printcore/legacyprinter.h"
#include "programs/tessalin/services.h"

namespace tessalin {

namespace {

constexpr const char* kHelpFile = "tessalin.chm";

// OK (the default button), Cancel and Help on the right.
QHBoxLayout* OkCancelHelp(QDialog* dialog, QPushButton** help) {
    // The row is indexed in the order of this list: 0 is OK, 1 is Cancel, 2 is Help. Moving an
    // entry means changing the indexes below.
    qv::ButtonRow row = qv::MakeButtonRow(dialog, {{"&OK", "ok", qv::RowButton::Right, true},
                                                   {"&Cancel", "cancel"},
                                                   {"&Help", "help", qv::RowButton::Right, false, false}});
    // accept is virtual, so this connection reaches the window's own override, which runs the
    // model's Ok first.
    QObject::connect(row[0], &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(row[1], &QPushButton::clicked, dialog, &QDialog::reject);
    *help = row[2];
    return row.layout;
}

}  // namespace

// PREFERENCES.

PreferencesWindow::PreferencesWindow(qv::TessalinPreferencesDialog& model, QWidget* parent)
    : QDialog(parent), m_(model), binder_(*this) {
    using P = qv::TessalinPreferencesDialog;
    setWindowTitle(QStringLiteral("Tessalin Preferences"));
    binder_.UseFocus(&m_.focus, false);  // the caret stays at the end of the suffix
    auto* layout = new QVBoxLayout(this);
    auto check = [&](int id, const char* text, bool& field) {
        auto* w = new QCheckBox(QString::fromUtf8(text));
        binder_.Check(w, field).Id(id);
        return w;
    };
    layout->addWidget(check(P::kDefaultToPdf, "Default to 'Export to PDF'", m_.defaultToPdf));
    layout->addWidget(check(P::kDontAskToView, "Don't Ask to View PDF", m_.dontAskToViewPdf));
    layout->addWidget(check(P::kAskPrintAnother, "Ask to Print Another File", m_.askPrintAnother));
    auto* suffixRow = new QHBoxLayout;
    // "Add Suffix to Job Name:" enables the suffix box and moves the focus there.
    auto* addSuffix = new QCheckBox(QStringLiteral("Add Suffix to Job Name:"));
    // The handler hands the field back to the setter, so it counts on the binder having stored the
    // new tick there first.
    binder_.Check(addSuffix, m_.addSuffix).Id(P::kAddSuffix).OnUser([this] { m_.SetAddSuffix(m_.addSuffix); });
    auto* suffix = new QLineEdit;
    suffix->setMaxLength(static_cast<int>(P::kSuffixMaxTyped));
    // Enabling is given as a function, so it follows the model's current suffixEnabled and not the
    // value it had when the window was built.
    binder_.Edit(suffix, m_.suffix).Id(P::kSuffix).EnabledWhen([this] { return m_.suffixEnabled; }).OnUser([this] {
        m_.SetSuffix(m_.suffix);
    });
    suffixRow->addWidget(addSuffix);
    suffixRow->addWidget(suffix);
    layout->addLayout(suffixRow);
    auto* append = new QCheckBox(QStringLiteral("Ask to Append to Existing PDF File"));
    // This box stays hidden and has no model field tied to it; it is registered so that its id
    // still finds a widget.
    append->setVisible(false);
    binder_.Known(P::kAskAppend, append);
    layout->addWidget(append);
    QPushButton* help = nullptr;
    layout->addLayout(OkCancelHelp(this, &help));
    binder_.Known(P::kHelp, help);
    connect(help, &QPushButton::clicked, this, [this] {
        qv::QtUserInterface ui(this);
        qv::OpenHelp(ui, kHelpFile, qv::TessalinPreferencesDialog::kHelpContext);
    });
    // Runs after the last registration, since only registered widgets get a name; a control with
    // id 12 becomes "c12".
    for (auto& [id, w] : binder_.WidgetsById()) w->setObjectName(QStringLiteral("c%1").arg(id));
    // Comes once the controls are registered, so the first display already has the model's values.
    binder_.Show();
}

QWidget* PreferencesWindow::Widget(int id) const { return binder_.Widget(id); }

void PreferencesWindow::accept() {
    // The model's Ok comes first, because QDialog::accept hides the window and ends its modal
    // loop, after which the caller carries on.
    m_.Ok();
    QDialog::accept();
}

// PRINTSETUP.

PrintSetupWindow::PrintSetupWindow(qv::PrintSetupDialog& model, DesktopServices* services, QWidget* parent)
    : QDialog(parent), m_(model), services_(services), binder_(*this) {
    using S = qv::PrintSetupDialog;
    setWindowTitle(QStringLiteral("Print Setup"));
    auto* layout = new QVBoxLayout(this);

    auto* fonts = new QGroupBox(QStringLiteral("Fonts"));
    auto* fg = new QGridLayout(fonts);
    fg->addWidget(new QLabel(QStringLiteral("Face")), 0, 1);
    fg->addWidget(new QLabel(QStringLiteral("Size")), 0, 2);
    fg->addWidget(new QLabel(QStringLiteral("Style")), 0, 3);
    // The fonts are shown only.
    auto shown = [&](int row, const char* name, S::ShownFont& font, int face, int size, int style) {
        fg->addWidget(new QLabel(QString::fromUtf8(name)), row, 0);
        // Column 0 holds the row's name, so the three boxes fill columns 1 to 3 and fall under
        // Face, Size and Style in that order.
        int col = 1;
        for (auto [id, text] :
             {std::pair{face, &font.face}, std::pair{size, &font.size}, std::pair{style, &font.style}}) {
            auto* w = new QLineEdit;
            w->setEnabled(false);
            // The function keeps a pointer to the model's string, not a copy of its text, so a
            // font changed later appears at the next Show.
            binder_.Shows(w, [field = text] { return *field; }).Id(id);
            fg->addWidget(w, row, col++);
        }
    };
    shown(1, "Header:", m_.header, S::kHeaderFace, S::kHeaderSize, S::kHeaderStyle);
    shown(2, "Text:", m_.text, S::kTextFace, S::kTextSize, S::kTextStyle);
    shown(3, "Footer:", m_.footer, S::kFooterFace, S::kFooterSize, S::kFooterStyle);
    auto* change = new QPushButton(QStringLiteral("Change"));
    // A push button in a QDialog is auto-default unless told otherwise, and would take the Enter
    // key from OK while it has the focus.
    change->setAutoDefault(false);
    binder_.Known(S::kChange, change);
    fg->addWidget(change, 1, 4);
    connect(change, &QPushButton::clicked, this, [this] {
        if (!services_) return;
        std::optional<qv::FontChoice> f =
            services_->ChooseFont(this, m_.HeaderFontForDialog(), m_.showFixedFontsOnly, 0, 0);
        // A cancelled chooser returns nothing and leaves the model alone; otherwise the header
        // boxes are refilled from the changed model.
        if (f) {
            m_.ChangeHeaderFont(*f);
            binder_.Show();
        }
    });
    layout->addWidget(fonts);

    auto* form = new QFormLayout;
    auto line = [&](int id, int maxLength, std::string& field) {
        auto* w = new QLineEdit;
        w->setMaxLength(maxLength);
        binder_.Edit(w, field).Id(id);
        return w;
    };
    QLineEdit* textDark = line(S::kTextDarkness, 1, m_.textDarkness);
    textDark->setEnabled(false);
    QLineEdit* boxDark = line(S::kBoxDarkness, 1, m_.boxDarkness);
    boxDark->setEnabled(false);
    // Built by hand rather than with the helper above, because each user edit must also go through
    // the model's setter.
    QLineEdit* vertical = new QLineEdit;
    vertical->setMaxLength(2);
    binder_.Edit(vertical, m_.verticalAdjust).Id(S::kVerticalAdjust).OnUser([this] {
        m_.SetVerticalAdjust(m_.verticalAdjust);
    });
    form->addRow(QStringLiteral("Print Darkness of Text:"), textDark);
    form->addRow(QStringLiteral("Print Darkness of Boxes and Lines:"), boxDark);
    form->addRow(QStringLiteral("Vertical Adjustment:"), vertical);
    layout->addLayout(form);
    auto* legacy = new QCheckBox(QStringLiteral("&Legacy Printer"));
    legacy->setEnabled(S::kLegacyPrinterEnabled);
    legacy->setToolTip(QString::fromLatin1(qv::kLegacyPrinterUnavailable));
    // Shown unticked; OK keeps the stored byte.
    binder_
        .Custom(
            legacy, [legacy] { legacy->setChecked(false); }, nullptr)
        .Id(S::kLegacyPrinter);
    layout->addWidget(legacy);
    auto* fixed = new QCheckBox(QStringLiteral("Show Fixed Fonts Only"));
    // The user cannot change this tick here; it shows the same flag that the Change button passes
    // to the font chooser.
    fixed->setEnabled(false);
    binder_.Check(fixed, m_.showFixedFontsOnly).Id(S::kShowFixedFontsOnly);
    layout->addWidget(fixed);

    QPushButton* help = nullptr;
    layout->addLayout(OkCancelHelp(this, &help));
    binder_.Known(S::kHelp, help);
    connect(help, &QPushButton::clicked, this, [this] {
        qv::QtUserInterface ui(this);
        qv::OpenHelp(ui, kHelpFile, qv::PrintSetupDialog::kHelpContext);
    });
    for (auto& [id, w] : binder_.WidgetsById()) w->setObjectName(QStringLiteral("c%1").arg(id));
    binder_.Show();
}

QWidget* PrintSetupWindow::Widget(int id) const { return binder_.Widget(id); }

void PrintSetupWindow::accept() {
    m_.Ok();
    QDialog::accept();
}

// About.

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Tessalin"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("<b>Quorvanta Tessalin Program</b><br>Version %1<br><br>"
                                           "Prints a transcript condensed, 2, 4, 6 or 8 pages on a side,<br>"
                                           "with its word index, to a printer or a PDF file.<br><br>"
                                           "Part of the Quorvanta suite for court reporters.")
                                .arg(QStringLiteral(QV_VERSION)));
    // Fixes the format as rich text, so the tags are read as markup without relying on QLabel's
    // own detection.
    text->setTextFormat(Qt::RichText);
    layout->addWidget(text);
    qv::ButtonRow row = qv::MakeButtonRow(this, {{"OK", "ok", qv::RowButton::Right, true}});
    connect(row[0], &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(row.layout);
}

}  // namespace tessalin
