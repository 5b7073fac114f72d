// Helpers of the full-page tests: a host that records pages instead of printing, a
// reader of recordings, and small builders of transcripts and information files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/files.h"
#include "common/infofile.h"
#include "common/json.h"
#include "common/ui.h"
#include "fullpage/job.h"
#include "fullpage/preferences.h"
#include "fullpage/printflow.h"
#include "fullpage/printjob.h"
#include "fullpage/printoptions.h"
#include "pdf/pdfdevice.h"
#include "render/recording.h"
#include "tests/support/testsupport.h"

namespace fptest {

// Runs a test body inside a directory (the settings files are relative names).
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCwd() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// A recording device that hands its recording over when it goes away.
class CapturedRecording : public qv::RecordingDevice {
public:
    CapturedRecording(const qv::PageMeasures& m, std::shared_ptr<qv::FontLibrary> fonts, std::vector<std::string>* sink)
        : RecordingDevice(m, std::move(fonts)), sink_(sink) {}
    ~CapturedRecording() override { *sink_ = Lines(); }

private:
    std::vector<std::string>* sink_;
};

class TestHost : public qv::VelmarHost {
public:
    explicit TestHost(qv::UserInterface& ui) : ui_(ui), fonts_(std::make_shared<qv::FontLibrary>()) {}

    qv::BatchOptions options;
    qv::PageMeasures measures = qv::RecordingDevice::DefaultMeasures();
    std::vector<std::string> recording;
    std::vector<qv::OutputRequest> outputs;
    std::vector<std::string> printers{"Office Laser", qv::kPdfPrinterName};
    std::string defaultPrinter = "Office Laser";
    int optionsShown = 0;
    bool lastOptionsExportPdf = false;
    bool cancelOptions = false;
    bool realPdf = false;      // PDF output through the real PDF device (to a file)
    bool pdfMeasures = false;  // PDF output recorded on the PDF device's page

    int RunPrintOptions(qv::VelmarPrintOptionsDialog& d) override {
        ++optionsShown;
        d.RunPosted();
        lastOptionsExportPdf = d.Checked(qv::VelmarPrintOptionsDialog::kExportPdf);
        if (cancelOptions) return 0;
        if (!qv::ApplyBatchOptions(d, options, ui_)) return 0;
        if (!d.Command(qv::VelmarPrintOptionsDialog::kOk)) return 0;
        return d.result;
    }
    int RunPreferences(qv::VelmarPreferencesDialog& d) override {
        d.Command(qv::VelmarPreferencesDialog::kOk);
        return d.result;
    }
    std::vector<std::string> Printers() override { return printers; }
    std::string DefaultPrinter() override { return defaultPrinter; }
    std::string PrinterPort(const std::string& name) override { return name + " port"; }
    bool PrinterProperties(const std::string&, unsigned&) override { return false; }
    void OpenPrintersFolder() override {}
    void PdfOptions() override {}
    bool ConfirmFontChange(qv::PrintSettings&, const std::string&, const std::string& text) override {
        fontQuestions.push_back(text);
        return confirmFont;
    }
    bool ChooseFont(qv::InfoFont& font, bool fixedOnly) override {
        chooserFixedOnly = fixedOnly;
        if (!chosenFont) return false;
        font = *chosenFont;
        return true;
    }
    void Help(uint32_t c) override { helpContexts.push_back(c); }
    std::unique_ptr<qv::PrintDevice> CreateOutput(const qv::OutputRequest& r) override {
        outputs.push_back(r);
        if (realPdf && r.pdf) {
            qv::PageMeasures m = qv::PdfPageMeasures(r.requests);
            m.physicalWidth += r.extraWidth;
            return std::make_unique<qv::PdfDevice>(ui_, m, fonts_);
        }
        qv::PageMeasures m = (pdfMeasures && r.pdf) ? qv::PdfPageMeasures(r.requests) : measures;
        m.physicalWidth += r.extraWidth;
        return std::make_unique<CapturedRecording>(m, fonts_, &recording);
    }
    void ShowProgress(const qv::VelmarPrintProgress& p) override { progress.push_back(p); }
    void CloseProgress() override {}
    bool AbortRequested() override { return false; }
    std::optional<std::string> AskCertificatePassword() override { return std::nullopt; }

