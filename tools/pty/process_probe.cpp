/*
 * Answers questions about another process in one of two ways, chosen per call by a ProbeMethod:
 * reading files under /proc, or running pgrep and ps through a shell and parsing the first line
 * printed. The public functions keep no state between calls and rest on small helpers that open,
 * read and convert. Only the search for a child waits, by repeating a single look until its time
 * is up; the others take one reading.
 */
#include "tools/pty/process_probe.h"

#include <poll.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace e2e {
namespace {

bool LinuxProc() {
#if defined(__linux__)
  return std::ifstream("/proc/self/status").good();
#else
  return false;
#endif
}

std::string ProcPath(pid_t pid, const char* file) {
  return "/proc/" + std::to_string(pid) + "/" + file;
}

// The first line `command` prints, without its newline; nullopt if it printed nothing.
std::optional<std::string> FirstLineOf(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  // fgets stores at most 255 characters and a terminator, so a longer first line is cut.
  char buffer[256] = {};
  const bool got = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
  pclose(pipe);
  if (!got) return std::nullopt;
  std::string line(buffer);
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

// The number after `key` in /proc/PID/status.
std::optional<long> StatusField(pid_t pid, std::string_view key) {
  std::ifstream status(ProcPath(pid, "status"));
  for (std::string line; std::getline(status, line);) {
    // The match is anchored at the line's start, so "voluntary_ctxt_switches:" does not pick up
    // the "nonvoluntary_ctxt_switches:" line. stol skips the blanks after the key and stops at a
    // unit: "VmHWM:   5124 kB" gives 5124.
    if (line.starts_with(key)) return std::stol(line.substr(key.size()));
  }
  return std::nullopt;
}

pid_t FirstChildNow(pid_t parent, ProbeMethod method) {
  if (method == ProbeMethod::kProc) {
    // The kernel keeps this list per thread, and this is the main thread's: a child forked by
    // another thread is not in it.
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                           "/children");
    pid_t child = 0;
    return children >> child ? child : 0;
  }
  const auto line = FirstLineOf("pgrep -P " + std::to_string(parent) + " 2>/dev/null");
  return line ? static_cast<pid_t>(std::stol(*line)) : 0;
}

}  // namespace

ProbeMethod NativeProbeMethod() {
  return LinuxProc() ? ProbeMethod::kProc : ProbeMethod::kCommands;
}

pid_t FirstChildOf(pid_t parent, std::chrono::milliseconds patience, ProbeMethod method) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // The time is checked before each look, so a patience of zero returns 0 without looking.
  while (std::chrono::steady_clock::now() < deadline) {
    if (const pid_t child = FirstChildNow(parent, method)) return child;
    poll(nullptr, 0, 1);  // look again in a millisecond
  }
  return 0;
}

std::optional<bool> SleepsWaiting(pid_t pid, ProbeMethod method) {
  if (method == ProbeMethod::kProc) {
    std::ifstream wchan(ProcPath(pid, "wchan"));
    if (!wchan) return std::nullopt;
    std::string where;
    wchan >> where;
    // A process that is not asleep has no such kernel function named here, so the answer is false,
    // not nullopt.
    return where.find("poll") != std::string::npos || where.find("select") != std::string::npos;
  }
  // The empty title in "state=" suppresses the heading, so the first line is the state itself;
  // with "S+" only the S is compared.
  const auto state = FirstLineOf("ps -o state= -p " + std::to_string(pid) + " 2>/dev/null");
  if (!state || state->empty()) return std::nullopt;
  return state->front() == 'S' || state->front() == 'I';
}

std::optional<long> VoluntarySleeps(pid_t pid, ProbeMethod method) {
  if (method != ProbeMethod::kProc) return std::nullopt;
  return StatusField(pid, "voluntary_ctxt_switches:");
}

std::optional<double> CpuMicros(pid_t pid, ProbeMethod method) {
  if (method != ProbeMethod::kProc) return std::nullopt;
  // The scheduler's own count of time on a CPU, in nanoseconds: finer than the clock
  // ticks of /proc/PID/stat.
  std::ifstream schedstat(ProcPath(pid, "schedstat"));
  double nanoseconds = 0;
  // Only the first number in the file is read: 2500000 ns becomes 2500.0 microseconds.
  if (!(schedstat >> nanoseconds)) return std::nullopt;
  return nanoseconds / 1000.0;
}

std::optional<long> PeakMemoryKiB(pid_t pid, ProbeMethod method) {
  if (method != ProbeMethod::kProc) return std::nullopt;
  return StatusField(pid, "VmHWM:");
}

std::optional<std::string> ProbeMissing(ProbeMethod method) {
  // Tested before the system is, so the commands get this reason even on Linux.
  if (method == ProbeMethod::kCommands) {
    return "a process's sleeps, CPU time and peak memory have no portable source; ps and "
           "pgrep do not say";
  }
  if (LinuxProc()) return std::nullopt;
  return "a process's sleeps, CPU time and peak memory are read from Linux's /proc, which "
         "this system does not have";
}

}  // namespace e2e
