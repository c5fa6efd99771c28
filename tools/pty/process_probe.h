// What a test or a benchmark may ask the kernel about a running process: its first child,
// whether it sleeps waiting, how often it has slept, its CPU time and peak memory.
//
// Linux answers from /proc. Elsewhere the first child and whether a process sleeps come
// from ps(1) and pgrep(1); the rest has no portable source and is nullopt, and a test that
// needs it skips with ProbeMissing's reason. Each question takes the way to answer it, so
// the commands' way runs on Linux too, beside /proc, in the probe's own test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace e2e {

enum class ProbeMethod {
  kProc,      // Linux's /proc
  kCommands,  // ps(1) and pgrep(1)
};

// /proc where this system has it, else the commands.
ProbeMethod NativeProbeMethod();

// The first process `parent` has started (a launcher's command, a program's helper), looked
// for until `patience` has passed; 0 if none came.
pid_t FirstChildOf(pid_t parent, std::chrono::milliseconds patience,
                   ProbeMethod method = NativeProbeMethod());

// Whether `pid` sleeps waiting (for input, a delay or room to write). From /proc, asleep
// in a poll or a select; from ps, in any interruptible sleep (state S or I). nullopt when
// the process has gone.
std::optional<bool> SleepsWaiting(pid_t pid, ProbeMethod method = NativeProbeMethod());

// How often `pid` has gone to sleep by itself so far (voluntary context switches).
std::optional<long> VoluntarySleeps(pid_t pid, ProbeMethod method = NativeProbeMethod());

// CPU time `pid` has used so far, in microseconds.
std::optional<double> CpuMicros(pid_t pid, ProbeMethod method = NativeProbeMethod());

// `pid`'s own peak resident set so far (VmHWM), in KiB.
std::optional<long> PeakMemoryKiB(pid_t pid, ProbeMethod method = NativeProbeMethod());

// Why VoluntarySleeps, CpuMicros and PeakMemoryKiB cannot answer by `method` on this
// system, or nullopt where they can: for a test's skip message.
std::optional<std::string> ProbeMissing(ProbeMethod method = NativeProbeMethod());

}  // namespace e2e
