// How a failing expectation prints the console's input events, the same in every test.
#pragma once

#include <ostream>

#include "console/terminal/input_event.h"

namespace console {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of the event types. The braces make the code an int, which prints as a number even
// where a byte would print as a character.
inline void PrintTo(const KeyEvent& key, std::ostream* os) {
  switch (key.kind) {
    case KeyEvent::Kind::kCode:
      *os << "Code(" << int{key.code} << ")";
      return;
    case KeyEvent::Kind::kExtended:
      *os << "Extended(" << int{key.code} << ")";
      return;
  }
}

inline void PrintTo(const BreakEvent&, std::ostream* os) { *os << "Break"; }

inline void PrintTo(const TerminalReply& reply, std::ostream* os) {
  // Any kind but kMode and kRepeat prints as a cursor position.
  const char* name = reply.kind == TerminalReply::Kind::kMode     ? "Mode("
                     : reply.kind == TerminalReply::Kind::kRepeat ? "Repeat("
                                                                  : "CursorPosition(";
  *os << name << reply.first << ", " << reply.second << ")";
}

}  // namespace console
