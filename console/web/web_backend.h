// The console in a web page (a WebAssembly build): frames go to the page's grid of cells,
// the page's key handlers put keys straight into the console's queue (TakeBrowserKey),
// and every wait hands the browser its event loop back, so the program's blocking calls
// stay blocking calls (Asyncify unwinds and rewinds the stack around them).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/web/browser_keys.h"

namespace console {

class WebBackend final : public Backend {
 public:
  WebBackend() = default;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  void Present(const Frame& frame) override;
  // Gives the browser its event loop until the page hands over a key or `deadline` comes.
  // Keys need no looking for: the page delivers them as they come, so a deadline already
  // past returns at once.
  void WaitOnce(std::optional<Micros> deadline) override;
  Micros Now() override;
  TimeOfDay ReadTimeOfDay() override;
  // A break can only arrive while the program waits (the page's handlers run then): a
  // flag is enough.
  bool BreakSignalled() override { return break_signalled_; }

  // A key from the page (its keydown handler, its on-screen keys, typed text), straight
  // into the console's queue, or the break. False for a key the program has no code for,
  // which the page leaves to the browser.
  bool TakeBrowserKey(const BrowserKey& key);

 private:
  void ShowRow(const Frame& frame, int row);
  Frame shown_{};
  bool shown_any_ = false;
  bool break_signalled_ = false;
};

}  // namespace console
