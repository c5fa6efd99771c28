#include "console/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "console/cp437.h"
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

void WebBackend::WaitOnce(std::optional<Micros> deadline) {
  // Without a deadline the page sets no timer at all. A deadline is rounded up to whole
  // milliseconds: a browser timer never fires early, so one wait reaches it.
  double timeout_ms = -1;
  if (deadline) {
    const auto left = static_cast<double>(*deadline - Now()) / kMicrosPerMilli;
    if (left <= 0) return;
    timeout_ms = std::ceil(left);
  }
  web_wait(timeout_ms);
}

bool WebBackend::TakeBrowserKey(const BrowserKey& browser_key) {
  const auto key = KeyForBrowserKey(browser_key);
  if (!key) return false;
  if (const auto* code = std::get_if<KeyEvent>(&*key)) {
    Deliver(*code);
  } else {
    break_signalled_ = true;
  }
  return true;
}

Micros WebBackend::Now() { return static_cast<Micros>(emscripten_get_now() * kMicrosPerMilli); }

// The browser's own local time: the C library's would first look up the time zone's
// names, which costs a page's start-up milliseconds and the page a few kilobytes.
TimeOfDay WebBackend::ReadTimeOfDay() { return TimeOfDayAt(web_hundredths_since_midnight()); }

}  // namespace console
