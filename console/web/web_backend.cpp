#include "console/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "console/cp437.h"
#include "console/web/browser_keys.h"
#include "console/web/web_page.h"

namespace console {

void WebBackend::Present(const Frame& frame) {
  for (int row = 1; row <= kRows; ++row) {
    const auto* wanted = &frame.cells[(row - 1) * kColumns];
    const auto* shown = &shown_.cells[(row - 1) * kColumns];
    if (!shown_any_ || !std::equal(wanted, wanted + kColumns, shown)) ShowRow(frame, row);
  }
  if (!shown_any_ || frame.cursor_column != shown_.cursor_column ||
      frame.cursor_row != shown_.cursor_row) {
    web_show_cursor(frame.cursor_column, frame.cursor_row);
  }
  shown_ = frame;
  shown_any_ = true;
}

void WebBackend::ShowRow(const Frame& frame, int row) {
  std::string text;
  std::uint8_t attributes[kColumns];
  for (int column = 1; column <= kColumns; ++column) {
    const Cell& cell = frame.at(column, row);
    AppendCp437AsUtf8(text, cell.code);
    attributes[column - 1] = cell.attribute;
  }
  web_show_row(row, text.c_str(), attributes);
}

void WebBackend::WaitForKeys(std::optional<Micros> deadline, std::vector<KeyEvent>& keys) {
  TakePageKeys();
  while (queue_.empty() && !break_signalled_ && !(deadline && Now() >= *deadline)) {
    WaitOnce(deadline);
  }
  keys.insert(keys.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

void WebBackend::SleepUntil(Micros deadline) {
  while (Now() < deadline) WaitOnce(deadline);
}

void WebBackend::WaitOnce(std::optional<Micros> until) {
  // Without a deadline the page sets no timer at all. A deadline is rounded up to whole
  // milliseconds: a browser timer never fires early, so one wait reaches it.
  double timeout_ms = -1;
  if (until) {
    const auto left = static_cast<double>(*until - Now()) / kMicrosPerMilli;
    timeout_ms = std::max(0.0, std::ceil(left));
  }
  web_wait(timeout_ms);
  TakePageKeys();
}

void WebBackend::TakePageKeys() {
  while (const auto key = DecodeKey(web_take_key())) {
    if (key->kind == KeyEvent::Kind::kBreak) {
      break_signalled_ = true;
    } else {
      queue_.push_back(*key);
    }
  }
}

Micros WebBackend::Now() { return static_cast<Micros>(emscripten_get_now() * kMicrosPerMilli); }

TimeOfDay WebBackend::ReadTimeOfDay() { return LocalTimeOfDay(); }

const std::string& WebBackend::DescribeShownFrame() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string& text = description_;
  text.clear();
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      AppendCp437AsUtf8(text, shown_.at(column, row).code);
    }
    text += '\n';
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const std::uint8_t attribute = shown_.at(column, row).attribute;
      text += kHex[attribute >> 4];
      text += kHex[attribute & 0xF];
    }
    text += '\n';
  }
  return text;
}

}  // namespace console
