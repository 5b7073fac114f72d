/*
 * Frames the steno entry control in a window that stays open beside the program. Since a modeless
 * window has no result to wait for, it reports through two callbacks given to the constructor. The
 * OK button and the entry's own accept both end in accept(), Cancel and the entry's cancel in
 * reject(), and those two clear the callbacks so that neither runs again once the window is
 * finished.
 */
#include "programs/steno/findstenowindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/buttonrow.h"
#include "programs/steno/stenofont.h"

namespace steno {


FindStenoWindow::FindStenoWindow(qv::StenoOutline& outline, const qv::PhoneticTable& table, QWidget* parent,
                                 std::function<bool()> onOk, std::function<void()> onCancel)
    : QDialog(parent), onOk_(std::move(onOk)), onCancel_(std::move(onCancel)) {
    setObjectName("DoFindSteno");
    setWindowTitle(QStringLiteral("Find Steno Outline"));
    // The window deletes itself once closed, so it has to be created with new, and a pointer to it
    // or to its entry must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xD3, 0xD3, 0xD3));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(450, 340);

    auto* layout = new QVBoxLayout(this);
    entry_ = new StenoEntry(outline, table, this);
    QFont legendFont = CourierNew(16);
    for (std::string_view legend : {qv::kLegendNumbers, qv::kLegendKeys}) {
        // A string_view need not end in NUL, so its length is passed along.
        auto* l = new QLabel(QString::fromLatin1(legend.data(), static_cast<int>(legend.size())), this);
        l->setFont(legendFont);
        l->setContentsMargins(4, 0, 0, 0);
        layout->addWidget(l);
    }
    layout->setSpacing(2);
    layout->addWidget(entry_, 1);
    auto* hint = new QLabel(QString::fromLatin1(qv::StenoEntryModel::kHint), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* group = new QGroupBox(this);
    auto* g = new QGridLayout(group);
    auto* starts = new QRadioButton(QStringLiteral("Starts with (first stroke)"), group);
    auto* ends = new QRadioButton(QStringLiteral("Ends with (last stroke)"), group);
    auto* contains = new QRadioButton(QStringLiteral("Contains"), group);
    auto* all = new QCheckBox(QStringLiteral("Show All Occurrences"), group);
    g->addWidget(starts, 0, 0);
    g->addWidget(ends, 1, 0);
    g->addWidget(contains, 0, 1);
    g->addWidget(all, 1, 1);
    // The outline is always searched as a whole.
    for (QWidget* w : {static_cast<QWidget*>(starts), static_cast<QWidget*>(ends), static_cast<QWidget*>(contains),
                       static_cast<QWidget*>(all)})
        w->setEnabled(false);
    layout->addWidget(group);
    // OK is the default button but never passes that to a button with the focus:
    // Enter in the entry control belongs to the entry.
    qv::ButtonRow row =
        qv::MakeButtonRow(this,
                          {{"&OK", "OK", qv::RowButton::Right, true, false}, {"&Cancel", "Cancel"}, {"&Help", "Help"}});
    // Connected through the base class, but both slots are virtual, so the overrides below run.
    connect(row[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(row[1], &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(row.layout);

    entry_->model().onAccept = [this] { accept(); };
    entry_->model().onCancel = [this] { reject(); };
    if (parent) {
        QPoint centre = parent->mapToGlobal(parent->rect().center());
        // Needs the size set above: at 450 by 340 the corner goes 225 left of and 170 above the
        // parent's centre.
        move(centre - QPoint(width() / 2, height() / 2));
    }
    entry_->setFocus();
}

// An empty callback counts as agreement. When it refuses, both callbacks stay in place, so OK can
// be tried again. On success they are dropped before the window closes, so a later reject() cannot
// report a cancel.
void FindStenoWindow::accept() {
    if (onOk_ && !onOk_()) {
        // The message went; the reporter goes on typing the outline here.
        activateWindow();
        entry_->setFocus();
        return;
    }
    onOk_ = nullptr;
    onCancel_ = nullptr;
    QDialog::accept();
}

// The callback is moved to a local and the members are cleared before it is called, so a callback
// that comes back into reject() finds nothing to run a second time.
void FindStenoWindow::reject() {
    auto cancel = std::move(onCancel_);
    onOk_ = nullptr;
    onCancel_ = nullptr;
    if (cancel) cancel();
    QDialog::reject();
}

}  // namespace steno
