// The Backend on a real terminal: frames go out as the renderer's diffs, one write each;
// keys come in through the key decoder; time is CLOCK_MONOTONIC.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "console/backend.h"
#include "console/key_decoder.h"
#include "console/renderer.h"
#include "console/terminal_session.h"

namespace console {

class TerminalBackend final : public Backend {
 public:
  // Draws the first picture: a blank screen in the startup attribute.
  explicit TerminalBackend(TerminalSession& session);

  void Present(const Frame& frame) override;
  void WaitForKeys(std::optional<Micros> deadline, std::vector<KeyEvent>& keys) override;
  void SleepUntil(Micros deadline) override;
  Micros Now() override;
  TimeOfDay ReadTimeOfDay() override;
  bool BreakSignalled() override { return session_.break_signalled(); }

 private:
  // Blocks until input, a wake-up, the decoder's Esc deadline or `until` (nullopt: no
  // limit), whichever comes first, then takes in what arrived. With `until` already past
  // it only looks.
  void WaitOnce(std::optional<Micros> until);
  void ReadInput();
  void TakeKeys(const std::vector<KeyEvent>& decoded);

  TerminalSession& session_;
  RenderOptions options_;
  TerminalImage shown_;
  KeyDecoder decoder_;
  std::deque<KeyEvent> queue_;
  // False after end of input or a read error: fd 0 is no longer polled, so a closed
  // terminal cannot make every wait return at once.
  bool input_open_ = true;
};

}  // namespace console
