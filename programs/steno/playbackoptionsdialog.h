// "Playback Options" (PLAYBACKOPTIONS): the skip and rewind seconds and the playback
// keys, which a foot pedal that sends keys can be given by pressing it in the key field.
#pragma once

#include "viewer/playback.h"

class QWidget;

namespace qv {
class UserInterface;
}

namespace steno {

// True on OK with values the model's Ok took (into `settings`); a refused value is
// told and the dialog stays.
bool RunPlaybackOptionsDialog(QWidget* parent, qv::viewer::PlaybackOptionsModel& model,
                              qv::viewer::PlaybackSettings& settings, qv::UserInterface& ui);

}  // namespace steno
