/*
 * Streams a recording to its file from construction on, holding back a failed open until the
 * document ends.
 */
#include "printcore/recordedoutput.h"

#include "common/ui.h"

namespace qv {

SavedRecording::SavedRecording(const PageMeasures& measures, std::shared_ptr<FontLibrary> fonts, std::string path,
                               UserInterface& ui)
    : RecordingDevice(measures, std::move(fonts)), path_(std::move(path)), ui_(ui) {
    opened_ = StreamTo(path_);
}

bool SavedRecording::EndDocument() {
    if (!RecordingDevice::EndDocument()) return false;
    // Testing opened_ first keeps FinishStream from running on a stream that did not open.
    if (!opened_ || !FinishStream()) {
        ui_.Tell("Quorvanta - Error", "The recording " + path_ + " could not be written:\n" + StreamFailure() + ".",
                 Icon::Error);
        return false;
    }
    return true;
}

}  // namespace qv
