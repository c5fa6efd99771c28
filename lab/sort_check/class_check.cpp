#include "lab/sort_check/class_check.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "console/cp437.h"
#include "console/terminal/call_output.h"
#include "lab/sort_check/method_source.h"

extern char** environ;

namespace sortcheck {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    if (word != "-Werror") words.push_back(word);
  }
  return words;
}

// Runs the compiler on the student's file; its messages go to `messages`.
bool Build(const std::string& file, const std::string& library, console::CallOutput& messages) {
  std::vector<std::string> args{SORT_CHECK_CXX};
  for (const std::string& flag : Words(SORT_CHECK_CXX_FLAGS)) args.push_back(flag);
  const std::string header = std::filesystem::absolute(file).string();
  for (const std::string& arg :
       {std::string("-std=c++20"), std::string("-O1"), std::string("-fPIC"), std::string("-shared"),
        std::string("-fvisibility=hidden"), std::string("-I") + SORT_CHECK_SOURCE_DIR,
        "-DSORTBENCH_METHODS_HEADER=\"" + header + "\"",
        std::string(SORT_CHECK_SOURCE_DIR) + "/lab/sort_check/student_methods.cpp",
        std::string("-o"), library}) {
    args.push_back(arg);
  }
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (messages.fd() >= 0) {
    posix_spawn_file_actions_adddup2(&actions, messages.fd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, messages.fd(), STDERR_FILENO);
  }
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string FirstLines(const std::string& text, int count) {
  std::istringstream in(text);
  std::string lines;
  for (std::string line; count-- > 0 && std::getline(in, line);) lines += "\n    " + line;
  return lines;
}

}  // namespace

StudentResult CheckStudent(const std::string& file, double timeLimitSeconds, std::ostream& out) {
  StudentResult student;
  student.student = std::filesystem::path(file).stem().string();
  out << "== " << student.student << " (" << file << ")\n";
  out.flush();
  console::CallOutput messages;
  const std::string library =
      std::filesystem::temp_directory_path() /
      ("sort_check_" + std::to_string(getpid()) + "_" + student.student + ".so");
  student.compiled = Build(file, library, messages);
  if (!student.compiled) {
    out << "does not compile:" << FirstLines(messages.Text(0, 1 << 16), 8) << "\n\n";
    out.flush();
    return student;
  }
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::filesystem::remove(library);
  using Entry = const void* (*)();
  const auto entry =
      handle != nullptr ? reinterpret_cast<Entry>(dlsym(handle, "SortCheckMethods")) : nullptr;
  if (entry == nullptr) {
    student.compiled = false;
    out << "does not load: " << (handle == nullptr ? dlerror() : "no methods in it") << "\n\n";
    return student;
  }
  const std::string source = ReadFile(file);
  CheckOptions options;
  options.source = source;
  options.timeLimitSeconds = timeLimitSeconds;
  student.methods = ReportMethods(*static_cast<const ProgramMethods*>(entry()), options, out);
  out << "\n";
  out.flush();
  // Left loaded: the results' texts are the checker's own, but unloading gains nothing.
  return student;
}

}  // namespace sortcheck