    std::vector<std::string> fontQuestions;
    bool confirmFont = true;
    std::optional<qv::InfoFont> chosenFont;
    bool chooserFixedOnly = false;
    std::vector<uint32_t> helpContexts;
    std::vector<qv::VelmarPrintProgress> progress;
    std::shared_ptr<qv::FontLibrary> fonts() { return fonts_; }

private:
    qv::UserInterface& ui_;
    std::shared_ptr<qv::FontLibrary> fonts_;
};

// ---------------------------------------------------------------------------------
// Reading a recording back.

struct FontInfo {
    int height = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    std::string face;
};

struct Drawn {
    int page = 0;  // 1-based page of the document
    int x = 0, y = 0;
    std::string text;  // code page 1252
    FontInfo font;
    uint32_t colour = 0;
    bool advances = false;  // drawn with DrawTextAdvances
};

struct Stroke {
    int page = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int penWidth = 0;
};

struct Mark {
    int id = 0, parent = 0;
    int page = 0;  // the page open when it was set (0 between pages)
    std::string text;
};

struct Link {
    int page = 0;
    std::string target;
    std::string text;  // the text drawn just before
};

struct Recording {
    std::vector<Drawn> texts;
    std::vector<Stroke> strokes;
    std::vector<Mark> marks;
    std::vector<Link> links;
    std::vector<std::string> pictures;
    std::vector<int> pageOps;  // drawing operations per page
    int pages = 0;
    int documents = 0;

