/*
 * Lists printers, reads and changes their page settings, and creates the device a job is drawn on,
 * using CUPS for real queues and built-in answers for the PDF printer. Page settings start from a
 * queue's defaults, take on requests or the user's choices, and then serve both to measure the
 * page and, as job options, to submit the finished PDF. Each function opens its own server
 * connection, so nothing is shared between calls except CUPS's last error, which must be read
 * before another CUPS call replaces it.
 */
#include "printcore/printers.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "common/cp1252.h"
#include "pdf/cairodevice.h"
#include "pdf/pdfdevice.h"

namespace qv {

namespace {

// Both names contain the word PaperSizeOf looks for, so a paper code turned into a name by
// MediaName can be turned back into the same code.
constexpr const char* kLetterMedia = "na_letter_8.5x11in";
constexpr const char* kLegalMedia = "na_legal_8.5x14in";

// A connection to the print server, closed at the end of the scope. Empty when the
// server cannot be reached.
class Server {
public:
    // The connection is blocking, and the attempt is given up after 5000 milliseconds.
    Server() { http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr); }
    ~Server() {
        if (http_) httpClose(http_);
    }
    // A copy would close the same connection a second time.
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    http_t* http() const { return http_; }
    explicit operator bool() const { return http_ != nullptr; }

private:
    http_t* http_ = nullptr;
};

// One destination with its capabilities, freed at the end of the scope.
class Destination {
public:
    // "office/draft" is split at the first slash into queue "office" and instance "draft"; without
    // a slash the instance is passed as null. The connection is borrowed, so the Server must
    // outlive this object; callers declare it first. With no connection, `dest_` stays null and
    // the other methods cope with that.
    Destination(http_t* http, const std::string& name) : http_(http) {
        if (!http) return;
        std::string queue = name, instance;
        size_t slash = name.find('/');
        if (slash != std::string::npos) {
            queue = name.substr(0, slash);
            instance = name.substr(slash + 1);
        }
        dest_ = cupsGetNamedDest(http, queue.c_str(), instance.empty() ? nullptr : instance.c_str());
    }
    ~Destination() {
        if (info_) cupsFreeDestInfo(info_);
        if (dest_) cupsFreeDests(1, dest_);
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    cups_dest_t* dest() const { return dest_; }
    // The capabilities are fetched on first use and kept, since many callers need only the
    // destination. After a failed fetch the pointer stays null and the next call tries again.
    cups_dinfo_t* info() {
        if (!info_ && dest_) info_ = cupsCopyDestInfo(http_, dest_);
        return info_;
    }
    std::string Option(const char* name) const {
        const char* v = dest_ ? cupsGetOption(name, dest_->num_options, dest_->options) : nullptr;
        return v ? v : "";
    }
    ipp_attribute_t* Default(const char* option) {
        return info() ? cupsFindDestDefault(http_, dest_, info_, option) : nullptr;
    }
    // True unless the printer lists what it supports for `option` and `value` is
    // not among it.
    bool Allows(const char* option, const char* value) {
        // Missing capabilities count as permission, so a queue that reports nothing does not block
        // a request.
        if (!info() || !cupsFindDestSupported(http_, dest_, info_, option)) return true;
        return cupsCheckDestSupported(http_, dest_, info_, option, value) != 0;
    }

private:
    http_t* http_ = nullptr;
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};

std::string LastServerError() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "The print server cannot be reached.";
}

PrinterInfo PdfPrinterInfo(const std::string& name) {
    PrinterInfo p;
    p.name = name;
    p.port = "PDF file";
    p.driver = "Quorvanta PDF";
    p.description = "Writes PDF files";
    p.isPdf = true;
    return p;
}

// The codes used throughout are 1 for letter, 5 for legal and 0 for anything else. The search
// minds case, which is why the plain names "Letter" and "Legal" are compared separately.
int PaperSizeOf(const std::string& media) {
    if (media.find("letter") != std::string::npos || media == "Letter") return 1;
    if (media.find("legal") != std::string::npos || media == "Legal") return 5;
    return 0;
}

// Codes 1 and 5 decide the name by themselves; `media` counts only for other codes. A4 has code 0
// and keeps its own media name, while code 0 with no name falls back to letter.
std::string MediaName(const PageSettings& s) {
    if (s.paperSize == 5) return kLegalMedia;
    if (s.paperSize == 1) return kLetterMedia;
    return s.media.empty() ? std::string(kLetterMedia) : s.media;
}

// Submits a finished PDF document to a queue as one job.
class PrinterDevice : public CairoDevice {
public:
    PrinterDevice(std::string name, PageSettings settings, const PageMeasures& measures, UserInterface& ui,
                  std::shared_ptr<FontLibrary> fonts)
        : CairoDevice(measures, ui, std::move(fonts)), name_(std::move(name)), settings_(std::move(settings)) {}

protected:
    // Sends the document in four steps: create the job, start the document, write the data,
    // finish. Each step runs only if the one before succeeded, and the result is true only when
    // the last one did. The connection is opened here, not when the device is created, so a queue
    // that has gone since then is noticed now.
    bool Deliver(std::string&& pdf) override {
        Server server;
        Destination d(server.http(), name_);
        if (!server || !d.dest()) {
            ui().Tell("Quorvanta - Print Error",
                      "The document could not be sent to the printer " + name_ + ":\n" + LastServerError(),
                      Icon::Error);
            return false;
        }
        cups_option_t* options = nullptr;
        int count = 0;
        // cupsAddOption replaces an option of the same name, so an extra option, coming last in
        // JobOptions, wins over an earlier one.
        for (const auto& [k, v] : settings_.JobOptions()) count = cupsAddOption(k.c_str(), v.c_str(), count, &options);
        std::string title = DocumentName().empty() ? std::string("Quorvanta") : DocumentName();
        int job = 0;
        bool ok = cupsCreateDestJob(server.http(), d.dest(), d.info(), &job, title.c_str(), count, options) ==
                      IPP_STATUS_OK &&
                  job > 0;
        if (ok)
            ok = cupsStartDestDocument(server.http(), d.dest(), d.info(), job, title.c_str(), CUPS_FORMAT_PDF, 0,
                                       nullptr, 1) == HTTP_STATUS_CONTINUE;
        if (ok) ok = cupsWriteRequestData(server.http(), pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
        if (ok) ok = cupsFinishDestDocument(server.http(), d.dest(), d.info()) == IPP_STATUS_OK;
        if (!ok && job > 0) {
            // The text is copied before the cancel, which is itself a server request and would
            // replace the last error. The cancel keeps a half-sent job from staying in the queue.
            std::string error = LastServerError();
            cupsCancelDestJob(server.http(), d.dest(), job);
            ui().Tell("Quorvanta - Print Error",
                      "The document could not be sent to the printer " + name_ + ":\n" + error, Icon::Error);
        } else if (!ok) {
            ui().Tell("Quorvanta - Print Error",
                      "The document could not be sent to the printer " + name_ + ":\n" + LastServerError(),
                      Icon::Error);
        }
        // Reached on success and failure alike, since the option array belongs to this function.
        cupsFreeOptions(count, options);
        return ok;
    }

private:
    std::string name_;
    PageSettings settings_;
};

}  // namespace

// ---------------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> PageSettings::JobOptions() const {
    // A setting is sent only when its flag is set; otherwise the queue's own default applies. In
    // IPP, orientation 3 is portrait and 4 is landscape.
    std::vector<std::pair<std::string, std::string>> out;
    if (hasPaperSize) out.emplace_back("media", MediaName(*this));
    if (hasOrientation) out.emplace_back("orientation-requested", orientation == 2 ? "4" : "3");
    if (hasDuplex)
        out.emplace_back("sides", duplex == 2   ? "two-sided-long-edge"
                                  : duplex == 3 ? "two-sided-short-edge"
                                                : "one-sided");
    for (const auto& option : extraOptions) out.push_back(option);
    return out;
}

