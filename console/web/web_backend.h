// The console in a web page (a WebAssembly build): frames go to the page's grid of cells,
// keys come from the page's keydown handler, and every wait hands the browser its event
// loop back, so the program's blocking calls stay blocking calls (Asyncify unwinds and
// rewinds the stack around them).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"

namespace console {

class WebBackend final : public Backend {
 public:
  WebBackend() = default;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  void Present(const Frame& frame) override;
  void WaitForKeys(std::optional<Micros> deadline, std::vector<KeyEvent>& keys) override;
  void SleepUntil(Micros deadline) override;
  Micros Now() override;
  TimeOfDay ReadTimeOfDay() override;
  // A break can only arrive while the program waits (the page's handlers run then), and
  // every wait collects it: a flag is enough.
  bool BreakSignalled() override { return break_signalled_; }

  // The last frame shown, as text for a test to compare with the page: 25 rows of UTF-8,
  // then 25 rows of each cell's attribute in two hex digits. Valid until the next call.
  const std::string& DescribeShownFrame();

 private:
  void ShowRow(const Frame& frame, int row);
  // Waits once, until a key arrives or `until` (nullopt: no deadline), then takes
  // whatever keys the page has queued.
  void WaitOnce(std::optional<Micros> until);
  void TakePageKeys();

  Frame shown_{};
  bool shown_any_ = false;
  std::vector<KeyEvent> queue_;
  bool break_signalled_ = false;
  std::string description_;
};

}  // namespace console
