// The sample job a new user tries every program on (qvtool sample) and the tests run
// against (samples/makesample): the deposition SMITH v. ACME FREIGHT LINES with its
// transcript, the reporter's information file and dictionaries, the steno notes and a
// recording with its stroke times.
#pragma once

#include <string>
#include <vector>

namespace qvtool {

// The files the sample job consists of, as written.
const std::vector<std::string>& SampleJobFiles();

enum class SampleOutcome {
    Complete,
    WithoutRecording,  // all but SMITH.WAV, SMITH.TIM and SMITH.AVS: sox failed or is missing
    Failed,            // a file could not be written
};

// Writes the whole sample job into `dir` (made when missing), replacing files of the
// same names. `error` says what went wrong unless the outcome is Complete.
SampleOutcome WriteSampleJob(const std::string& dir, std::string& error);

// The parts: SMITH.NOT, RJONES.PER and SMITH.JOB (samplenotes.cpp); SMITH.WAV made by
// sox with SMITH.TIM and SMITH.AVS (samplerecording.cpp), after SMITH.NOT.
bool WriteSampleNotes(const std::string& dir);
bool WriteSampleRecording(const std::string& dir);

}  // namespace qvtool