// Goes by the values alone and ignores the has... flags, unlike JobOptions.
unsigned PageSettings::PdfRequests() const {
    unsigned r = 0;
    if (paperSize == 5) r |= kRequestLegal;
    if (orientation == 2) r |= kRequestLandscape;
    return r;
}

std::vector<std::string> EnumeratePrinters() {
    std::vector<std::string> names;
    Server server;
    if (server) {
        cups_dest_t* dests = nullptr;
        int n = cupsGetDests2(server.http(), &dests);
        for (int i = 0; i < n; ++i) {
            std::string name = dests[i].name;
            if (dests[i].instance) name += std::string("/") + dests[i].instance;
            // A queue that bears the PDF printer's name is left out, so that name stands in the
            // list once, for the built-in printer added at the end. When the server cannot be
            // reached, the list holds just that one.
            if (!IsPdfPrinterName(name)) names.push_back(name);
        }
        cupsFreeDests(n, dests);
    }
    names.push_back(kPdfPrinterName);
    return names;
}

bool GetDefaultPrinterName(std::string& name) {
    name.clear();
    Server server;
    if (!server) return false;
    // A null name asks CUPS for the default destination. The result is false both when there is
    // none and when the server cannot be reached.
    cups_dest_t* dest = cupsGetNamedDest(server.http(), nullptr, nullptr);
    if (!dest) return false;
    name = dest->name;
    if (dest->instance) name += std::string("/") + dest->instance;
    cupsFreeDests(1, dest);
    return !name.empty();
}

