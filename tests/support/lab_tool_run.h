// One run of a lab tool (sort_check, sort_growth) as a teacher's script starts it: standard
// input from a file of the test's choosing, both outputs caught together, a temporary
// folder of its own; killed if it is still running after `bound`.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ToolOutcome {
  std::string out;  // standard output and error together
  int code = -1;    // its exit code; -1 when a signal ended it
  double seconds = 0;
  pid_t pid = 0;
};

inline ToolOutcome RunLabTool(const std::vector<std::string>& args,
                              const std::filesystem::path& tmp, const char* input,
                              std::chrono::seconds bound) {
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env{"TMPDIR=" + tmp.string(), "PATH=/usr/bin:/bin"};
  if (std::getenv("SANDBOX_NO_NAMESPACES") != nullptr) env.emplace_back("SANDBOX_NO_NAMESPACES=1");
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ToolOutcome run;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(posix_spawn(&run.pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        start + bound - std::chrono::steady_clock::now());
    pollfd reading{out[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&reading, 1, static_cast<int>(left.count())) == 0) {
      ADD_FAILURE() << args[0] << " still running after " << bound.count() << " s";
      kill(run.pid, SIGKILL);
      break;
    }
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.out.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(run.pid, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

}  // namespace test_support
