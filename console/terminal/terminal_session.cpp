#include "console/terminal/terminal_session.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "console/terminal/input_wait.h"
#include "console/terminal/terminal_queries.h"

#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {
namespace {

// The one piece of process-wide state: a signal handler gets no argument, so the handlers
// find the active session through this pointer. The session sets it before installing
// its handlers and clears it after putting the previous ones back; nothing else reads it.
std::atomic<TerminalSession*> active_session{nullptr};
static_assert(std::atomic<TerminalSession*>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

void SetDefaultAction(int signal) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal, &default_action, nullptr);
}

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// A terminal call that a signal may interrupt (a continue after a stop, say), made again
// until it is not interrupted.
template <class Call>
int Retried(Call call) {
  int result;
  do {
    result = call();
  } while (result != 0 && errno == EINTR);
  return result;
}

// Async-signal-safe.
Micros MonotonicNow() { return MonotonicMicros(); }

// What a wait for room to write saw.
struct RoomWait {
  bool in_time = true;       // false once the deadline had passed
  bool input_ready = false;  // `input` (when watched) has bytes to read
};

// Waits a little for room to write on `fd`, and for input on `input` (-1: none); nullopt
// deadline: none. select, not poll: macOS's poll does not take terminal devices.
// Async-signal-safe.
RoomWait WaitForRoom(int fd, std::optional<Micros> deadline, int input = -1) {
  constexpr Micros kSlice = 50 * kMicrosPerMilli;
  Micros wait = kSlice;
  if (deadline) {
    const Micros left = *deadline - MonotonicNow();
    if (left <= 0) return {.in_time = false};
    wait = std::min(wait, left);
  }
  timeval timeout{static_cast<time_t>(wait / 1'000'000),
                  static_cast<suseconds_t>(wait % 1'000'000)};
  if (fd >= FD_SETSIZE || input >= FD_SETSIZE) {
    // A descriptor select cannot take: wait the slice out, then try the write again.
    select(0, nullptr, nullptr, nullptr, &timeout);
    return {};
  }
  fd_set writable;
  fd_set readable;
  FD_ZERO(&writable);
  FD_ZERO(&readable);
  FD_SET(fd, &writable);
  if (input >= 0) FD_SET(input, &readable);
  if (select(std::max(fd, input) + 1, &readable, &writable, nullptr, &timeout) <= 0) return {};
  return {.input_ready = input >= 0 && FD_ISSET(input, &readable)};
}

// Writes `bytes` to the non-blocking `fd`, waiting for room until `deadline`; gives the
// rest up then, or when the terminal is gone. Async-signal-safe.
void WriteBounded(int fd, const char* bytes, std::size_t size, Micros deadline) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
               WaitForRoom(fd, deadline).in_time) {
      continue;
    } else {
      return;
    }
  }
}

}  // namespace

void TerminalSession::Undo::RunAll() noexcept {
  while (!steps_.empty()) {
    try {
      steps_.back()();
    } catch (...) {
      // An undo that fails cannot be helped; the others still run.
    }
    steps_.pop_back();
  }
}

TerminalSession::TerminalSession(int in, int out) : in_(in), out_(out) {
  if (Retried([&] { return tcgetattr(in_, &saved_); }) != 0) Fail("tcgetattr");
  OpenOutput();
  MakeWakePipe();
  MakeSignalStack();
  InstallSignalHandlers();
  EnterRawMode();
  StartModes();
}

// undo_ runs every step in reverse as it is destroyed.
TerminalSession::~TerminalSession() = default;

void TerminalSession::OpenOutput() {
  write_fd_ = out_;
  char name[PATH_MAX];
  if (ttyname_r(out_, name, sizeof name) != 0) return;
  const int fd = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  write_fd_ = fd;
  write_fd_blocks_ = false;
  undo_.Push([fd] { close(fd); });
}

void TerminalSession::MakeWakePipe() {
  int fds[2];
  if (pipe(fds) != 0) Fail("pipe");
  for (const int fd : fds) {
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
      close(fds[0]);
      close(fds[1]);
      Fail("fcntl");
    }
  }
  wake_read_ = fds[0];
  wake_write_ = fds[1];
  undo_.Push([this] {
    close(wake_read_);
    close(wake_write_);
  });
}

