#include "programs/tessalin/smalldialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/settings.h"
#include "desktop/help.h"
#include "printcore/legacyprinter.h"
#include "desktop/qtui.h"
#include "programs/tessalin/services.h"

namespace tessalin {

namespace {

constexpr const char* kHelpFile = "tessalin.chm";

QDialogButtonBox* OkCancelHelp(QDialog* dialog, QPushButton** help) {
    auto* box = new QDialogButtonBox;
    box->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    box->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    *help = new QPushButton(QStringLiteral("&Help"));
    (*help)->setAutoDefault(false);
    box->addButton(*help, QDialogButtonBox::HelpRole);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

}  // namespace

// PREFERENCES.

PreferencesWindow::PreferencesWindow(qv::TessalinPreferencesDialog& model, QWidget* parent) : QDialog(parent), m_(model) {
    using P = qv::TessalinPreferencesDialog;
    setWindowTitle(QStringLiteral("Tessalin Preferences"));
    auto* layout = new QVBoxLayout(this);
    auto check = [&](int id, const char* text, bool P::*field) {
        auto* w = new QCheckBox(QString::fromUtf8(text));
        widgets_[id] = w;
        connect(w, &QCheckBox::clicked, this, [this, field](bool on) { m_.*field = on; });
        return w;
    };
    layout->addWidget(check(P::kDefaultToPdf, "Default to 'Export to PDF'", &P::defaultToPdf));
    layout->addWidget(check(P::kDontAskToView, "Don't Ask to View PDF", &P::dontAskToViewPdf));
    layout->addWidget(check(P::kAskPrintAnother, "Ask to Print Another File", &P::askPrintAnother));
    auto* suffixRow = new QHBoxLayout;
    auto* addSuffix = new QCheckBox(QStringLiteral("Add Suffix to Job Name:"));
    widgets_[P::kAddSuffix] = addSuffix;
    connect(addSuffix, &QCheckBox::clicked, this, [this](bool on) {
        m_.SetAddSuffix(on);
        Sync();
    });
    auto* suffix = new QLineEdit;
    suffix->setMaxLength(static_cast<int>(P::kSuffixMaxTyped));
    widgets_[P::kSuffix] = suffix;
    connect(suffix, &QLineEdit::textEdited, this, [this](const QString& t) { m_.SetSuffix(qv::ToCp1252(t)); });
    suffixRow->addWidget(addSuffix);
    suffixRow->addWidget(suffix);
    layout->addLayout(suffixRow);
    auto* append = new QCheckBox(QStringLiteral("Ask to Append to Existing PDF File"));
    append->setVisible(false);
    widgets_[P::kAskAppend] = append;
    layout->addWidget(append);
    QPushButton* help = nullptr;
    layout->addWidget(OkCancelHelp(this, &help));
    widgets_[P::kHelp] = help;
    connect(help, &QPushButton::clicked, this, [this] {
        qv::QtUserInterface ui(this);
        qv::OpenHelp(ui, kHelpFile, qv::TessalinPreferencesDialog::kHelpContext);
    });
    for (auto& [id, w] : widgets_) w->setObjectName(QStringLiteral("c%1").arg(id));
    Sync();
}

QWidget* PreferencesWindow::Widget(int id) const {
    auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
}

void PreferencesWindow::Sync() {
    using P = qv::TessalinPreferencesDialog;
    static_cast<QCheckBox*>(widgets_[P::kDefaultToPdf])->setChecked(m_.defaultToPdf);
    static_cast<QCheckBox*>(widgets_[P::kDontAskToView])->setChecked(m_.dontAskToViewPdf);
    static_cast<QCheckBox*>(widgets_[P::kAskPrintAnother])->setChecked(m_.askPrintAnother);
    static_cast<QCheckBox*>(widgets_[P::kAddSuffix])->setChecked(m_.addSuffix);
    auto* suffix = static_cast<QLineEdit*>(widgets_[P::kSuffix]);
    if (suffix->text() != qv::FromCp1252(m_.suffix)) suffix->setText(qv::FromCp1252(m_.suffix));
    suffix->setEnabled(m_.suffixEnabled);
    if (m_.focus != 0) {
        if (QWidget* w = Widget(m_.focus)) w->setFocus(Qt::OtherFocusReason);
        m_.focus = 0;
    }
}

void PreferencesWindow::accept() {
    m_.Ok();
    QDialog::accept();
}

// PRINTSETUP.

PrintSetupWindow::PrintSetupWindow(qv::PrintSetupDialog& model, DesktopServices* services, QWidget* parent)
    : QDialog(parent), m_(model), services_(services) {
    using S = qv::PrintSetupDialog;
    setWindowTitle(QStringLiteral("Print Setup"));
    auto* layout = new QVBoxLayout(this);

    auto* fonts = new QGroupBox(QStringLiteral("Fonts"));
    auto* fg = new QGridLayout(fonts);
    fg->addWidget(new QLabel(QStringLiteral("Face")), 0, 1);
    fg->addWidget(new QLabel(QStringLiteral("Size")), 0, 2);
    fg->addWidget(new QLabel(QStringLiteral("Style")), 0, 3);
    auto shown = [&](int row, const char* name, int face, int size, int style) {
        fg->addWidget(new QLabel(QString::fromUtf8(name)), row, 0);
        int col = 1;
        for (int id : {face, size, style}) {
            auto* w = new QLineEdit;
            w->setEnabled(false);
            widgets_[id] = w;
            fg->addWidget(w, row, col++);
        }
    };
    shown(1, "Header:", S::kHeaderFace, S::kHeaderSize, S::kHeaderStyle);
    shown(2, "Text:", S::kTextFace, S::kTextSize, S::kTextStyle);
    shown(3, "Footer:", S::kFooterFace, S::kFooterSize, S::kFooterStyle);
    auto* change = new QPushButton(QStringLiteral("Change"));
    change->setAutoDefault(false);
    widgets_[S::kChange] = change;
    fg->addWidget(change, 1, 4);
    connect(change, &QPushButton::clicked, this, [this] {
        if (!services_) return;
        std::optional<qv::FontChoice> f =
            services_->ChooseFont(this, m_.HeaderFontForDialog(), m_.showFixedFontsOnly, 0, 0);
        if (f) {
            m_.ChangeHeaderFont(*f);
            Sync();
        }
    });
    layout->addWidget(fonts);

    auto* form = new QFormLayout;
    auto line = [&](int id, int maxLength) {
        auto* w = new QLineEdit;
        w->setMaxLength(maxLength);
        widgets_[id] = w;
        return w;
    };
    QLineEdit* textDark = line(S::kTextDarkness, 1);
    textDark->setEnabled(false);
    QLineEdit* boxDark = line(S::kBoxDarkness, 1);
    boxDark->setEnabled(false);
    QLineEdit* vertical = line(S::kVerticalAdjust, 2);
    connect(vertical, &QLineEdit::textEdited, this, [this](const QString& t) { m_.SetVerticalAdjust(qv::ToCp1252(t)); });
    form->addRow(QStringLiteral("Print Darkness of Text:"), textDark);
    form->addRow(QStringLiteral("Print Darkness of Boxes and Lines:"), boxDark);
    form->addRow(QStringLiteral("Vertical Adjustment:"), vertical);
    layout->addLayout(form);
    auto* legacy = new QCheckBox(QStringLiteral("&Legacy Printer"));
    legacy->setEnabled(S::kLegacyPrinterEnabled);
    legacy->setToolTip(QString::fromLatin1(qv::kLegacyPrinterUnavailable));
    widgets_[S::kLegacyPrinter] = legacy;
    layout->addWidget(legacy);
    auto* fixed = new QCheckBox(QStringLiteral("Show Fixed Fonts Only"));
    fixed->setEnabled(false);
    widgets_[S::kShowFixedFontsOnly] = fixed;
    layout->addWidget(fixed);

    QPushButton* help = nullptr;
    layout->addWidget(OkCancelHelp(this, &help));
    widgets_[S::kHelp] = help;
    connect(help, &QPushButton::clicked, this, [this] {
        qv::QtUserInterface ui(this);
        qv::OpenHelp(ui, kHelpFile, qv::PrintSetupDialog::kHelpContext);
    });
    for (auto& [id, w] : widgets_) w->setObjectName(QStringLiteral("c%1").arg(id));
    Sync();
}

QWidget* PrintSetupWindow::Widget(int id) const {
    auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
}

void PrintSetupWindow::Sync() {
    using S = qv::PrintSetupDialog;
    auto set = [&](int id, const std::string& text) { static_cast<QLineEdit*>(widgets_[id])->setText(qv::FromCp1252(text)); };
    set(S::kHeaderFace, m_.header.face);
    set(S::kHeaderSize, m_.header.size);
    set(S::kHeaderStyle, m_.header.style);
    set(S::kTextFace, m_.text.face);
    set(S::kTextSize, m_.text.size);
    set(S::kTextStyle, m_.text.style);
    set(S::kFooterFace, m_.footer.face);
    set(S::kFooterSize, m_.footer.size);
    set(S::kFooterStyle, m_.footer.style);
    set(S::kTextDarkness, m_.textDarkness);
    set(S::kBoxDarkness, m_.boxDarkness);
    set(S::kVerticalAdjust, m_.verticalAdjust);
    static_cast<QCheckBox*>(widgets_[S::kLegacyPrinter])->setChecked(false);
    static_cast<QCheckBox*>(widgets_[S::kShowFixedFontsOnly])->setChecked(m_.showFixedFontsOnly);
}

void PrintSetupWindow::accept() {
    m_.Ok();
    QDialog::accept();
}

// About.

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Tessalin"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "<b>Quorvanta Tessalin Program</b><br>Version %1<br><br>"
        "Prints a transcript condensed, 2, 4, 6 or 8 pages on a side,<br>"
        "with its word index, to a printer or a PDF file.<br><br>"
        "Part of the Quorvanta suite for court reporters.").arg(QStringLiteral(QV_VERSION)));
    text->setTextFormat(Qt::RichText);
    layout->addWidget(text);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(box);
}

}  // namespace tessalin
