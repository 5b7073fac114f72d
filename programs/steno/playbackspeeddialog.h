// "Playback Speed" (PLAYBACKSPEED): how fast the recording plays.
#pragma once

#include "viewer/playback.h"

class QWidget;

namespace steno {

// True on OK (the model then holds the speed).
bool RunPlaybackSpeedDialog(QWidget* parent, qv::viewer::PlaybackSpeedModel& model);

}  // namespace steno