void TerminalSession::MakeSignalStack() {
  constexpr std::size_t kSize = 64 * 1024;
  signal_stack_ = std::make_unique<char[]>(kSize);
  stack_t stack{};
  stack.ss_sp = signal_stack_.get();
  stack.ss_size = kSize;
  stack_t previous{};
  // Without it the handlers run on the program's stack, as before: worse only for overflows.
  if (sigaltstack(&stack, &previous) != 0) return;
  undo_.Push([previous] { sigaltstack(&previous, nullptr); });
}

void TerminalSession::InstallSignalHandlers() {
  TerminalSession* expected = nullptr;
  if (!active_session.compare_exchange_strong(expected, this)) {
    errno = EBUSY;
    Fail("another terminal session is active");
  }
  undo_.Push([] { active_session.store(nullptr); });
  // Ctrl-C is the program's break key however it was started: a launcher that ignores
  // SIGINT for itself does not take the key away (the kernel turns it into SIGINT).
  Handle(SIGINT, &OnInterrupt, KeepIgnored::kNo);
  Handle(SIGWINCH, &OnResize);
  Handle(SIGCONT, &OnContinue);
  Handle(SIGTSTP, &OnStop);
  // Every signal whose default action ends the process.
  for (int signal :
       {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGUSR1, SIGUSR2,
        SIGALRM, SIGPIPE, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM}) {
    Handle(signal, &OnTermination);
  }
#ifdef SIGEMT
  // macOS and the BSDs: its default action ends the process with a core.
  Handle(SIGEMT, &OnTermination);
#endif
#if defined(__linux__)
  // Linux's own, which end the process too (elsewhere SIGIO is ignored by default).
  Handle(SIGPOLL, &OnTermination);
#ifdef SIGPWR
  Handle(SIGPWR, &OnTermination);
#endif
#ifdef SIGSTKFLT
  Handle(SIGSTKFLT, &OnTermination);
#endif
#endif
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Handle(signal, &OnTermination);
#endif
}

void TerminalSession::Handle(int signal, void (*handler)(int), KeepIgnored keep_ignored) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_ONSTACK;
  // Every other signal waits while a handler runs, so a restore is never cut in half.
  sigfillset(&action.sa_mask);
  struct sigaction previous {};
  // A signal that cannot be handled is left as it is: valgrind, for one, keeps a
  // real-time signal for itself. The terminal is then not restored on that one signal,
  // which is no reason not to run at all.
  if (sigaction(signal, &action, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN && keep_ignored == KeepIgnored::kYes) {
    // Started with the signal ignored (nohup, a background job): it stays ignored.
    sigaction(signal, &previous, nullptr);
    return;
  }
  undo_.Push([signal, previous] { sigaction(signal, &previous, nullptr); });
}

void TerminalSession::EnterRawMode() {
  // Made afresh on every try: a start in the background stops inside tcsetattr and goes on,
  // interrupted, once in the foreground.
  if (Retried([&] { return tcsetattr(in_, TCSANOW, &MakeRaw()); }) != 0) Fail("tcsetattr");
  undo_.Push([this] {
    if (InForeground()) Retried([&] { return tcsetattr(in_, TCSANOW, &saved_); });
  });
}

const termios& TerminalSession::MakeRaw() {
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

void TerminalSession::ReEnterRawMode() {
  if (Retried([&] { return tcsetattr(in_, TCSANOW, &MakeRaw()); }) != 0) Fail("tcsetattr");
  WriteAll(kStartModes);
}

std::optional<TerminalSession::WindowSize> TerminalSession::QueryWindowSize() const {
  winsize size{};
  if (Retried([&] { return ioctl(out_, TIOCGWINSZ, &size); }) != 0 || size.ws_row == 0 ||
      size.ws_col == 0) {
    return std::nullopt;
  }
  return WindowSize{size.ws_row, size.ws_col};
}

void TerminalSession::StartModes() {
  // Pushed first: even a start that fails half-way leaves the modes put back.
  undo_.Push([this] {
    if (!output_abandoned_ && InForeground()) WriteRestoreModes();
  });
  // Asked before autowrap is turned off, so that the answer tells how it was found.
  WriteAll(std::string(kAskAutowrap) + kStartModes);
}

void TerminalSession::DrainWakeups() {
  char buffer[64];
  while (read(wake_read_, buffer, sizeof buffer) > 0) {
  }
}

void TerminalSession::WriteAll(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  std::optional<Micros> give_up_at;
  while (size > 0 && !output_abandoned_) {
    const ssize_t n = write(write_fd_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR && !break_signalled()) continue;
    if (n == 0) errno = EIO;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      Fail("write to terminal");
    }
    // The terminal reads nothing. That is waited for, but a break must still end the
    // program: from then on the wait has a limit.
    if (break_signalled() && !give_up_at) give_up_at = MonotonicNow() + kStalledOutputPatience;
    // A blocking descriptor cannot wait with a limit: a break that interrupts it ends the
    // output at once.
    if (write_fd_blocks_) {
      if (break_signalled()) output_abandoned_ = true;
      continue;
    }
    // Input is read meanwhile: where Ctrl-C is not a signal it is a byte, and the break
    // must be seen while the terminal reads nothing.
    const RoomWait room = WaitForRoom(write_fd_, give_up_at, read_input_ ? in_ : -1);
    if (!room.in_time) output_abandoned_ = true;
    if (room.input_ready && !read_input_()) read_input_ = nullptr;
  }
}