// With names {A, B} a default of B selects 1, and a default of C is appended and selects 2.
// Without a default the first name is selected; an empty list then leaves `selected` as
// PrinterChoice sets it up.
PrinterChoice SelectDefaultPrinter(std::vector<std::string> names, const std::optional<std::string>& defaultName) {
    PrinterChoice c;
    c.names = std::move(names);
    if (defaultName) {
        auto it = std::find(c.names.begin(), c.names.end(), *defaultName);
        if (it == c.names.end()) {
            c.names.push_back(*defaultName);
            c.selected = static_cast<int>(c.names.size()) - 1;
        } else {
            c.selected = static_cast<int>(it - c.names.begin());
        }
    } else if (!c.names.empty()) {
        c.selected = 0;
    }
    return c;
}

PrinterChoice ListPrinters(UserInterface& ui) {
    std::string def;
    std::optional<std::string> defaultName;
    if (GetDefaultPrinterName(def)) defaultName = def;
    PrinterChoice c = SelectDefaultPrinter(EnumeratePrinters(), defaultName);
    // Details are fetched for the selected printer alone. If that fails, `info` is empty but the
    // list and the selection are still returned.
    if (c.selected >= 0) c.info = GetPrinterInfo(c.names[static_cast<size_t>(c.selected)], ui);
    return c;
}

std::optional<PrinterInfo> GetPrinterInfo(const std::string& name, UserInterface& ui) {
    if (IsPdfPrinterName(name)) return PdfPrinterInfo(name);
    Server server;
    if (!server) {
        ui.Tell("Open Printer", LastServerError(), Icon::Information);
        return std::nullopt;
    }
    Destination d(server.http(), name);
    if (!d.dest()) {
        ui.Tell("Open Printer", LastServerError(), Icon::Information);
        return std::nullopt;
    }
    PrinterInfo p;
    p.name = name;
    p.port = d.Option("device-uri");
    if (p.port.empty()) p.port = d.Option("printer-uri-supported");
    // The server's texts are UTF-8; the suite's are 1252.
    p.location = Utf8ToCp1252(d.Option("printer-location"));
    p.driver = Utf8ToCp1252(d.Option("printer-make-and-model"));
    p.description = Utf8ToCp1252(d.Option("printer-info"));
    std::string def;
    // The default's name is asked for, over a second connection, only when the destination is not
    // itself marked as default.
    p.isDefault = d.dest()->is_default != 0 || (GetDefaultPrinterName(def) && def == name);
    return p;
}

