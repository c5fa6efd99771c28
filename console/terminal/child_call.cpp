#include "console/terminal/child_call.h"

#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX's, for sigaction
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "console/terminal/sanitized.h"
#ifdef CONSOLE_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#ifdef __linux__
#include <sys/prctl.h>
namespace {
// A parent killed outright (SIGKILL) takes the child with it. Linux's own call, and the
// one this backend keeps: nothing portable does it, and a student's endless loop would
// otherwise go on computing with nobody to wait for it. Defined here, above the refusal
// of Linux calls that follows, on purpose.
void DieWithParent() { prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0); }
}  // namespace
#else
namespace {
void DieWithParent() {}
}  // namespace
#endif
#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {
namespace {

// The child's own exit codes for the ends it sees itself.
constexpr int kSanitizerCode = 86;
constexpr int kThrewCode = 87;

// The highest signal number looked at: past every real-time signal of the systems built on.
constexpr int kLastSignal = 64;

#ifdef CONSOLE_SANITIZED
// Called by the sanitizer after its report, in place of its own exit.
void ExitAfterReport() { _exit(kSanitizerCode); }
#endif

void DefaultSignals() {
  for (int signal = 1; signal <= kLastSignal; ++signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN || current.sa_handler == SIG_DFL) continue;
    struct sigaction fresh {};
    fresh.sa_handler = SIG_DFL;
    sigemptyset(&fresh.sa_mask);
    sigaction(signal, &fresh, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void Redirect(int output_fd, off_t output_limit) {
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) dup2(null, STDIN_FILENO);
  const int out = output_fd >= 0 ? output_fd : null;
  if (out >= 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
  }
  if (output_fd >= 0) {
    // Past the limit a write fails instead of ending the child.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{static_cast<rlim_t>(output_limit), static_cast<rlim_t>(output_limit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
}

[[noreturn]] void RunChild(const ChildCall::Body& body, int send_fd, int output_fd,
                           off_t output_limit, pid_t parent) {
  DieWithParent();
  if (getppid() != parent) _exit(1);
  DefaultSignals();
  Redirect(output_fd, output_limit);
#ifdef CONSOLE_SANITIZED
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(STDERR_FILENO)));
  __sanitizer_set_death_callback(&ExitAfterReport);
#endif
  try {
    body(ChildSender(send_fd));
  } catch (...) {
    std::fflush(nullptr);
    _exit(kThrewCode);
  }
  std::fflush(nullptr);
  _exit(0);
}

const char* SignalWords(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "segmentation fault";
    case SIGBUS:
      return "bus error";
    case SIGFPE:
      return "arithmetic error, a division by zero as a rule";
    case SIGILL:
      return "illegal instruction";
    case SIGABRT:
      return "abort";
    case SIGKILL:
      return "killed";
    case SIGINT:
      return "interrupted";
    case SIGTERM:
      return "terminated";
    case SIGXCPU:
      return "CPU time limit";
    default:
      return nullptr;
  }
}

}  // namespace

std::string DescribeEnd(const ChildEnd& end) {
  switch (end.kind) {
    case ChildEnd::Kind::kReturned:
      return "returned";
    case ChildEnd::Kind::kExited:
      return "exit(" + std::to_string(end.value) + ")";
    case ChildEnd::Kind::kSignal:
      if (const char* words = SignalWords(end.value)) return words;
      return "signal " + std::to_string(end.value);
    case ChildEnd::Kind::kSanitizer:
      return "a sanitizer's report";
    case ChildEnd::Kind::kThrew:
      return "an exception";
    case ChildEnd::Kind::kKilled:
      return "ended from outside";
  }
  return {};
}

void ChildSender::Send(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

ChildCall::ChildCall(const Body& body, int output_fd, off_t output_limit) {
  int fds[2];
  if (pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  // Nothing buffered before the fork is written twice.
  std::fflush(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) {
    const int error = errno;
    close(fds[0]);
    close(fds[1]);
    throw std::system_error(error, std::generic_category(), "fork");
  }
  if (pid_ == 0) {
    close(fds[0]);
    RunChild(body, fds[1], output_fd, output_limit, parent);
  }
  close(fds[1]);
  read_fd_ = fds[0];
  fcntl(read_fd_, F_SETFD, FD_CLOEXEC);
}

ChildCall::~ChildCall() {
  if (!reaped_) {
    Kill();
    Finish();
  }
  close(read_fd_);
}

bool ChildCall::Take() {
  char buffer[4096];
  while (true) {
    const ssize_t n = read(read_fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      received_.append(buffer, static_cast<std::size_t>(n));
      // One read at a time: the caller's loop comes back while more is there.
      return false;
    }
    return true;  // end of file: the child has gone (an error counts as gone too)
  }
}

void ChildCall::Kill() {
  if (reaped_ || killed_) return;
  killed_ = true;
  kill(pid_, SIGKILL);
}

ChildEnd ChildCall::Finish() {
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  if (killed_) return {ChildEnd::Kind::kKilled, SIGKILL};
  if (WIFSIGNALED(status)) return {ChildEnd::Kind::kSignal, WTERMSIG(status)};
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  if (code == 0) return {ChildEnd::Kind::kReturned, 0};
  if (code == kSanitizerCode) return {ChildEnd::Kind::kSanitizer, code};
  if (code == kThrewCode) return {ChildEnd::Kind::kThrew, code};
  return {ChildEnd::Kind::kExited, code};
}

}  // namespace console
