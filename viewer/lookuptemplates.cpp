/*
 * Builds a look-up address from a template and the reporter's text and has it opened. The text is
 * URL-encoded, put in place of each placeholder, and the finished address is checked before the
 * opener gets it. An empty result means there is nothing to look up and ends the run without a
 * message.
 */
#include "viewer/lookuptemplates.h"

#include "common/cp1252.h"
#include "common/files.h"
#include "common/text.h"
#include "common/ui.h"

namespace qv {

std::string LookupTemplate(const EditSettings& settings, LookupKind kind) {
    switch (kind) {
        case LookupKind::General: return settings.generalLookup();
        case LookupKind::Medical: return settings.medicalLookup();
        case LookupKind::Drug: break;
    }
    return settings.drugLookup();
}

std::string UrlEncode(std::string_view cp1252) {
    std::string utf8 = Cp1252ToUtf8(cp1252);
    std::string out;
    // Unsigned, so bytes from 0x80 up compare as positive values. A space becomes %20, and an e
    // with an acute accent, C3 A9 in UTF-8, becomes two escapes.
    for (unsigned char c : utf8) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            AppendHexByte(out, c);
        }
    }
    return out;
}

std::string FillLookupTemplate(std::string_view templ, std::string_view text) {
    const std::string_view placeholder = kLookupPlaceholder;
    if (templ.find(placeholder) == std::string_view::npos) return {};
    const std::string encoded = UrlEncode(text);
    std::string out;
    size_t at = 0;
    for (;;) {
        size_t p = templ.find(placeholder, at);
        if (p == std::string_view::npos) break;
        out.append(templ.substr(at, p - at));
        out += encoded;
        // The search goes on in the template, not in the output, so text that itself contains the
        // placeholder is not expanded again.
        at = p + placeholder.size();
    }
    out.append(templ.substr(at));
    return out;
}

bool IsWebAddress(std::string_view target) {
    auto startsWith = [&](std::string_view prefix) {
        if (target.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (AsciiLower(target[i]) != prefix[i]) return false;
        }
        return true;
    };
    return (startsWith("http://") || startsWith("https://")) &&
           target.find_first_of(" \t\r\n") == std::string_view::npos;
}

bool RunLookup(const EditSettings& settings, LookupKind kind, std::string_view text, UserInterface& ui,
               const DesktopOpener& open) {
    std::string target = FillLookupTemplate(LookupTemplate(settings, kind), text);
    if (target.empty()) return false;
    if (!IsWebAddress(target)) {
        ui.Tell(kLookupCaption, kLookupNotWeb);
        return false;
    }
    bool started = open ? open(target) : OpenWithDesktop(target);
    if (!started) ui.Tell(kLookupCaption, "The web browser could not be started.");
    return started;
}

}  // namespace qv
