/*
 * Lets the user pick one playback speed from a list and hands it back in the model. The list is
 * filled before it is bound, so that the binding can find the item for the model's speed, and Show
 * selects it before the window runs.
 */
#include "programs/steno/playbackspeeddialog.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QPushButton>

#include "audio/player.h"
#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"

namespace steno {

using namespace qv::viewer;

bool RunPlaybackSpeedDialog(QWidget* parent, PlaybackSpeedModel& model) {
    QDialog d(parent);
    d.setObjectName("PLAYBACKSPEED");
    d.setWindowTitle(QStringLiteral("Playback Speed"));
    qv::DialogBinder binder(d);
    auto* layout = new QFormLayout(&d);
    auto* speeds = new QComboBox(&d);
    speeds->setObjectName("Speed");
    speeds->setAccessibleName(QStringLiteral("Speed"));
    // Both limits are included. The tenths go in as the item's data, which ComboData matches with
    // the model; the text is for display only.
    for (int t = qv::kMinSpeedTenths; t <= qv::kMaxSpeedTenths; ++t)
        speeds->addItem(QString::fromStdString(SpeedText(t)), t);
    binder.ComboData(speeds, model.tenths);
    layout->addRow(QStringLiteral("&Speed:"), speeds);
    qv::ButtonRow buttons = qv::MakeButtonRow(&d, {{"OK", "OK", qv::RowButton::Right, true}, {"Cancel", "Cancel"}});
    binder.BindOkCancel(d, buttons[0], buttons[1]);
    layout->addRow(buttons.layout);
    binder.Show();
    return d.exec() == QDialog::Accepted;
}

}  // namespace steno
