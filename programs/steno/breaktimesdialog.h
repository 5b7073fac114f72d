// "Break/Proceedings Time" (BREAKTIMES): the break report, shown only.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace steno {

void RunBreakTimesDialog(QWidget* parent, const std::vector<std::string>& lines);

}  // namespace steno
