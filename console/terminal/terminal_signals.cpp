#include "console/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/terminal/system_call.h"

#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {
namespace {

// The one piece of process-wide state: a signal handler gets no argument, so the handlers
// find the installed set through this pointer. Install sets it before installing the
// handlers, and an undo step clears it after the previous ones are back; nothing else
// reads it.
std::atomic<TerminalSignals*> active_signals{nullptr};
static_assert(std::atomic<TerminalSignals*>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

void SetDefaultAction(int signal) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal, &default_action, nullptr);
}

}  // namespace

void TerminalSignals::Install(UndoSteps& undo) {
  MakeWakePipe(undo);
  MakeSignalStack(undo);
  InstallHandlers(undo);
}

void TerminalSignals::MakeWakePipe(UndoSteps& undo) {
  int fds[2];
  if (pipe(fds) != 0) FailSystemCall("pipe");
  for (const int fd : fds) {
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
      close(fds[0]);
      close(fds[1]);
      FailSystemCall("fcntl");
    }
  }
  wake_read_ = fds[0];
  wake_write_ = fds[1];
  undo.Push([this] {
    close(wake_read_);
    close(wake_write_);
  });
}

void TerminalSignals::MakeSignalStack(UndoSteps& undo) {
  constexpr std::size_t kSize = std::size_t{64} * 1024;
  signal_stack_ = std::make_unique<char[]>(kSize);
  stack_t stack{};
  stack.ss_sp = signal_stack_.get();
  stack.ss_size = kSize;
  stack_t previous{};
  // Without it the handlers run on the program's stack, as before: worse only for overflows.
  if (sigaltstack(&stack, &previous) != 0) return;
  undo.Push([previous] { sigaltstack(&previous, nullptr); });
}

void TerminalSignals::InstallHandlers(UndoSteps& undo) {
  TerminalSignals* expected = nullptr;
  if (!active_signals.compare_exchange_strong(expected, this)) {
    errno = EBUSY;
    FailSystemCall("another terminal session is active");
  }
  undo.Push([] { active_signals.store(nullptr); });
  // Ctrl-C is the program's break key however it was started: a launcher that ignores
  // SIGINT for itself does not take the key away (the kernel turns it into SIGINT).
  Handle(undo, SIGINT, &OnInterrupt, KeepIgnored::kNo);
  Handle(undo, SIGWINCH, &OnResize);
  Handle(undo, SIGCONT, &OnContinue);
  Handle(undo, SIGTSTP, &OnStop);
  // Every signal whose default action ends the process.
  for (int signal :
       {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGUSR1, SIGUSR2,
        SIGALRM, SIGPIPE, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM}) {
    Handle(undo, signal, &OnTermination);
  }
#ifdef SIGEMT
  // macOS and the BSDs: its default action ends the process with a core.
  Handle(undo, SIGEMT, &OnTermination);
#endif
#if defined(__linux__)
  // Linux's own, which end the process too (elsewhere SIGIO is ignored by default).
  Handle(undo, SIGPOLL, &OnTermination);
#ifdef SIGPWR
  Handle(undo, SIGPWR, &OnTermination);
#endif
#ifdef SIGSTKFLT
  Handle(undo, SIGSTKFLT, &OnTermination);
#endif
#endif
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    Handle(undo, signal, &OnTermination);
  }
#endif
}

void TerminalSignals::Handle(UndoSteps& undo, int signal, void (*handler)(int),
                             KeepIgnored keep_ignored) {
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
  undo.Push([signal, previous] { sigaction(signal, &previous, nullptr); });
}

void TerminalSignals::DrainWakeups() {
  char buffer[64];
  while (read(wake_read_, buffer, sizeof buffer) > 0) {
  }
}

void TerminalSignals::Wake() const {
  const char byte = 0;
  // Non-blocking: a full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t n = write(wake_write_, &byte, 1);
}

void TerminalSignals::RaiseFlag(std::atomic<bool> TerminalSignals::*flag) {
  const int saved_errno = errno;
  if (TerminalSignals* signals = active_signals.load()) {
    (signals->*flag).store(true, std::memory_order_relaxed);
    signals->Wake();
  }
  errno = saved_errno;
}

void TerminalSignals::OnInterrupt(int) { RaiseFlag(&TerminalSignals::break_signalled_); }
void TerminalSignals::OnResize(int) { RaiseFlag(&TerminalSignals::resized_); }
void TerminalSignals::OnContinue(int) { RaiseFlag(&TerminalSignals::continued_); }

void TerminalSignals::RestoreActive() {
  if (TerminalSignals* signals = active_signals.load()) signals->restorer_.RestoreFromHandler();
}

void TerminalSignals::OnTermination(int signal) {
  if (TerminalSignals* signals = active_signals.load()) {
    // A child left running would go on computing with nobody to wait for it.
    if (const pid_t child = signals->child_.load(std::memory_order_relaxed); child > 0) {
      kill(child, SIGKILL);
    }
    signals->restorer_.RestoreFromHandler();
  }
  // End the process the way the signal would have: default action, raised again. It is
  // blocked while this handler runs and arrives as the handler returns; a fault (SIGSEGV
  // from a bad access) also comes back as the faulting instruction runs again.
  SetDefaultAction(signal);
  raise(signal);
}

void TerminalSignals::OnStop(int signal) {
  const int saved_errno = errno;
  if (TerminalSignals* signals = active_signals.load()) signals->restorer_.RestoreFromHandler();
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
  if (TerminalSignals* signals = active_signals.load()) {
    signals->continued_.store(true, std::memory_order_relaxed);
    signals->Wake();
  }
  errno = saved_errno;
}

}  // namespace console