std::optional<PageSettings> GetPageSettings(const std::string& name, UserInterface& ui) {
    PageSettings s;
    s.printer = name;
    if (IsPdfPrinterName(name)) {
        // The PDF printer has no server defaults to read: the flags are set and the values stay as
        // PageSettings initialises them.
        s.hasOrientation = s.hasPaperSize = s.hasDuplex = true;
        return s;
    }
    Server server;
    Destination d(server.http(), name);
    if (!server || !d.dest()) {
        ui.Tell("Open Printer", LastServerError(), Icon::Information);
        return std::nullopt;
    }
    // This and the two blocks below set a flag only when the queue reports a default. A value it
    // does not report keeps its initial setting and is not sent with the job.
    if (ipp_attribute_t* a = d.Default(CUPS_MEDIA)) {
        if (const char* v = ippGetString(a, 0, nullptr)) {
            s.media = v;
            s.paperSize = PaperSizeOf(s.media);
            s.hasPaperSize = true;
        }
    }
    if (ipp_attribute_t* a = d.Default(CUPS_ORIENTATION)) {
        int v = ippGetInteger(a, 0);
        // IPP's 4 and 5 are the two landscape directions; both become 2, and every other value
        // becomes 1.
        s.orientation = (v == 4 || v == 5) ? 2 : 1;
        s.hasOrientation = true;
    }
    if (ipp_attribute_t* a = d.Default(CUPS_SIDES)) {
        const char* v = ippGetString(a, 0, nullptr);
        std::string sides = v ? v : "";
        s.duplex = sides == CUPS_SIDES_TWO_SIDED_PORTRAIT ? 2 : sides == CUPS_SIDES_TWO_SIDED_LANDSCAPE ? 3 : 1;
        s.hasDuplex = true;
    }
    return s;
}

// Requests only add to the settings: a bit that is not set leaves its field alone and never turns
// a setting off. A request the printer rules out is dropped without a message, so the caller must
// look at the returned settings to see what was granted.
PageSettings ApplyPageSettings(const PageSettings& settings, unsigned requests) {
    PageSettings s = settings;
    Server server;
    std::unique_ptr<Destination> d;
    if (!IsPdfPrinterName(settings.printer) && server)
        d = std::make_unique<Destination>(server.http(), settings.printer);
    // For the PDF printer, an unreachable server or an unknown queue there is nobody to ask, and
    // the request is granted.
    auto allows = [&](const char* option, const char* value) { return !d || !d->dest() || d->Allows(option, value); };
    if ((requests & kRequestLandscape) && allows(CUPS_ORIENTATION, CUPS_ORIENTATION_LANDSCAPE)) {
        s.orientation = 2;
        s.hasOrientation = true;
    }
    if ((requests & kRequestLegal) && allows(CUPS_MEDIA, kLegalMedia)) {
        // Code and media name are changed together, because MediaName goes by the code while other
        // readers may use the name.
        s.paperSize = 5;
        s.media = kLegalMedia;
        s.hasPaperSize = true;
    }
    if ((requests & kRequestDuplex) && allows(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_PORTRAIT)) {
        s.duplex = 2;
        s.hasDuplex = true;
    }
    return s;
}

PageSettings PdfConverterPageSettings(const PdfConverter& converter) {
    PageSettings s;
    s.printer = converter.printerName.empty() ? std::string(kPdfPrinterName) : converter.printerName;
    s.orientation = converter.landscape() ? 2 : 1;
    s.paperSize = converter.legal() ? 5 : 1;
    s.hasOrientation = s.hasPaperSize = s.hasDuplex = true;
    return s;
}

