#include "console/terminal/terminal_session.h"

#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {

TerminalSession::TerminalSession(int in, int out)
    : in_(in),
      out_(out),
      modes_(in),
      signals_(static_cast<const TerminalSignals::Restorer&>(*this)),
      writer_(in, out, signals_.break_flag()) {
  writer_.Open(undo_);
  signals_.Install(undo_);
  modes_.EnterRaw(undo_);
  StartModes();
}

// undo_ runs every step in reverse as it is destroyed.
TerminalSession::~TerminalSession() = default;

void TerminalSession::StartModes() {
  // Pushed first: even a start that fails half-way leaves the modes put back.
  undo_.Push([this] {
    if (!writer_.abandoned() && modes_.InForeground()) writer_.WriteLast(modes_.RestoreBytes());
  });
  writer_.WriteAll(TerminalModes::StartBytes());
}

void TerminalSession::ReEnterRawMode() {
  modes_.ReEnterRaw();
  writer_.WriteAll(TerminalModes::kStartModes);
}

void TerminalSession::RestoreFromHandler() const {
  if (!modes_.InForeground()) return;
  modes_.RestoreTermios();
  writer_.WriteLast(modes_.RestoreBytes());
}

}  // namespace console
