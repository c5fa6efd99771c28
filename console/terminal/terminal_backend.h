// The Backend on a real terminal: frames go out as the renderer's diffs, one write each;
// keys come in through the key decoder; time is CLOCK_MONOTONIC.
//
// The picture occupies the top-left 80 x 25 cells of a larger terminal. A smaller one
// shows a centred notice of the size needed instead, while the program runs on and keys
// still reach it; once the terminal is large enough again, and after the process was
// stopped and continued, the whole picture is drawn afresh. A resize or a continue wakes
// a wait, which redraws and goes on waiting.
#pragma once

#include <optional>
#include <vector>

#include "console/backend.h"
#include "console/terminal/ascii_fallback.h"
#include "console/terminal/call_output.h"
#include "console/terminal/child_call.h"
#include "console/terminal/input_wait.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/renderer.h"
#include "console/terminal/terminal_session.h"

namespace console {

class TerminalBackend final : public Backend {
 public:
  // How long the end waits at most for the answers to the start's questions still on the
  // way, so that none is left for the shell to read as typed.
  static constexpr Micros kAnswerPatienceAtEnd = 100 * kMicrosPerMilli;

  // Draws the first picture: a blank screen in the startup attribute (or the size notice).
  // What guarded calls print goes to `output` (nullptr: thrown away).
  explicit TerminalBackend(TerminalSession& session, Charset charset = Charset::kUtf8,
                           CallOutput* output = nullptr);
  // Takes in the answers still on the way, waiting no longer than kAnswerPatienceAtEnd.
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const Frame& frame) override;
  // Blocks until input, a wake-up, the decoder's Esc deadline or `deadline` (nullopt: no
  // limit), whichever comes first, then takes in what arrived.
  void WaitOnce(std::optional<Micros> deadline) override { Wait(deadline); }
  Micros Now() override;
  // The wall clock's time of day as found at the start, counted on from there on the
  // monotonic clock: a timed run is never thrown by a change of the wall clock (the hour
  // of a daylight saving change, a clock set by hand or stepped by NTP), as on the PC,
  // whose BIOS counts its ticks from midnight and follows no such change either. The
  // count starts again from 0 at each of its midnights.
  TimeOfDay ReadTimeOfDay() override;
  bool BreakSignalled() override { return session_.break_signalled(); }
  // In a child process; see Backend.
  CallEnd RunGuarded(const GuardedCall& call) override;

 private:
  // WaitOnce, which also ends when `also` (-1: none) is readable, and then says so.
  bool Wait(std::optional<Micros> until, int also = -1);
  void ReadInput();
  // Reads input until the last question's answer is in, or kAnswerPatienceAtEnd is over.
  void TakeOutstandingAnswers();
  void Take(const std::vector<InputEvent>& decoded);
  void TakeReply(const TerminalReply& reply);
  // Acts on a resize or a continue that has been signalled: raw mode again after a
  // continue, then a fresh picture or the size notice.
  void FollowTerminal();
  // Reads the terminal's size and draws all of `wanted_` from a cleared screen, or the
  // size notice when the terminal is too small.
  void Redraw();
  // How a guarded call that ended by itself went; its results copied into place.
  CallEnd Conclude(const GuardedCall& call, const ChildEnd& end, const std::string& received);

  TerminalSession& session_;
  const Charset charset_;
  RenderOptions options_;
  TerminalImage shown_;
  // The last frame presented: what a redraw shows.
  Frame wanted_;
  // False while the terminal is smaller than the screen and shows the size notice.
  bool fits_ = true;
  // A reply changed how the picture must be drawn; acted on outside the read.
  bool redraw_pending_ = false;
  KeyDecoder decoder_;
  InputWait wait_;
  // False after end of input or a read error: fd 0 is no longer polled, so a closed
  // terminal cannot make every wait return at once.
  bool input_open_ = true;
  CallOutput* const output_;
  // The bytes of input still to come that were typed before raw mode, whose LF is Enter.
  std::size_t typed_ahead_left_ = 0;
  // The last midnight of the wall clock as found at the start, on the monotonic clock.
  const Micros midnight_;
};

}  // namespace console
