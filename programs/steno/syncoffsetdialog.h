// "Sync Offset" (SYNCOFFSET): the milliseconds the recording runs late against the
// stroke times, for this job only.
#pragma once

#include <cstdint>

#include "viewer/playback.h"

class QWidget;

namespace qv {
class UserInterface;
}

namespace steno {

// True on OK with a valid value (in `offsetMs`); OK keeps the dialog open, after the
// message, until the value is valid.
bool RunSyncOffsetDialog(QWidget* parent, qv::viewer::SyncOffsetModel& model, int64_t& offsetMs, qv::UserInterface& ui);

}  // namespace steno
