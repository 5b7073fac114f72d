// The dialogs of reviewing the recording: Playback Speed, Sync Offset and Playback
// Options (the skip and rewind seconds and the playback keys, which a foot pedal that
// sends keys can be given by pressing it in the key field).
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "audio/player.h"
#include "common/cp1252.h"
#include "programs/steno/stenodialogs.h"

namespace steno {

using namespace qv::viewer;

namespace {

// Builds the box but connects nothing: each caller must connect accepted and rejected itself,
// because some dialogs check their values before they close. The box belongs to the dialog, which
// deletes it.
QDialogButtonBox* OkCancel(QDialog& d) {
    auto* box = new QDialogButtonBox(&d);
    QPushButton* ok = box->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("OK");
    ok->setDefault(true);
    box->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("Cancel");
    return box;
}

// The first key of a key sequence as the playback keys write it ("" for none).
std::string KeyOfSequence(const QKeySequence& seq) {
    if (seq.isEmpty()) return "";
    // A key sequence can hold several chords, and wrapping the first one alone drops the rest:
    // "Ctrl+P, Ctrl+S" becomes "Ctrl+P". The portable form doesn't vary with the platform or the
    // language of the interface, so stored keys can be read back anywhere.
    return QKeySequence(seq[0]).toString(QKeySequence::PortableText).toStdString();
}

}  // namespace

// The model is written only after OK, so a Cancel leaves its speed as it was.
bool QtViewerDialogs::PlaybackSpeed(PlaybackSpeedModel& model) {
    QDialog d(parent_);
    d.setObjectName("PLAYBACKSPEED");
    d.setWindowTitle("Playback Speed");
    auto* layout = new QFormLayout(&d);
    auto* speeds = new QComboBox(&d);
    speeds->setObjectName("Speed");
    speeds->setAccessibleName("Speed");
    // Both limits are included. Each item carries its tenths as data, so the speed is read back
    // from the data and not parsed from the displayed text.
    for (int t = qv::kMinSpeedTenths; t <= qv::kMaxSpeedTenths; ++t)
        speeds->addItem(QString::fromStdString(SpeedText(t)), t);
    // The model's speed must be one of those listed. For another value findData gives -1, and the
    // list opens with nothing selected.
    speeds->setCurrentIndex(speeds->findData(model.tenths));
    layout->addRow("&Speed:", speeds);
    auto* box = OkCancel(d);
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addRow(box);
    if (d.exec() != QDialog::Accepted) return false;
    model.tenths = speeds->currentData().toInt();
    return true;
}

// Each press of OK puts the typed text in the model before it is checked. After a refused value
// and then a Cancel, the model therefore holds the refused text, and the caller must go by the
// result.
bool QtViewerDialogs::SyncOffset(SyncOffsetModel& model, int64_t& offsetMs) {
    QDialog d(parent_);
    d.setObjectName("SYNCOFFSET");
    d.setWindowTitle("Sync Offset");
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel("Milliseconds the recording runs late against the stroke times\n"
                                 "(negative when it runs early). Kept for this job only.",
                                 &d));
    auto* edit = new QLineEdit(QString::fromStdString(model.milliseconds), &d);
    edit->setObjectName("Milliseconds");
    edit->setAccessibleName("Sync offset in milliseconds");
    // Nine characters hold at most 999999999, or -99999999 with the sign.
    edit->setMaxLength(9);
    layout->addWidget(edit);
    auto* box = OkCancel(d);
    // OK keeps the dialog open until the value is valid.
    QObject::connect(box, &QDialogButtonBox::accepted, &d, [&] {
        model.milliseconds = edit->text().toStdString();
        if (model.Ok(offsetMs, ui_)) d.accept();
    });
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(box);
    return d.exec() == QDialog::Accepted;
}

bool QtViewerDialogs::PlaybackOptions(PlaybackOptionsModel& model, PlaybackSettings& settings) {
    QDialog d(parent_);
    d.setObjectName("PLAYBACKOPTIONS");
    d.setWindowTitle("Playback Options");
    auto* layout = new QFormLayout(&d);
    auto* skip = new QLineEdit(QString::fromStdString(model.skipSeconds), &d);
    skip->setObjectName("SkipSeconds");
    skip->setMaxLength(2);
    layout->addRow("Skip back and forward by (seconds):", skip);
    auto* rewind = new QLineEdit(QString::fromStdString(model.rewindSeconds), &d);
    rewind->setObjectName("RewindSeconds");
    rewind->setMaxLength(2);
    layout->addRow("Rewind on resume (seconds, 0 = off):", rewind);
    layout->addRow(new QLabel("Press the key (or the foot pedal) for each command:", &d));
    // Indexed by the number of the playback action, the same index as model.keys and
    // DefaultPlaybackKeys. The lambdas below use this local array by reference, which holds
    // because exec returns before the array goes.
    QKeySequenceEdit* keys[kPlaybackActionCount];
    for (size_t i = 0; i < kPlaybackActionCount; ++i) {
        auto action = static_cast<PlaybackAction>(i);
        // Parsed in the same portable form that KeyOfSequence writes; the two must stay alike for
        // a key to survive being saved and shown again.
        keys[i] = new QKeySequenceEdit(QKeySequence(QString::fromStdString(model.keys[i]), QKeySequence::PortableText), &d);
        keys[i]->setObjectName(QString("Key%1").arg(i));
        keys[i]->setAccessibleName(QString(PlaybackActionName(action)) + " key");
        layout->addRow(QString(PlaybackActionName(action)) + ":", keys[i]);
    }
    auto* box = OkCancel(d);
    // A button with the reset role sets off neither accepted nor rejected, so pressing it leaves
    // the dialog open.
    QPushButton* defaults = box->addButton("&Defaults", QDialogButtonBox::ResetRole);
    defaults->setObjectName("Defaults");
    // Refills the key fields only. The seconds stay as typed, and the model learns of the default
    // keys when OK is pressed.
    QObject::connect(defaults, &QPushButton::clicked, &d, [&] {
        for (size_t i = 0; i < kPlaybackActionCount; ++i)
            keys[i]->setKeySequence(QKeySequence(QString::fromStdString(DefaultPlaybackKeys()[i]), QKeySequence::PortableText));
    });
    // All the fields are copied first, since Ok judges the model and not the controls. When it
    // refuses, the dialog stays open with the entries still in place.
    QObject::connect(box, &QDialogButtonBox::accepted, &d, [&] {
        model.skipSeconds = skip->text().toStdString();
        model.rewindSeconds = rewind->text().toStdString();
        for (size_t i = 0; i < kPlaybackActionCount; ++i) model.keys[i] = KeyOfSequence(keys[i]->keySequence());
        if (model.Ok(settings, ui_)) d.accept();
    });
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addRow(box);
    return d.exec() == QDialog::Accepted;
}

}  // namespace steno
