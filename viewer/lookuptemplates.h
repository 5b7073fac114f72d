// The look-ups of the "Add to Job Dictionary" dialog's View menu: the general, medical
// and drug look-up templates of edit.atf, each holding the placeholder "xyzxyzxyz"
// where the translation text goes (URL-encoded). The result is opened by the desktop,
// started directly, never through a shell.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "common/settings.h"

namespace qv {

enum class LookupKind { General, Medical, Drug };

inline constexpr const char* kLookupPlaceholder = "xyzxyzxyz";

// The template of a kind as edit.atf holds it.
std::string LookupTemplate(const EditSettings& settings, LookupKind kind);

// A code page 1252 text as a URL component: UTF-8 bytes, every byte other than the
// letters, digits and "-._~" written as %XX.
std::string UrlEncode(std::string_view cp1252);

// The template with every placeholder replaced by the encoded text; empty when the
// template has no placeholder (the look-up then does nothing).
std::string FillLookupTemplate(std::string_view templ, std::string_view text);

class UserInterface;

// Opens a filled template: qv::OpenWithDesktop unless another opener is given (tests).
using DesktopOpener = std::function<bool(const std::string&)>;

// True when a filled template is a web address ("http://" or "https://", either case):
// only those are handed to the desktop, so a template cannot start a local program or
// open a local file.
[[nodiscard]] bool IsWebAddress(std::string_view target);

inline constexpr const char* kLookupCaption = "Quorvanta - Lookup";
inline constexpr const char* kLookupNotWeb = "The look-up address must start with http:// or https://.";

// Fills the template of `kind` with `text` and opens the result. False when the
// template has no placeholder (nothing is told), when the result is not a web address
// (kLookupNotWeb is told) or when nothing could be started (told too).
[[nodiscard]] bool RunLookup(const EditSettings& settings, LookupKind kind, std::string_view text, UserInterface& ui,
                             const DesktopOpener& open = nullptr);

}  // namespace qv
