// The questions asked of the terminal at start, and what their answers (decoded by the
// key decoder as TerminalReply events) say. Each answer goes to whoever asked: autowrap's
// to the session's modes, which put it back at the end; the others to the backend.
#pragma once

#include <optional>

#include "console/terminal/input_event.h"

namespace console {

// DECRQM for synchronized output (private mode 2026) and for autowrap (mode 7): a terminal
// that knows a mode answers `CSI ? mode ; state $ y`. One that does not ignores the
// question, and nothing waits for an answer.
inline constexpr int kSynchronizedOutputMode = 2026;
inline constexpr int kAutowrapMode = 7;
inline constexpr char kAskSynchronizedOutput[] = "\x1b[?2026$p";
inline constexpr char kAskAutowrap[] = "\x1b[?7$p";

// XTGETTCAP for `rep` (REP, ECMA-48's repeat of the last glyph, `CSI n b`): a terminal that
// has it answers `DCS 1 + r 726570 = ... ST`, one that does not `DCS 0 + r ... ST`, one that
// does not know the question ignores it (a DCS runs to its ST), and nothing waits.
inline constexpr char kAskRepeat[] = "\x1bP+q726570\x1b\\";

// Draws a shade block at the start of row 2 and asks where the cursor went (CPR). The
// answer's column says how wide the terminal draws such glyphs: 2 after one cell, 3 after
// two. On a one-row terminal the block lands on row 1; the column still tells. Meant to go
// out before the first picture, which clears the block away.
inline constexpr char kAskGlyphWidth[] = "\x1b[2H\u2592\x1b[6n";

// The cursor question alone, asked last where no glyph width is asked: its answer, which
// every terminal gives, comes after the answers to all the questions before it, so that
// once it is in none of them is still on the way.
inline constexpr char kAskPosition[] = "\x1b[6n";

// What a reply says of the glyph width: true when the block took two cells or more.
inline std::optional<bool> WideGlyphsFrom(const TerminalReply& reply) {
  if (reply.kind != TerminalReply::Kind::kCursorPosition) return std::nullopt;
  return reply.second != 2;
}

// Whether a reply says the terminal has synchronized output: the mode is known to it,
// set, reset or permanently set.
inline bool SynchronizedOutputFrom(const TerminalReply& reply) {
  return reply.kind == TerminalReply::Kind::kMode && reply.first == kSynchronizedOutputMode &&
         (reply.second == mode_state::kSet || reply.second == mode_state::kReset ||
          reply.second == mode_state::kPermanentlySet);
}

// Whether a reply says the terminal has REP.
inline bool RepeatFrom(const TerminalReply& reply) {
  return reply.kind == TerminalReply::Kind::kRepeat;
}

// What a reply says autowrap was before the program turned it off: nullopt when the reply
// is about something else or the terminal does not know the mode.
inline std::optional<bool> AutowrapFoundFrom(const TerminalReply& reply) {
  if (reply.kind != TerminalReply::Kind::kMode || reply.first != kAutowrapMode) {
    return std::nullopt;
  }
  if (reply.second == mode_state::kSet || reply.second == mode_state::kPermanentlySet) return true;
  if (reply.second == mode_state::kReset || reply.second == mode_state::kPermanentlyReset) {
    return false;
  }
  return std::nullopt;
}

}  // namespace console
