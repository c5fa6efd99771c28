#include "console/terminal/terminal_modes.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "console/terminal/system_call.h"
#include "console/terminal/terminal_queries.h"

#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {

std::optional<WindowSize> QueryWindowSize(int fd) {
  winsize size{};
  if (Retried([&] { return ioctl(fd, TIOCGWINSZ, &size); }) != 0 || size.ws_row == 0 ||
      size.ws_col == 0) {
    return std::nullopt;
  }
  return WindowSize{size.ws_row, size.ws_col};
}

TerminalModes::TerminalModes(int in) : in_(in) {
  if (Retried([&] { return tcgetattr(in_, &saved_); }) != 0) FailSystemCall("tcgetattr");
}

void TerminalModes::EnterRaw(UndoSteps& undo) {
  // Made afresh on every try: a start in the background stops inside tcsetattr and goes on,
  // interrupted, once in the foreground.
  if (Retried([&] { return tcsetattr(in_, TCSANOW, &MakeRaw()); }) != 0) {
    FailSystemCall("tcsetattr");
  }
  undo.Push([this] {
    if (InForeground()) Retried([&] { return tcsetattr(in_, TCSANOW, &saved_); });
  });
  // Keys typed before the start (during a `sleep 1; sortbench`) went through the modes as
  // found, which turn Enter's CR into LF: those bytes are counted now, so that their LF is
  // read as the Enter it was. Bytes typed since the switch are raw and counted with them
  // harmlessly, since only an LF is read otherwise, and a raw LF so soon is all but
  // impossible. A Ctrl-J typed ahead cannot be told from Enter then and counts as Enter.
  int unread = 0;
  if ((saved_.c_iflag & ICRNL) != 0 && (saved_.c_iflag & IGNCR) == 0 &&
      ioctl(in_, FIONREAD, &unread) == 0 && unread > 0) {
    typed_ahead_as_newlines_ = static_cast<std::size_t>(unread);
  }
}

void TerminalModes::ReEnterRaw() {
  if (Retried([&] { return tcsetattr(in_, TCSANOW, &MakeRaw()); }) != 0) {
    FailSystemCall("tcsetattr");
  }
}

const termios& TerminalModes::MakeRaw() {
  raw_ = saved_;
  raw_.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
#ifdef IMAXBEL
  // macOS and the BSDs: with it set, type-ahead beyond the input queue rings the bell and
  // is thrown away.
  raw_.c_iflag &= ~IMAXBEL;
#endif
  raw_.c_oflag &= ~OPOST;
  raw_.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  // On the controlling terminal, with this process in front, one signal key stays on:
  // Ctrl-C, the break, as SIGINT, so that it is seen even while the program computes.
  // Nothing is flushed when it acts: the frame being written must reach the screen whole.
  // The suspend key is off: Ctrl-Z is the key 26, as on the PC (a stop sent from outside
  // still gives the terminal back). On any other terminal the signal would go to someone
  // else's processes: Ctrl-C is then read as a byte, and the decoder makes it the break.
  if (tcgetpgrp(in_) == getpgrp()) {
    raw_.c_lflag |= ISIG | NOFLSH;
    raw_.c_cc[VINTR] = 0x03;
    raw_.c_cc[VQUIT] = _POSIX_VDISABLE;
    raw_.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
    raw_.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  }
  // read() after poll() said readable: at least one byte, no timer.
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  return raw_;
}

bool TerminalModes::InForeground() const {
  // Not the controlling terminal (no job control on it) counts as the foreground.
  const pid_t foreground = tcgetpgrp(in_);
  return foreground == -1 || foreground == getpgrp();
}

void TerminalModes::RestoreTermios() const { tcsetattr(in_, TCSANOW, &saved_); }

std::string TerminalModes::StartBytes() { return std::string(kAskAutowrap) + kStartModes; }

bool TerminalModes::TakeReply(const TerminalReply& reply) {
  const auto found = AutowrapFoundFrom(reply);
  if (!found) return false;
  autowrap_found_off_.store(!*found, std::memory_order_relaxed);
  return true;
}

std::string_view TerminalModes::RestoreBytes() const {
  if (autowrap_found_off_.load(std::memory_order_relaxed)) {
    return {kRestoreModesWrapOff, sizeof kRestoreModesWrapOff - 1};
  }
  return {kRestoreModes, sizeof kRestoreModes - 1};
}

}  // namespace console
