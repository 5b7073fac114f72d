/*
 * Keeps the print-progress dialog's state, from Begin, which disables the main window, to Command
 * or End, which enables it again. A cancel reaches the drawing device through aborted_, which the
 * abort procedure reads after dispatching messages.
 */
#include "printcore/progress.h"

#include <cstdio>
#include <utility>

namespace qv {

PrintProgress::PrintProgress(std::string caption, std::function<void(bool)> enableMainWindow)
    : caption_(std::move(caption)), enableMainWindow_(std::move(enableMainWindow)) {}

void PrintProgress::Begin(const std::string& transcriptPath) {
    EnableMainWindow(false);
    aborted_ = false;
    open_ = true;
    pathText_ = transcriptPath;
    copyText_.clear();
    pageText_.clear();
}

void PrintProgress::ShowCopy(int copy, int copies) { copyText_ = CopyText(copy, copies); }

void PrintProgress::ShowPage(long page) { pageText_ = PageText(page); }

bool PrintProgress::PagePrinted(long page) {
    if (page % 5 != 0) return false;
    ShowPage(page);
    return true;
}

void PrintProgress::Command() {
    aborted_ = true;
    // Whichever of Command and End comes first enables the window; an End after a cancel finds
    // open_ false and does nothing.
    if (open_) EnableMainWindow(true);
    open_ = false;
}

void PrintProgress::End() {
    if (open_) EnableMainWindow(true);
    open_ = false;
}

bool PrintProgress::AbortProcedure(const std::function<bool()>& dispatchOne) {
    // The flag is tested before each dispatch, so a message that cancels stops the loop.
    while (!aborted_ && dispatchOne && dispatchOne()) {
    }
    return !aborted_;
}

std::function<bool()> PrintProgress::MakeAbortProcedure(std::function<bool()> dispatchOne) {
    // The callable captures this object by pointer, so the object must outlive it.
    return [this, pump = std::move(dispatchOne)] { return AbortProcedure(pump); };
}

std::string PrintProgress::CopyText(int copy, int copies) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%3d of %3d", copy, copies);
    return buf;
}

std::string PrintProgress::PageText(long page) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5ld", page);
    return buf;
}

}  // namespace qv
