// Text a student's code printed, made safe to show on a terminal or in a spreadsheet:
// every control character and escape sequence shown as letters (ESC as \x1b, a tab as
// \t), never sent; UTF-8 kept where it is valid and not a control or a direction mark.
#pragma once

#include <string>
#include <string_view>

namespace console {

// `keepNewlines`: line ends stay line ends (for what is shown line by line).
std::string VisibleText(std::string_view text, bool keepNewlines = false);

}  // namespace console
