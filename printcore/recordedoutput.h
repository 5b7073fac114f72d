// The recording the print programs make instead of printing (--record FILE): the
// drawing operations are streamed to a replacement of FILE as they are made (memory
// stays bounded by a page), which takes FILE's place when the document ends.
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
    // Ends the recording and writes it to its file; a file that could not be written is
    // told ("Quorvanta - Error") and ends the document with a failure.
    [[nodiscard]] bool EndDocument() override;

private:
    std::string path_;
    UserInterface& ui_;
    bool opened_ = false;
};

}  // namespace qv
