/*
 * Runs a program on a pseudo-terminal and times what it does. The constructor forks the child and
 * keeps the pty's master end and a pidfd; input goes out through Send and TrySend. Output comes in
 * through ReadOnce, which stamps the time and feeds libvterm, and WaitFor, Drain and WaitForExit
 * are loops around it, so the screen that Row reads advances only while one of these runs. CPU and
 * memory figures come from /proc under the child's pid.
 */
#include "bench/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "console/cp437.h"

extern char** environ;

namespace bench {
namespace {

[[noreturn]] void ThrowErrno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Rounds up to whole milliseconds: 1 us gives 1, 1500 us gives 2, 0 stays 0. Rounding down would
// make the last part-millisecond of a wait a busy loop of zero timeouts.
int PollMs(std::chrono::microseconds timeout) {
  return static_cast<int>((timeout.count() + 999) / 1000);
}

}  // namespace

void PtyProcess::VTermDeleter::operator()(VTerm* vt) const { vterm_free(vt); }

PtyProcess::PtyProcess(const std::vector<std::string>& argv)
    : vterm_(vterm_new(25, 80)) {
  vterm_set_utf8(vterm_.get(), 1);
  vterm_screen_reset(vterm_obtain_screen(vterm_.get()), 1);

  // Everything the child needs is made before fork, so it only has to exec.
  std::vector<std::string> env;
  // LC_ variables go too, since an inherited LC_ALL or LC_CTYPE would override the LANG set below.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (!entry.starts_with("TERM=") && !entry.starts_with("LANG=") &&
        !entry.starts_with("LC_")) {
      env.emplace_back(entry);
    }
  }
  env.emplace_back("TERM=xterm-256color");
  env.emplace_back("LANG=C.UTF-8");
  std::vector<char*> envp;
  // Pointers are taken only once `env` is complete: growing the vector could move the strings.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  winsize size{25, 80, 0, 0};
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) ThrowErrno("forkpty");
  if (pid_ == 0) {
    // execve does not search PATH, so argv[0] must be a path. If it fails, _exit ends the child
    // without running the parent's exit handlers or flushing its copied stdio buffers.
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) ThrowErrno("pidfd_open");
}

// An unreaped child keeps its pid, so the kill reaches the right process; after WaitForExit has
// reaped it, the number may belong to another.
PtyProcess::~PtyProcess() {
  if (!reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(pidfd_);
  close(master_);
}

void PtyProcess::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) ThrowErrno("write to pty");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PtyProcess::TrySend(std::string_view bytes, std::chrono::milliseconds patience) {
  const int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  const bool all = TrySendNonBlocking(bytes, patience);
  fcntl(master_, F_SETFL, flags);
  return all;
}

bool PtyProcess::TrySendNonBlocking(std::string_view bytes, std::chrono::milliseconds patience) {
  // A pty whose reader has gone may still say it has room: the limit is on time without
  // progress, not on what poll says.
  Clock::time_point give_up = Clock::now() + patience;
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      // Progress restarts the limit: with 100 ms of patience, a reader taking some bytes every 90
      // ms is never given up on.
      give_up = Clock::now() + patience;
      continue;
    }
    if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
    if (Clock::now() >= give_up) return false;
    pollfd fd{master_, POLLOUT, 0};
    poll(&fd, 1, 1);
  }
  return true;
}

std::optional<Clock::time_point> PtyProcess::ReadOnce(std::chrono::microseconds timeout) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, PollMs(timeout)) <= 0) return std::nullopt;
  // Taken once poll reports output, so neither the copy nor libvterm's parsing counts in the time.
  const Clock::time_point at = Clock::now();
  char buffer[16384];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  // On Linux, reading the master fails with EIO once the child's side is closed; that counts as no
  // output, not as an error.
  if (n <= 0) return std::nullopt;
  vterm_input_write(vterm_.get(), buffer, static_cast<std::size_t>(n));
  return at;
}

// `ready` is asked only after a read that brought output, so a condition that already holds on
// entry still waits for more. An empty read does not end the wait; the deadline does.
std::optional<Clock::time_point> PtyProcess::WaitFor(
    const std::function<bool(const PtyProcess&)>& ready, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    const auto at = ReadOnce(left);
    if (at && ready(*this)) return at;
  }
  return std::nullopt;
}

std::optional<Clock::time_point> PtyProcess::WaitForText(int row, std::string_view utf8,
                                                         std::chrono::milliseconds timeout) {
  return WaitFor([&](const PtyProcess& p) { return p.Row(row).find(utf8) != std::string::npos; },
                 timeout);
}

void PtyProcess::Drain(std::chrono::milliseconds duration) {
  const Clock::time_point deadline = Clock::now() + duration;
  while (Clock::now() < deadline) {
    ReadOnce(std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()));
  }
}

std::string PtyProcess::Row(int row) const {
  VTermScreen* screen = vterm_obtain_screen(vterm_.get());
  std::string text;
  for (int column = 0; column < 80; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, column}, &cell);
    // libvterm marks an empty cell with 0; a space keeps later text in its place.
    console::AppendUtf8(text, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
  }
  return text;
}

double PtyProcess::CpuMicros() const {
  // The scheduler's own count of time on a CPU, in nanoseconds: finer than the clock
  // ticks of /proc/PID/stat.
  std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
  // Stays 0 if the file cannot be read, as after the child has been reaped.
  double nanoseconds = 0;
  schedstat >> nanoseconds;
  return nanoseconds / 1000.0;
}

double PtyProcess::PeakResidentMiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    // stod skips the padding and stops at the unit: `VmHWM:  2048 kB` gives 2.0. A child that has
    // ended has no such line, so the call throws.
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;  // in kB
  }
  throw std::runtime_error("no VmHWM for the child");
}

std::optional<rusage> PtyProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // The master is watched as well because a child blocked on a full pty would never get to exit.
    pollfd fds[2] = {{pidfd_, POLLIN, 0}, {master_, POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (poll(fds, 2, PollMs(left)) <= 0) continue;
    if (fds[0].revents != 0) {
      // Stamped before wait4, so reaping is not part of the measured life.
      ended_ = Clock::now();
      rusage usage{};
      int status = 0;
      wait4(pid_, &status, 0, &usage);
      reaped_ = true;
      return usage;
    }
    ReadOnce(std::chrono::microseconds(0));
  }
  return std::nullopt;
}

}  // namespace bench