void TerminalSession::Wake() const {
  const char byte = 0;
  // Non-blocking: a full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t n = write(wake_write_, &byte, 1);
}

bool TerminalSession::InForeground() const {
  // Not the controlling terminal (no job control on it) counts as the foreground.
  const pid_t foreground = tcgetpgrp(in_);
  return foreground == -1 || foreground == getpgrp();
}

void TerminalSession::WriteRestoreModes() const {
  const bool wrap_off = autowrap_found_off_.load(std::memory_order_relaxed);
  const char* modes = wrap_off ? kRestoreModesWrapOff : kRestoreModes;
  const std::size_t size = wrap_off ? sizeof kRestoreModesWrapOff - 1 : sizeof kRestoreModes - 1;
  // A descriptor the shell shares is made non-blocking only for this write.
  const int flags = write_fd_blocks_ ? fcntl(write_fd_, F_GETFL) : -1;
  if (flags != -1) fcntl(write_fd_, F_SETFL, flags | O_NONBLOCK);
  WriteBounded(write_fd_, modes, size, MonotonicNow() + kStalledOutputPatience);
  if (flags != -1) fcntl(write_fd_, F_SETFL, flags);
}

void TerminalSession::RestoreFromHandler() const {
  if (!InForeground()) return;
  tcsetattr(in_, TCSANOW, &saved_);
  WriteRestoreModes();
}

void TerminalSession::RaiseFlag(std::atomic<bool> TerminalSession::*flag) {
  const int saved_errno = errno;
  if (TerminalSession* session = active_session.load()) {
    (session->*flag).store(true, std::memory_order_relaxed);
    session->Wake();
  }
  errno = saved_errno;
}

void TerminalSession::OnInterrupt(int) { RaiseFlag(&TerminalSession::break_signalled_); }
void TerminalSession::OnResize(int) { RaiseFlag(&TerminalSession::resized_); }
void TerminalSession::OnContinue(int) { RaiseFlag(&TerminalSession::continued_); }

void TerminalSession::RestoreActive() {
  if (TerminalSession* session = active_session.load()) session->RestoreFromHandler();
}

void TerminalSession::OnTermination(int signal) {
  if (TerminalSession* session = active_session.load()) {
    // A child left running would go on computing with nobody to wait for it.
    if (const pid_t child = session->child_.load(std::memory_order_relaxed); child > 0) {
      kill(child, SIGKILL);
    }
    session->RestoreFromHandler();
  }
  // End the process the way the signal would have: default action, raised again. It is
  // blocked while this handler runs and arrives as the handler returns; a fault (SIGSEGV
  // from a bad access) also comes back as the faulting instruction runs again.
  SetDefaultAction(signal);
  raise(signal);
}

void TerminalSession::OnStop(int signal) {
  const int saved_errno = errno;
  if (TerminalSession* session = active_session.load()) session->RestoreFromHandler();
  // Stop the way the signal would have: with its default action, unblocked here so that
  // the process stops inside this call, until SIGCONT resumes it. In an orphaned process
  // group (no job-control shell above it) the kernel discards the stop and the process
  // just goes on. Either way the main loop is then asked for raw mode and a fresh picture.
  struct sigaction ours {};
  sigaction(signal, nullptr, &ours);
  SetDefaultAction(signal);
  raise(signal);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  sigaction(signal, &ours, nullptr);
  if (TerminalSession* session = active_session.load()) {
    session->continued_.store(true, std::memory_order_relaxed);
    session->Wake();
  }
  errno = saved_errno;
}

}  // namespace console
