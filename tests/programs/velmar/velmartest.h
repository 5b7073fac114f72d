// Helpers of the velmar window tests: a windowed host whose printers are fixed and
// whose printer output is recorded, and a user interface whose file choice is
// scripted (the real file dialog is a thin adapter tested on its own).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "desktop/qtui.h"
#include "programs/velmar/qthost.h"
#include "tests/fullpage/fptest.h"

namespace velmartest {

class FilesUi : public qv::QtUserInterface {
public:
    using QtUserInterface::QtUserInterface;
    std::deque<std::vector<std::string>> choices;
    std::vector<std::string> captions;
    std::vector<std::string> ChooseOpenFiles(const std::string& caption, const std::string&,
                                             const std::string&) override {
        captions.push_back(caption);
        if (choices.empty()) return {};
        auto c = choices.front();
        choices.pop_front();
        return c;
    }
};

class RecordingQtHost : public qv::QtVelmarHost {
public:
    RecordingQtHost(qv::QtUserInterface& ui, const qv::VelmarCommandLine& cl, QWidget* main)
        : QtVelmarHost(ui, cl, main), ui_(ui), fonts_(std::make_shared<qv::FontLibrary>()) {}

    std::vector<std::string> printers{"Office Laser", qv::kPdfPrinterName};
    std::vector<qv::OutputRequest> outputs;
    std::vector<std::string> transcripts;  // the progress dialog's transcript, per job
    std::vector<std::string> recording;    // the last printer job's drawing
    int pagesSeen = 0;

    std::vector<std::string> Printers() override { return printers; }
    std::string DefaultPrinter() override { return "Office Laser"; }
    std::string PrinterPort(const std::string& name) override { return name + " port"; }
    std::unique_ptr<qv::PrintDevice> CreateOutput(const qv::OutputRequest& r) override {
        outputs.push_back(r);
        if (r.pdf) return QtVelmarHost::CreateOutput(r);  // the real PDF device
        return std::make_unique<fptest::CapturedRecording>(qv::RecordingDevice::DefaultMeasures(), fonts_, &recording);
    }
    void ShowProgress(const qv::VelmarPrintProgress& p) override {
        if (!inJob_) transcripts.push_back(p.transcript);
        inJob_ = true;
        QtVelmarHost::ShowProgress(p);
    }
    void CloseProgress() override {
        inJob_ = false;
        QtVelmarHost::CloseProgress();
    }

private:
    bool inJob_ = false;
    qv::QtUserInterface& ui_;
    std::shared_ptr<qv::FontLibrary> fonts_;
};

}  // namespace velmartest
