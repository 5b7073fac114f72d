// Texts cross into Qt here: the engines keep code page 1252, the widgets show Unicode.
#pragma once

#include <QString>
#include <string>

#include "common/cp1252.h"

namespace tessalin {

inline QString ToQ(const std::string& cp1252) { return QString::fromStdString(qv::Cp1252ToUtf8(cp1252)); }
inline std::string FromQ(const QString& text) { return qv::Utf8ToCp1252(text.toStdString()); }

}  // namespace tessalin
