// The recording the print programs make instead of printing (--record FILE): the
// drawing operations are written to FILE when the document ends.
#pragma once

#include <memory>
#include <string>

#include "render/recording.h"

namespace qv {

class UserInterface;

class SavedRecording : public RecordingDevice {
public:
    SavedRecording(const PageMeasures& measures, std::shared_ptr<FontLibrary> fonts, std::string path,
                   UserInterface& ui);
    // Ends the recording and writes it to its file; a file that cannot be written is
    // told ("Quorvanta - Error") and ends the document with a failure.
    bool EndDocument() override;

private:
    std::string path_;
    UserInterface& ui_;
};

}  // namespace qv
