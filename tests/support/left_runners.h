// Which of a lab tool's runner programs are still running (Linux, from /proc). A runner is
// started as `sort_runner <the tool's pid>`, so a test tells its own runners apart from a
// neighbour's.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// A file of /proc, or nothing once its process has gone. Read with read(2): a stream
// buffer throws from under an iterator when the process ends while it reads (ESRCH).
inline std::string ProcText(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char piece[4096];
  for (ssize_t n; (n = read(fd, piece, sizeof piece)) > 0;) {
    text.append(piece, static_cast<std::size_t>(n));
  }
  close(fd);
  return text;
}

// The process ids of the runners of the tool `tool` still running.
inline std::vector<std::string> LeftRunners(pid_t tool) {
  std::vector<std::string> left;
  const std::string mark = std::string("sort_runner") + '\0' + std::to_string(tool);
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    if (ProcText(entry.path() / "cmdline").starts_with(mark))
      left.push_back(entry.path().filename().string());
  }
  return left;
}

}  // namespace test_support
