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

#include "console/sandbox/sandbox.h"
#include "console/terminal/sanitized.h"
#ifdef CONSOLE_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {
namespace {

// The child's own exit codes for the ends it sees itself.
constexpr int kSanitizerCode = 86;
constexpr int kThrewCode = 87;

#ifdef CONSOLE_SANITIZED
// Called by the sanitizer after its report, in place of its own exit.
void ExitAfterReport() { _exit(kSanitizerCode); }
#endif

// The child's walls. Under a sanitizer the filter stays off (its reports open files and
// start a symbolizer) and so does the memory limit (its shadow memory is vast).
sandbox::Options Walls(int send_fd, int report_fd, int output_fd, off_t output_limit) {
  sandbox::Options options;
  options.keep = {-1, output_fd, output_fd, send_fd, report_fd};
  options.reportFd = 4;
  options.limits.fileBytes = output_fd >= 0 ? static_cast<std::uint64_t>(output_limit) : 0;
  // The child is a copy of this whole program: room for it and 256 MB more.
  options.limits.memoryBytes = 512u << 20;
#ifdef CONSOLE_SANITIZED
  options.limits.memoryBytes = 0;
  options.filter = false;
#endif
  return options;
}

[[noreturn]] void RunChild(const ChildCall::Body& body, int send_fd, int report_fd, int output_fd,
                           off_t output_limit, pid_t parent) {
  if (getppid() != parent) _exit(1);
  if (!sandbox::Contain(Walls(send_fd, report_fd, output_fd, output_limit))) {
    _exit(sandbox::kNotStartedCode);
  }
  // The parent may have gone between the fork and the walls' death-with-parent.
  if (getppid() != parent) _exit(1);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
#ifdef CONSOLE_SANITIZED
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(STDERR_FILENO)));
  __sanitizer_set_death_callback(&ExitAfterReport);
#endif
  try {
    body(ChildSender(3));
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
    case ChildEnd::Kind::kRefused:
      return end.words;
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

ChildCall::ChildCall(const Body& body, int output_fd, off_t output_limit, std::size_t receive_limit)
    : receive_limit_(receive_limit) {
  int fds[2];
  int report[2];
  if (pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  if (pipe(report) != 0) {
    const int error = errno;
    close(fds[0]);
    close(fds[1]);
    throw std::system_error(error, std::generic_category(), "pipe");
  }
  // Nothing buffered before the fork is written twice.
  std::fflush(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) {
    const int error = errno;
    for (const int fd : {fds[0], fds[1], report[0], report[1]}) close(fd);
    throw std::system_error(error, std::generic_category(), "fork");
  }
  if (pid_ == 0) RunChild(body, fds[1], report[1], output_fd, output_limit, parent);
  close(fds[1]);
  close(report[1]);
  read_fd_ = fds[0];
  report_fd_ = report[0];
  fcntl(read_fd_, F_SETFD, FD_CLOEXEC);
  fcntl(report_fd_, F_SETFD, FD_CLOEXEC);
  fcntl(report_fd_, F_SETFL, O_NONBLOCK);
}

ChildCall::~ChildCall() {
  if (!reaped_) {
    Kill();
    Finish();
  }
  close(read_fd_);
  close(report_fd_);
}

bool ChildCall::Take() {
  char buffer[4096];
  while (true) {
    const ssize_t n = read(read_fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      received_.append(buffer, static_cast<std::size_t>(n));
      // A flood is read no further: what is held stays bounded.
      if (received_.size() > receive_limit_) flooded_ = true;
      // One read at a time: the caller's loop comes back while more is there.
      return flooded_;
    }
    return true;  // end of file: the child has gone (an error counts as gone too)
  }
}

void ChildCall::Kill() {
  if (reaped_ || killed_) return;
  killed_ = true;
  kill(pid_, SIGKILL);
  // Its session's group too: whatever it may have started where no filter stopped it.
  kill(-pid_, SIGKILL);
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
  if (code == sandbox::kReportedCode) {
    char report[16];
    const ssize_t n = read(report_fd_, report, sizeof report);
    sandbox::Limits limits;
    limits.memoryBytes = 256u << 20;
    std::string words = sandbox::DescribeReport(
        std::string_view(report, n > 0 ? static_cast<std::size_t>(n) : 0), limits);
    if (!words.empty()) return {ChildEnd::Kind::kRefused, code, words};
  }
  return {ChildEnd::Kind::kExited, code};
}

}  // namespace console
