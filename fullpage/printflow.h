// The print flow of the full-page printer (the Print command): choosing the
// transcripts, the reporter's information file with its messages, PrintJob for each,
// and the question whether to print another file.
#pragma once

#include "fullpage/printjob.h"

namespace qv {

class UserInterface;

// The reporter's information file of a transcript (its reporter code read from the
// transcript), or the defaults without one; a missing code or file is told.
void LoadReporterInfoOf(UserInterface& ui, JobState& job);

// What the print command leaves the program to do.
enum class AfterPrint { Quit, Idle, PrintAgain };

// The print command: the transcript from "job=" or the file dialog, the legacy
// hand-over, the reporter's information file, then PrintJob for each transcript.
AfterPrint PrintCommand(VelmarProgram& program);

// Program start without windows: reads print.atf and edit.atf and, unless "nopost",
// runs the print command (again while the user asks for more files). Returns the exit
// code: 0, or 1 when a job did not print.
int RunVelmar(VelmarProgram& program);

}  // namespace qv
