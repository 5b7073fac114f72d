// Kill-anywhere and full-disk checks for the operations that rewrite a user's file.
//
// An operation runs in a child process, in a fresh directory its set-up fills. The
// kill check traces the child (ptrace, every thread) and kills it with SIGKILL on entry
// to its n-th system call, for every call that changes files and the one after it, plus an even
// spread of the others: afterwards every target is the old file or the new one byte
// for byte, and whatever temporary file the kill left is gone after the next run of the
// operation. The full-disk check runs the operation with a file size limit below its
// output (RLIMIT_FSIZE, SIGXFSZ ignored): the old files must stay and the user must be
// told. The write-error check makes the system calls that write, sync or close a file
// of the directory fail with a real error, injected by the tracer (the call is skipped
// or its result replaced): ENOSPC from a chosen write or sync on (a disk that filled
// up), or EIO from one chosen write, sync or close (not a folder's sync, nor the close
// of a file written through with O_DSYNC, which can lose nothing). Afterwards every target is the old
// file or the new one byte for byte, no temporary file is left, the operation has not
// reported success and the user was told, in words that carry the system's reason and
// never a temporary file's name.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/ui.h"

namespace qvtest {

struct RewriteCase {
    // Fills the empty directory `dir` with the files the operation starts from.
    std::function<void(const std::string& dir)> setUp;
    // The operation, run in `dir` (also the current directory); true when it reports
    // success. Runs in a child process: it may change anything. `ui` answers with its
    // defaults unless the operation scripts it; what it was told decides "told the user".
    std::function<bool(const std::string& dir, qv::ScriptedUserInterface& ui)> run;
    // Instead of `run`: a program started in `dir` with these arguments (the first is
    // the program's path); exit code 0 is success, and whatever it writes to standard
    // error is what the user was told.
    std::vector<std::string> command;
    // Names (inside the directory) of the files the operation rewrites, creates or
    // removes.
    std::vector<std::string> targets;
    // Whether two contents of a target are the same file (default: byte for byte).
    // For outputs that carry the time they were made.
    std::function<bool(const std::string& name, const std::string& a, const std::string& b)> same;
    // The operation reports a failed write only through its result (a layer without a
    // user interface; its caller tells the user).
    bool reportsByResultOnly = false;
    // A failed write of this operation is told but does not fail it (the page log: the
    // print still counts as printed).
    bool succeedsDespiteWriteError = false;
    // Scratch files the operation deletes when it is done (the job database): a failed
    // close of one loses nothing, so closes of these are not made to fail.
    std::vector<std::string> scratch;
};

// A `same` for PDF files: two makes of one document differ only in their random parts
// (identifiers, salts, dates): same length, same header, both whole.
bool SamePdfApartFromItsRandomParts(const std::string& name, const std::string& a, const std::string& b);
// A `same` for a signed PDF: the signature's encoding varies by a few bytes from one
// signing to the next (and with it the byte range), so: the same bytes up to the
// signature dictionary, both whole, lengths at most 16 bytes apart.
bool SameSignedPdfApartFromItsRandomParts(const std::string& name, const std::string& a, const std::string& b);

// Relative path -> contents of every file under `dir`.
std::map<std::string, std::string> Snapshot(const std::string& dir);

// Runs the kill check; failures are reported through GoogleTest. `maxPoints` bounds
// the number of kills.
void CheckKillAnywhere(const RewriteCase& rewrite, int maxPoints = 40);

// Runs the full-disk check; failures are reported through GoogleTest.
void CheckFullDisk(const RewriteCase& rewrite);

// Runs the write-error check with ENOSPC and with EIO at up to `maxPoints` calls each
// (the first and the last writing call among them); failures are reported through
// GoogleTest.
void CheckWriteErrors(const RewriteCase& rewrite, int maxPoints = 6);

}  // namespace qvtest
