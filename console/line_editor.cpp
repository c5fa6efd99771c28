/*
 * Edits a line one code at a time, keeping text and echo in step: typed and copied characters go
 * through Append, erasures through EraseLast.
 */
#include "console/line_editor.h"

#include <algorithm>

namespace console {
namespace {
constexpr std::uint8_t kCtrlA = 1, kCtrlD = 4, kCtrlF = 6, kBackspace = 8, kEnter = 13, kCtrlS = 19,
                       kEsc = 27;
}  // namespace

bool LineEditor::Apply(std::uint8_t code, std::string& echo) {
  switch (code) {
    case kEnter:
      echo += "\r\n";
      return true;
    case kBackspace:
    case kCtrlS:
      EraseLast(echo);
      break;
    case kEsc:
    case kCtrlA:
      while (!line_.empty()) EraseLast(echo);
      break;
    case kCtrlD:
      CopyFromPrevious(1, echo);
      break;
    case kCtrlF:
      CopyFromPrevious(previous_.size(), echo);
      break;
    default:
      if (code >= 32) Append(static_cast<char>(code), echo);
      break;
  }
  return false;
}

void LineEditor::Append(char c, std::string& echo) {
  // At 126 characters, further ones are neither stored nor echoed.
  if (line_.size() >= kMaxLength) return;
  line_ += c;
  echo += c;
}

void LineEditor::EraseLast(std::string& echo) {
  if (line_.empty()) return;
  line_.pop_back();
  // Backspace only moves the cursor, so a space must blank the character.
  echo += "\b \b";
}

void LineEditor::CopyFromPrevious(std::size_t count, std::string& echo) {
  // The line's length is the copy position: after "ab" with previous "hello", Ctrl-D adds "l",
  // Ctrl-F "llo".
  const std::size_t from = line_.size();
  if (from >= previous_.size()) return;
  const std::size_t n = std::min(count, previous_.size() - from);
  for (std::size_t i = 0; i < n; ++i) Append(previous_[from + i], echo);
}

}  // namespace console
