// A student's file built into a runner program of its own, the compiler contained as a
// method is: no standard input, a time and a memory limit, its messages capped, its whole
// process group ended with it. Where the system allows unprivileged namespaces, it runs in
// a root of its own (the system's programs and libraries read-only, the project's sources
// read-only, a private folder in memory), with no network and nothing of the user's
// folders in sight; the student's file goes in, and the runner program and the file as
// the preprocessor saw it come out, through descriptors: nothing is written on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sortcheck {

struct CompileLimits {
  // Processor time of each compiler process; the clock allows three times as much and 10 s.
  double seconds = 60;
  std::uint64_t memoryBytes = 2ull << 30;
  std::size_t messageBytes = 64 << 10;  // what is kept of the compiler's messages
};

struct BuildSetup {
  std::string compiler;
  std::vector<std::string> flags;
  std::string sourceDir;   // the project's: sortbench/, console/, tools/
  std::string runnerMain;  // the runner's own half, a static library
};

// This build's compiler, flags and folders.
BuildSetup ThisBuild();

struct Build {
  enum class Status { kBuilt, kFailed, kTimedOut, kNotStarted };
  Status status = Status::kNotStarted;
  // The compiler's first messages, the student's file named as `shownName`.
  std::string messages;
  // The student's file after the preprocessor, for what is written and what is not.
  std::string preprocessed;
  int runner = -1;  // kBuilt: the runner program, open; the caller closes it
};

// Builds `studentText` (the file's text) into a runner program.
Build BuildRunner(const std::string& studentText, const std::string& shownName,
                  const BuildSetup& setup, const CompileLimits& limits);

// Whether the compiler runs in namespaces of its own on this system, in words.
std::string CompileContainment();

}  // namespace sortcheck