    // Texts of one page, in drawing order.
    std::vector<Drawn> OnPage(int page) const {
        std::vector<Drawn> out;
        for (const Drawn& d : texts)
            if (d.page == page) out.push_back(d);
        return out;
    }
    // The first text containing `part` (optionally on one page).
    const Drawn* Find(const std::string& part, int page = 0) const {
        for (const Drawn& d : texts)
            if ((page == 0 || d.page == page) && d.text.find(part) != std::string::npos) return &d;
        return nullptr;
    }
    // The first text equal to `text` (optionally on one page).
    const Drawn* FindExact(const std::string& text, int page = 0) const {
        for (const Drawn& d : texts)
            if ((page == 0 || d.page == page) && d.text == text) return &d;
        return nullptr;
    }
    const Mark* FindMark(const std::string& text) const {
        for (const Mark& m : marks)
            if (m.text == text) return &m;
        return nullptr;
    }
};

inline Recording Parse(const std::vector<std::string>& lines) {
    Recording r;
    std::map<int, FontInfo> fonts;
    std::map<int, int> pens;
    FontInfo current;
    int pen = 0;
    int penX = 0, penY = 0;
    uint32_t colour = 0;
    bool pageOpen = false;
    std::string lastText;
    for (const std::string& line : lines) {
        qv::JsonValue v;
        if (!qv::ParseJson(line, v)) continue;
        std::string op = v.StringOr("op", "");
        auto I = [&](const char* k) { return static_cast<int>(v.IntOr(k, 0)); };
        auto B = [&](const char* k) {
            const qv::JsonValue* b = v.Find(k);
            return b && b->boolean;
        };
        if (op == "StartDocument")
            ++r.documents;
        else if (op == "StartPage") {
            ++r.pages;
            pageOpen = true;
            r.pageOps.push_back(0);
        } else if (op == "EndPage") {
            pageOpen = false;
        } else if (op == "CreateFont") {
            fonts[I("id")] = FontInfo{I("height"), I("weight"), B("italic"), B("underline"),
                                      qv::Utf8ToCp1252(v.StringOr("face", ""))};
        } else if (op == "SelectFont") {
            current = fonts.count(I("id")) ? fonts[I("id")] : FontInfo{};
        } else if (op == "CreatePen") {
            pens[I("id")] = I("width");
        } else if (op == "SelectPen") {
            pen = I("id");
        } else if (op == "SetTextColour") {
            colour = static_cast<uint32_t>(v.IntOr("colour", 0));
        } else if (op == "DrawText" || op == "DrawTextAdvances") {
            Drawn d;
            d.page = r.pages;
            d.x = I("x");
            d.y = I("y");
            d.text = qv::Utf8ToCp1252(v.StringOr("text", ""));
            d.font = current;
            d.colour = colour;
            d.advances = op == "DrawTextAdvances";
            lastText = d.text;
            r.texts.push_back(d);
            if (pageOpen) ++r.pageOps.back();
        } else if (op == "MoveTo") {
            penX = I("x");
            penY = I("y");
        } else if (op == "LineTo") {
            r.strokes.push_back({r.pages, penX, penY, I("x"), I("y"), pens.count(pen) ? pens[pen] : 1});
            penX = I("x");
            penY = I("y");
            if (pageOpen) ++r.pageOps.back();
        } else if (op == "SetBookmark") {
            r.marks.push_back({I("id"), I("parent"), pageOpen ? r.pages : 0, qv::Utf8ToCp1252(v.StringOr("text", ""))});
        } else if (op == "SetHyperlink") {
            r.links.push_back({r.pages, qv::Utf8ToCp1252(v.StringOr("target", "")), lastText});
        } else if (op == "DrawBitmap") {
            r.pictures.push_back(line);
            if (pageOpen) ++r.pageOps.back();
        }
    }
    return r;
}

// ---------------------------------------------------------------------------------
// Building a job.

// The reporter code line that starts every test transcript: a dot line, so it is
// not printed.
inline const char* kCodeLine = ". RC=TEST";

// A transcript: the code line, then `lines` joined by CR LF (a line ending in "\x8D"
// keeps that soft return instead). Paired files (.WRK) get a companion line per line:
// `stamps[i]` ("hh:mm:ss") at column 31 for text line i when given.
inline std::string TranscriptBytes(const std::vector<std::string>& lines, bool paired = false,
                                   const std::vector<std::string>& stamps = {}) {
    std::vector<std::string> all{kCodeLine};
    all.insert(all.end(), lines.begin(), lines.end());
    std::string out;
    for (size_t i = 0; i < all.size(); ++i) {
        std::string l = all[i];
        bool soft = !l.empty() && static_cast<unsigned char>(l.back()) == 0x8D;
        if (soft) l.pop_back();
        out += l;
        out += soft ? std::string("\x8D\n") : std::string("\r\n");
        if (paired) {
            std::string c;
            size_t k = i == 0 ? 0 : i - 1;
            if (k < stamps.size() && !stamps[k].empty()) c = std::string(31, ' ') + stamps[k] + " 0000";
            out += c + "\r\n";
        }
    }
    return out;
}

// Information file defaults for tests: the editing program's defaults with plain
// choices that keep the arithmetic simple.
inline qv::InfoRecord TestInfo() {
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    info.setVersion("V8");  // a current file: loading does not upgrade it
    info.setHeaderText(1, "");
    return info;
}

inline void WriteInfo(const qvtest::TempDir& dir, const qv::InfoRecord& info, const std::string& code = "TEST") {
    dir.Write(code + ".INF", std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));
}

// Prints `transcript` (a file in `dir`) with the host's options through the print
// command, as velmar does for "job=".
inline qv::AfterPrint PrintWithHost(const qvtest::TempDir& dir, const std::string& transcript, TestHost& host,
                                    qv::ScriptedUserInterface& ui, bool pdfAtStart = false) {
    ScopedCwd cwd(dir.path());
    qv::VelmarCommandLine cl;
    cl.hasJob = true;
    cl.job = transcript;
    cl.pdfAtStart = pdfAtStart;
    qv::VelmarProgram program(ui, host, cl);
    program.settings.Read();
    program.edit.Read(qv::EditSettings::kFileName);
    return qv::PrintCommand(program);
}

}  // namespace fptest
