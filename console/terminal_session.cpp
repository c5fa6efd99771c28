#include "console/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace console {
namespace {

// The one piece of process-wide state: a signal handler gets no argument, so the handlers
// find the active session through this pointer. The session sets it before installing
// its handlers and clears it after putting the previous ones back; nothing else reads it.
std::atomic<TerminalSession*> active_session{nullptr};
static_assert(std::atomic<TerminalSession*>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

// The signals whose handlers give the terminal back or touch the session's flags: each of
// them waits while another one's handler runs, so a restore is never cut in half.
constexpr std::array<int, 7> kMaskedSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                               SIGTSTP, SIGCONT, SIGWINCH};

void SetDefaultAction(int signal) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal, &default_action, nullptr);
}

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// async-signal-safe: only write(2), retried on partial writes.
void WriteRaw(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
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
  if (tcgetattr(in_, &saved_) != 0) Fail("tcgetattr");
  MakeWakePipe();
  MakeSignalStack();
  InstallSignalHandlers();
  EnterRawMode();
  StartModes();
  SharpenTimers();
}

// undo_ runs every step in reverse as it is destroyed.
TerminalSession::~TerminalSession() = default;

void TerminalSession::MakeWakePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) Fail("pipe2");
  wake_read_ = fds[0];
  wake_write_ = fds[1];
  undo_.Push([this] {
    close(wake_read_);
    close(wake_write_);
  });
}

void TerminalSession::SharpenTimers() {
  // The kernel may let a timed wait end up to the thread's slack (50 us by default) late,
  // to batch wake-ups; delays of a teaching program should end on their deadline.
  const int previous = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  if (previous < 0 || prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0) != 0) return;
  undo_.Push([previous] { prctl(PR_SET_TIMERSLACK, previous, 0, 0, 0); });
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
  struct Handled {
    int signal;
    void (*handler)(int);
  };
  const Handled kHandled[] = {
      {SIGINT, &OnInterrupt},    {SIGWINCH, &OnResize},     {SIGCONT, &OnContinue},
      {SIGTSTP, &OnStop},        {SIGTERM, &OnTermination}, {SIGHUP, &OnTermination},
      {SIGQUIT, &OnTermination}, {SIGSEGV, &OnTermination}, {SIGABRT, &OnTermination},
      {SIGBUS, &OnTermination},  {SIGFPE, &OnTermination},  {SIGILL, &OnTermination},
  };
  for (const auto [signal, handler] : kHandled) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int masked : kMaskedSignals) sigaddset(&action.sa_mask, masked);
    struct sigaction previous {};
    if (sigaction(signal, &action, &previous) != 0) Fail("sigaction");
    if (previous.sa_handler == SIG_IGN) {
      // Started with the signal ignored (nohup, a background job): it stays ignored.
      sigaction(signal, &previous, nullptr);
      continue;
    }
    // An init-capture: clang before 16 cannot capture a structured binding.
    undo_.Push([signal = signal, previous] { sigaction(signal, &previous, nullptr); });
  }
}

void TerminalSession::EnterRawMode() {
  raw_ = saved_;
  raw_.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw_.c_oflag &= ~OPOST;
  raw_.c_lflag &= ~(ECHO | ICANON | ISIG | IEXTEN);
  // read() after poll() said readable: at least one byte, no timer.
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  if (tcsetattr(in_, TCSADRAIN, &raw_) != 0) Fail("tcsetattr");
  undo_.Push([this] { tcsetattr(in_, TCSADRAIN, &saved_); });
}

void TerminalSession::ReEnterRawMode() {
  int result;
  do {
    result = tcsetattr(in_, TCSADRAIN, &raw_);
  } while (result != 0 && errno == EINTR);
  if (result != 0) Fail("tcsetattr");
  WriteAll(kStartModes);
}

std::optional<TerminalSession::WindowSize> TerminalSession::QueryWindowSize() const {
  winsize size{};
  if (ioctl(out_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return std::nullopt;
  }
  return WindowSize{size.ws_row, size.ws_col};
}

void TerminalSession::StartModes() {
  // Pushed first: even a start that fails half-way leaves the modes put back.
  undo_.Push([this] { WriteRaw(out_, kRestoreModes, sizeof kRestoreModes - 1); });
  WriteAll(kStartModes);
}

void TerminalSession::DrainWakeups() {
  char buffer[64];
  while (read(wake_read_, buffer, sizeof buffer) > 0) {
  }
}

void TerminalSession::WriteAll(const std::string& bytes) const {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = write(out_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("write to terminal");
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void TerminalSession::Wake() const {
  const char byte = 0;
  // Non-blocking: a full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t n = write(wake_write_, &byte, 1);
}

void TerminalSession::RestoreFromHandler() const {
  tcsetattr(in_, TCSANOW, &saved_);
  WriteRaw(out_, kRestoreModes, sizeof kRestoreModes - 1);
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

void TerminalSession::OnTermination(int signal) {
  if (TerminalSession* session = active_session.load()) session->RestoreFromHandler();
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
