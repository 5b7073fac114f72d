// qvtool printers: one line per printer the print dialogs would offer,
// {"name","where","default"}; the PDF printer is always among them.
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"
#include "printcore/printers.h"
#include "qvtool/tool.h"

namespace qvtool {

// Lists the selectable printers, marking the default one. The system default, if there is one, is
// passed with the enumerated printers to SelectDefaultPrinter, whose names and selected index
// drive the output. Positional words and options are refused.
int CmdPrinters(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || !a.positional.empty() || !a.options.empty()) return UsageError(*ctx.command);
    std::string def;
    std::optional<std::string> defaultName;
    if (qv::GetDefaultPrinterName(def)) defaultName = def;
    qv::PrinterChoice choice = qv::SelectDefaultPrinter(qv::EnumeratePrinters(), defaultName);
    for (size_t i = 0; i < choice.names.size(); ++i) {
        const std::string& name = choice.names[i];
        std::optional<qv::PrinterInfo> info = qv::GetPrinterInfo(name, ctx.ui);
        PrintLine(qv::JsonObject()
                      .Str("name", name)
                      .Str("where", info ? info->where() : std::string())
                      .Bool("default", defaultName && static_cast<int>(i) == choice.selected)
                      .Done());
    }
    return 0;
}

}  // namespace qvtool