PageMeasures PrinterPageMeasures(const std::string& name, const PageSettings& settings) {
    if (IsPdfPrinterName(name)) return PdfPageMeasures(settings.PdfRequests());
    int dpi = 600;
    // Sheet and margins in hundredths of a millimetre, portrait.
    int width = 21590, length = settings.paperSize == 5 ? 35560 : 27940;
    int quarter = 635;
    int left = quarter, right = quarter, top = quarter, bottom = quarter;
    Server server;
    if (server) {
        Destination d(server.http(), name);
        if (d.dest()) {
            if (ipp_attribute_t* a = d.Default("printer-resolution")) {
                ipp_res_t units;
                int y = 0;
                int x = ippGetResolution(a, 0, &y, &units);
                // 236 dots per centimetre become 236 * 254 / 100 = 599 dpi.
                if (units == IPP_RES_PER_CM) x = x * 254 / 100;
                // A resolution outside 72 to 4800 is ignored and 600 stays. The horizontal figure
                // serves for both axes.
                if (x >= 72 && x <= 4800) dpi = x;
            }
            cups_size_t size{};
            std::string media = MediaName(settings);
            // CUPS gives sizes in hundredths of a millimetre too, so they are taken over
            // unconverted. Sheet and margins are replaced together or not at all, which keeps them
            // from being mixed between two sources.
            if (d.info() && cupsGetDestMediaByName(server.http(), d.dest(), d.info(), media.c_str(),
                                                   CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
                width = size.width;
                length = size.length;
                left = size.left;
                right = size.right;
                top = size.top;
                bottom = size.bottom;
            }
        }
    }
    // An inch is 2540 hundredths of a millimetre; adding 1270, half of that, rounds to the nearest
    // unit. At 600 dpi 21590 gives 5100 and 635 gives 150. The product is made in long long so
    // that a long sheet at a high resolution does not overflow.
    auto units = [dpi](int hundredthsMm) {
        return static_cast<int>((static_cast<long long>(hundredthsMm) * dpi + 1270) / 2540);
    };
    PageMeasures m;
    m.dpiX = m.dpiY = dpi;
    if (settings.orientation == 2) {
        // The sheet turned a quarter to the left: its bottom edge is now on the left.
        m.physicalWidth = units(length);
        m.physicalHeight = units(width);
        m.marginLeft = units(bottom);
        m.marginTop = units(left);
        m.printableWidth = units(length - top - bottom);
        m.printableHeight = units(width - left - right);
    } else {
        m.physicalWidth = units(width);
        m.physicalHeight = units(length);
        m.marginLeft = units(left);
        m.marginTop = units(top);
        m.printableWidth = units(width - left - right);
        m.printableHeight = units(length - top - bottom);
    }
    return m;
}

// Returns null, after telling the user, when the queue cannot be found; callers must check for
// that. The PDF printer is handled without any server.
std::unique_ptr<PrintDevice> CreateDeviceForPrinter(const std::string& name, const PageSettings& settings,
                                                    UserInterface& ui, std::shared_ptr<FontLibrary> fonts) {
    if (IsPdfPrinterName(name)) return std::make_unique<PdfDevice>(ui, settings.PdfRequests(), std::move(fonts));
    {
        // The inner scope closes this connection before PrinterPageMeasures opens its own.
        Server server;
        Destination d(server.http(), name);
        if (!server || !d.dest()) {
            ui.Tell("Quorvanta - Unexpected Error", "Error returned from CreateDC", Icon::Error);
            return nullptr;
        }
    }
    return std::make_unique<PrinterDevice>(name, settings, PrinterPageMeasures(name, settings), ui, std::move(fonts));
}

// Must be called straight after the failure, since both CUPS's last error and errno are
// overwritten by later calls. Statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are IPP's successes; in
// that case errno supplies the text, or a general sentence when it is 0.
void ShowLastError(UserInterface& ui, const std::string& caption) {
    std::string text;
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        text = LastServerError();
    else
        text = errno ? std::strerror(errno) : "The operation failed.";
    ui.Tell(caption, text, Icon::Information);
}


namespace {

// The values of one supported-values attribute as job-option texts.
std::vector<std::string> OptionValues(ipp_attribute_t* attr) {
    std::vector<std::string> out;
    if (!attr) return out;
    int count = ippGetCount(attr);
    for (int i = 0; i < count; ++i) {
        std::string v;
        switch (ippGetValueTag(attr)) {
            case IPP_TAG_ENUM:
            case IPP_TAG_INTEGER: v = std::to_string(ippGetInteger(attr, i)); break;
            case IPP_TAG_RESOLUTION: {
                int yres = 0;
                ipp_res_t units = IPP_RES_PER_INCH;
                int xres = ippGetResolution(attr, i, &yres, &units);
                v = std::to_string(xres) + "x" + std::to_string(yres) + (units == IPP_RES_PER_INCH ? "dpi" : "dpcm");
                break;
            }
            default:
                // A null string leaves `v` empty, and the test below then skips it.
                if (const char* t = ippGetString(attr, i, nullptr)) v = t;
        }
        // Custom-size ranges are not a choice a list can offer.
        if (!v.empty() && v.rfind("custom_", 0) != 0 && std::find(out.begin(), out.end(), v) == out.end())
            out.push_back(v);
    }
    return out;
}

}  // namespace

// An empty optional means the printer could not be asked, and the user has been told; an empty
// list means it was asked but offers no choices.
std::optional<std::vector<PrinterOption>> GetPrinterOptions(const std::string& name, UserInterface& ui) {
    std::vector<PrinterOption> out;
    if (IsPdfPrinterName(name)) {
        out.push_back({CUPS_MEDIA, {kLetterMedia, kLegalMedia}, kLetterMedia});
        out.push_back(
            {CUPS_ORIENTATION, {CUPS_ORIENTATION_PORTRAIT, CUPS_ORIENTATION_LANDSCAPE}, CUPS_ORIENTATION_PORTRAIT});
        return out;
    }
    Server server;
    Destination d(server.http(), name);
    if (!server || !d.dest() || !d.info()) {
        ui.Tell("Open Printer", LastServerError(), Icon::Information);
        return std::nullopt;
    }
    for (const char* option :
         {CUPS_MEDIA, CUPS_SIDES, CUPS_ORIENTATION, CUPS_PRINT_COLOR_MODE, CUPS_PRINT_QUALITY, "printer-resolution"}) {
        PrinterOption o;
        o.name = option;
        o.values = OptionValues(cupsFindDestSupported(server.http(), d.dest(), d.info(), option));
        // With fewer than two values there is nothing to choose, so the option is left out.
        if (o.values.size() < 2) continue;
        std::vector<std::string> def = OptionValues(d.Default(option));
        // When the queue names no default, the first supported value stands in for it.
        o.defaultValue = def.empty() ? o.values.front() : def.front();
        out.push_back(std::move(o));
    }
    return out;
}

// Turns chosen option texts back into settings, starting from a copy of `base`. Paper, sides and
// orientation update their code and flag; other options go to `extraOptions` as they are. Choices
// are applied in order, so a later one for the same option wins.
PageSettings SettingsWithChoices(const PageSettings& base,
                                 const std::vector<std::pair<std::string, std::string>>& choices) {
    PageSettings s = base;
    for (const auto& [option, value] : choices) {
        if (option == CUPS_MEDIA) {
            s.media = value;
            // A size other than letter or legal gets code 0, and MediaName then returns the chosen
            // name kept in `media`.
            s.paperSize = PaperSizeOf(value);
            s.hasPaperSize = true;
        } else if (option == CUPS_SIDES) {
            s.duplex = value == CUPS_SIDES_TWO_SIDED_PORTRAIT ? 2 : value == CUPS_SIDES_TWO_SIDED_LANDSCAPE ? 3 : 1;
            s.hasDuplex = true;
        } else if (option == CUPS_ORIENTATION) {
            // "5" is the other landscape direction, treated here as in GetPageSettings.
            s.orientation = value == CUPS_ORIENTATION_LANDSCAPE || value == "5" ? 2 : 1;
            s.hasOrientation = true;
        } else {
            // An option already present is changed in place, so each name is held once. The lambda
            // captures `option` under a new name because a structured binding cannot be captured
            // directly before C++20.
            auto it = std::find_if(s.extraOptions.begin(), s.extraOptions.end(),
                                   [&name = option](const auto& o) { return o.first == name; });
            if (it != s.extraOptions.end())
                it->second = value;
            else
                s.extraOptions.emplace_back(option, value);
        }
    }
    return s;
}

}  // namespace qv
