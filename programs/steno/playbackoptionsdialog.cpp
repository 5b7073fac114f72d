/*
 * Edits the skip and rewind seconds and one key for each playback action. The seconds are bound to
 * the model as plain text, while the key fields need a custom pair of functions that turn the
 * stored text into a key sequence and back. On OK the model checks the values and fills the
 * settings. Defaults changes the key fields alone.
 */
#include "programs/steno/playbackoptionsdialog.h"

#include <QDialog>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"

namespace steno {

using namespace qv::viewer;

namespace {

// The first key of a key sequence as the playback keys write it ("" for none).
std::string KeyOfSequence(const QKeySequence& seq) {
    if (seq.isEmpty()) return "";
    // Only the first chord is kept: "Ctrl+P, Ctrl+S" becomes "Ctrl+P". The portable form reads the
    // same on each platform and in each language.
    return QKeySequence(seq[0]).toString(QKeySequence::PortableText).toStdString();
}

// The way back from KeyOfSequence, so both must use the same text format. An empty string gives an
// empty sequence, which shows as no key.
QKeySequence SequenceOfKey(const std::string& key) {
    return QKeySequence(QString::fromStdString(key), QKeySequence::PortableText);
}

}  // namespace

bool RunPlaybackOptionsDialog(QWidget* parent, PlaybackOptionsModel& model, PlaybackSettings& settings,
                              qv::UserInterface& ui) {
    QDialog d(parent);
    d.setObjectName("PLAYBACKOPTIONS");
    d.setWindowTitle(QStringLiteral("Playback Options"));
    qv::DialogBinder binder(d);
    auto* layout = new QFormLayout(&d);
    auto* skip = new QLineEdit(&d);
    skip->setObjectName("SkipSeconds");
    skip->setMaxLength(2);
    binder.Edit(skip, model.skipSeconds);
    layout->addRow(QStringLiteral("Skip back and forward by (seconds):"), skip);
    auto* rewind = new QLineEdit(&d);
    rewind->setObjectName("RewindSeconds");
    rewind->setMaxLength(2);
    binder.Edit(rewind, model.rewindSeconds);
    layout->addRow(QStringLiteral("Rewind on resume (seconds, 0 = off):"), rewind);
    layout->addRow(new QLabel(QStringLiteral("Press the key (or the foot pedal) for each command:"), &d));
    QKeySequenceEdit* keys[kPlaybackActionCount];
    for (size_t i = 0; i < kPlaybackActionCount; ++i) {
        auto action = static_cast<PlaybackAction>(i);
        // A separate pointer for this pass of the loop, so the two lambdas below can copy it.
        // `text`, in contrast, refers to the string inside the model, which outlives the dialog.
        QKeySequenceEdit* key = keys[i] = new QKeySequenceEdit(&d);
        key->setObjectName(QStringLiteral("Key%1").arg(i));
        key->setAccessibleName(QString::fromLatin1(PlaybackActionName(action)) + QLatin1String(" key"));
        std::string& text = model.keys[i];
        binder.Custom(
            key, [key, &text] { key->setKeySequence(SequenceOfKey(text)); },
            [key, &text] { text = KeyOfSequence(key->keySequence()); });
        layout->addRow(QString::fromLatin1(PlaybackActionName(action)) + QLatin1Char(':'), key);
    }
    qv::ButtonRow buttons = qv::MakeButtonRow(&d, {{"&Defaults", "Defaults", qv::RowButton::Left},
                                                   {"OK", "OK", qv::RowButton::Right, true},
                                                   {"Cancel", "Cancel"}});
    // Sets the controls directly and leaves the model alone, so a Cancel after Defaults keeps the
    // stored keys.
    QObject::connect(buttons[0], &QPushButton::clicked, &d, [&] {
        for (size_t i = 0; i < kPlaybackActionCount; ++i)
            keys[i]->setKeySequence(SequenceOfKey(DefaultPlaybackKeys()[i]));
    });
    // Defaults comes first in the button list, so OK is at index 1 here and Cancel at index 2.
    binder.BindOkCancel(d, buttons[1], buttons[2], [&] { return model.Ok(settings, ui); });
    layout->addRow(buttons.layout);
    binder.Show();
    return d.exec() == QDialog::Accepted;
}

}  // namespace steno
