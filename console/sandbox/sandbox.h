// The walls around a process that runs a student's code: what a child does to itself after
// the fork and before any of that code is in it, so that the code can compute, print on the
// descriptors it was given, take the time, sleep and end, and nothing else.
//
// On Linux with libseccomp: a system-call filter (an allow-list; anything else stops the
// process and is reported with the call it tried), no new privileges, user, network and
// IPC namespaces where the system lets an unprivileged process make them, resource limits.
// Elsewhere: resource limits, its own session, no descriptor but its own. Containment()
// says which.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

struct Limits {
  std::uint64_t memoryBytes = 256u << 20;  // address space; 0: no limit
  std::uint64_t cpuSeconds = 0;            // 0: no limit
  std::uint64_t fileBytes = 0;             // the largest file it may write to; 0: none
  std::uint64_t openFiles = 16;
};

// The exit code of a process that was stopped by the filter or ran out of memory, after
// its report (see ReportFd below) was written.
inline constexpr int kReportedCode = 89;
// The exit code of a child that could not be contained or started: it ran nothing.
inline constexpr int kNotStartedCode = 90;

struct Options {
  // The descriptors the process keeps: descriptor i becomes keep[i] (-1: /dev/null);
  // every other one is closed.
  std::vector<int> keep;
  Limits limits;
  // Where the filter's and the memory's reports go (a number in `keep`'s new order), -1:
  // nowhere.
  int reportFd = -1;
  // The system-call filter (where the build has it).
  bool filter = true;
};

// What this build has on this system, in a few words, for a tool to say as it starts.
std::string Containment();

// In a child just forked, before any untrusted code: descriptors, a session of its own,
// death with the parent, limits, namespaces, the filter with the reporting handler. False
// when a wall could not be built (the caller then runs nothing and ends).
bool Contain(const Options& options);

// The same, then the program `program` (a descriptor, which must be among `keep`, last)
// started in place of this child, its filter letting this one start through and no other;
// it returns only on failure. The program calls InstallReporting() first thing in main.
void ContainAndExec(const Options& options, const std::vector<std::string>& args);

// In a program started by ContainAndExec: the handler that reports a refused call and the
// memory running out, both on `reportFd`.
void InstallReporting(int reportFd);

// A report as the trusted side read it (at most 16 bytes), in words: "tried to open a
// file", "used more than 256 MB"; empty when it is no report.
std::string DescribeReport(std::string_view report, const Limits& limits);

}  // namespace sandbox
