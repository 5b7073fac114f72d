// The print-progress dialog ("PrintAbortDlg") without its window: the texts its
// controls show, the abort flag its Cancel button sets, and the abort procedure the
// drawing device calls while it produces output. The program windows draw it.
#pragma once

#include <functional>
#include <string>

namespace qv {

class PrintProgress {
public:
    static constexpr const char* kDialogName = "PrintAbortDlg";
    static constexpr const char* kFullPageCaption = "VELMAR";
    static constexpr const char* kCondensedCaption = "Tessaline";
    static constexpr const char* kSendingText = "Sending";
    static constexpr const char* kSpoolerText = "to print spooler . . .";
    static constexpr const char* kCopyLabel = "Copy :";
    static constexpr const char* kPageLabel = "Page: ";
    static constexpr const char* kCancelButton = "&Cancel";
    static constexpr int kPathControl = 1027;
    static constexpr int kCopyControl = 1028;
    static constexpr int kPageControl = 1029;

    // `enableMainWindow(false)` disables the program's main window while the dialog
    // is up, `(true)` enables it again.
    explicit PrintProgress(std::string caption, std::function<void(bool)> enableMainWindow = nullptr);

    // Before the document starts: disables the main window, clears the abort flag and
    // opens the dialog showing the transcript path.
    void Begin(const std::string& transcriptPath);
    // The copy being printed, "%3d of %3d".
    void ShowCopy(int copy, int copies);
    // The page being printed, "%5ld", shown at once.
    void ShowPage(long page);
    // A page was printed: the page text is refreshed on every fifth page (a page
    // number divisible by 5). True when it was refreshed.
    [[nodiscard]] bool PagePrinted(long page);
    // Any command in the dialog (its Cancel button): sets the abort flag, enables the
    // main window and closes the dialog.
    void Command();
    // The job ended normally: enables the main window and closes the dialog.
    void End();

    // The abort procedure: dispatches pending window messages (`dispatchOne` handles
    // one and returns false when none was pending) until none are left or the abort
    // flag is set; true to go on printing, false once the flag is set.
    [[nodiscard]] bool AbortProcedure(const std::function<bool()>& dispatchOne);
    // The same bound to a message pump, for PrintDevice::SetAbortProcedure.
    std::function<bool()> MakeAbortProcedure(std::function<bool()> dispatchOne);

    [[nodiscard]] bool aborted() const { return aborted_; }
    [[nodiscard]] bool open() const { return open_; }
    const std::string& caption() const { return caption_; }
    const std::string& pathText() const { return pathText_; }
    const std::string& copyText() const { return copyText_; }
    const std::string& pageText() const { return pageText_; }

    static std::string CopyText(int copy, int copies);
    static std::string PageText(long page);

private:
    void EnableMainWindow(bool on) {
        if (enableMainWindow_) enableMainWindow_(on);
    }

    std::string caption_;
    std::function<void(bool)> enableMainWindow_;
    bool aborted_ = false;
    bool open_ = false;
    std::string pathText_, copyText_, pageText_;
};

}  // namespace qv
