#include "lab/sort_check/compile_sandbox.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "console/terminal/input_wait.h"
#include "console/visible_text.h"

#ifdef __linux__
#include <grp.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#endif

extern char** environ;

namespace sortcheck {
namespace {

// The descriptors of the compile's process: standard input (/dev/null), the messages on
// both outputs, the student's file, the runner and the preprocessed file coming out.
constexpr int kStudentFd = 3;
constexpr int kRunnerFd = 4;
constexpr int kPreprocessedFd = 5;
constexpr int kKeptFds = 6;
// What the compiler may write in one file.
constexpr rlim_t kCompilerFileBytes = 64 << 20;
// The most of the preprocessed file that is read back.
constexpr std::size_t kPreprocessedBytes = 16 << 20;

int AnonymousFile(const char* name) {
#ifdef __linux__
  if (const int memory = memfd_create(name, MFD_CLOEXEC); memory >= 0) return memory;
#endif
  const char* dir = std::getenv("TMPDIR");
  std::string path =
      std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/sort_check-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd >= 0) {
    unlink(path.c_str());
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return fd;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// Grown a piece at a time: a buffer of `most` zeroed up front would cost tens of
// milliseconds a compile for a file that is a few kilobytes.
std::string ReadUpTo(int fd, std::size_t most) {
  std::string text;
  char piece[1 << 16];
  while (text.size() < most) {
    const ssize_t n = pread(fd, piece, std::min(sizeof piece, most - text.size()),
                            static_cast<off_t>(text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(piece, static_cast<std::size_t>(n));
  }
  return text;
}

// Copies the file at `from` into `to` (from its start); false when it cannot be read.
bool CopyInto(const char* from, int to) {
  const int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  char buffer[1 << 16];
  bool ok = true;
  for (ssize_t n; (n = read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || !WriteAll(to, std::string(buffer, static_cast<std::size_t>(n)))) {
      ok = false;
      break;
    }
  }
  close(in);
  return ok;
}

bool CopyOut(int from, const char* to) {
  const int out = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return false;
  const std::string text = ReadUpTo(from, kCompilerFileBytes);
  const bool ok = WriteAll(out, text);
  close(out);
  return ok;
}

void SetLimit(int resource, rlim_t value) {
  rlimit limit{value, value};
  setrlimit(resource, &limit);
}

// Runs `args` and waits; true when it ended with 0. The memory limit is the compiler's
// only (this process may be a sanitizer's, with vast reservations).
bool Run(const std::vector<std::string>& args, const CompileLimits& limits) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    std::vector<std::string> copies = args;
    argv.reserve(copies.size() + 1);
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    char path[] = "PATH=/usr/bin:/bin";
    char lang[] = "LC_ALL=C";
    char tmp[] = "TMPDIR=.";
    char* env[] = {path, lang, tmp, nullptr};
    // Last, with nothing more to allocate here.
    SetLimit(RLIMIT_FSIZE, kCompilerFileBytes);
    SetLimit(RLIMIT_AS, static_cast<rlim_t>(limits.memoryBytes));
    const auto seconds = static_cast<rlim_t>(std::ceil(limits.seconds));
    rlimit cpu{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    execve(argv[0], argv.data(), env);
    _exit(127);
  }
  int status = 0;
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The paths the compile sees: its own root's, or the system's where there is none.
struct View {
  std::string source;  // the project's sources
  std::string runnerMain;
  std::string build;  // the private folder
};

std::vector<std::string> PreprocessArgs(const BuildSetup& setup, const View& view) {
  std::vector<std::string> args{setup.compiler};
  args.insert(args.end(), setup.flags.begin(), setup.flags.end());
  for (const char* arg : {"-std=c++20", "-E", "-P", "-w"}) args.push_back(arg);
  args.push_back("-I" + view.source);
  args.push_back(view.build + "/student.h");
  args.push_back("-o");
  args.push_back(view.build + "/student.ii");
  return args;
}

std::vector<std::string> CompileArgs(const BuildSetup& setup, const View& view) {
  std::vector<std::string> args{setup.compiler};
  args.insert(args.end(), setup.flags.begin(), setup.flags.end());
  for (const char* arg : {"-std=c++20", "-O1", "-w", "-fmax-errors=20", "-static"}) {
    args.push_back(arg);
  }
  args.push_back("-I" + view.source);
  args.push_back("-DSORTBENCH_METHODS_HEADER=\"" + view.build + "/student.h\"");
  args.push_back(view.source + "/lab/sort_check/student_unit.cpp");
  args.push_back(view.runnerMain);
  args.push_back("-o");
  args.push_back(view.build + "/runner");
  return args;
}

// In the build's folder (the current one): the file in, both compiler runs, the results
// out. The exit code says whether the runner was built.
// The processor time the compiler's processes have used so far, in seconds.
double CompilerSeconds() {
  rusage used{};
  getrusage(RUSAGE_CHILDREN, &used);
  return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
         static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

// Exit codes of the build's first process past 0 (built) and 1 (does not compile).
constexpr int kTooLongCode = 2;
constexpr int kNotStartedFrom = 3;

[[noreturn]] void BuildHere(const BuildSetup& setup, const View& view,
                            const CompileLimits& limits) {
  if (!CopyOut(kStudentFd, (view.build + "/student.h").c_str())) _exit(3);
  if (Run(PreprocessArgs(setup, view), limits))
    CopyInto((view.build + "/student.ii").c_str(), kPreprocessedFd);
  if (!Run(CompileArgs(setup, view), limits)) {
    // Ended by its processor-time limit, as a rule (a compiler's own process is limited).
    // The kernel stops a process on its own clock, and what rusage then says of it trails
    // that clock on a busy machine (2.93 s of a 3 s limit on two shared cores, under 2.7 s
    // once under a test run's load): a compile that failed after half its limit ran into
    // it. A method file's errors come in well under a second.
    _exit(CompilerSeconds() >= limits.seconds * 0.5 ? kTooLongCode : 1);
  }
  _exit(CopyInto((view.build + "/runner").c_str(), kRunnerFd) ? 0 : 3);
}

#ifdef __linux__
bool WriteFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, text);
  close(fd);
  return ok;
}

// The flags a bind mount inherits from what it shows, which a namespace may not drop.
unsigned long LockedFlags(const char* path) {
  struct statvfs info {};
  if (statvfs(path, &info) != 0) return 0;
  unsigned long flags = 0;
  if ((info.f_flag & ST_NOSUID) != 0) flags |= MS_NOSUID;
  if ((info.f_flag & ST_NODEV) != 0) flags |= MS_NODEV;
  if ((info.f_flag & ST_NOEXEC) != 0) flags |= MS_NOEXEC;
  if ((info.f_flag & ST_NOATIME) != 0) flags |= MS_NOATIME;
  if ((info.f_flag & ST_RELATIME) != 0) flags |= MS_RELATIME;
  if ((info.f_flag & ST_NODIRATIME) != 0) flags |= MS_NODIRATIME;
  return flags;
}

// `from` (a descriptor opened before the root changed) shown read-only at `to`.
bool BindReadOnly(int from, const std::string& to) {
  const std::string source = "/proc/self/fd/" + std::to_string(from);
  if (mount(source.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) return false;
  // A remount read-only must keep what the original mount locks; tried with, then without.
  if (mount(nullptr, to.c_str(), nullptr,
            MS_REMOUNT | MS_BIND | MS_RDONLY | LockedFlags(source.c_str()), nullptr) == 0) {
    return true;
  }
  return mount(nullptr, to.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

struct Shown {
  int fd;
  std::string at;  // in the new root
  bool file;
};

// A root of its own under `top` (a fresh tmpfs): the system's programs and libraries, the
// project's sources and the runner's library, read-only; /dev/null; a private /build.
bool MakeRoot(const std::string& top, const std::vector<Shown>& shown) {
  if (mount("tmpfs", top.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512m,mode=0755") != 0) {
    return false;
  }
  for (const char* dir : {"/bin", "/sbin", "/lib", "/lib64", "/lib32", "/libx32"}) {
    char target[256];
    const ssize_t n = readlink(dir, target, sizeof target - 1);
    if (n > 0) {
      target[n] = '\0';
      [[maybe_unused]] const int s = symlink(target, (top + dir).c_str());
    }
  }
  for (const Shown& s : shown) {
    const std::string at = top + s.at;
    std::filesystem::create_directories(std::filesystem::path(at).parent_path());
    if (s.file) {
      close(open(at.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    } else {
      mkdir(at.c_str(), 0755);
    }
    if (!BindReadOnly(s.fd, at) && s.at != "/dev/null") {
      const std::string line = "sandbox: cannot show " + s.at + ": " + std::strerror(errno) + "\n";
      [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
      return false;
    }
  }
  mkdir((top + "/build").c_str(), 0777);
  mkdir((top + "/tmp").c_str(), 01777);
  return true;
}

std::vector<Shown> OpenShown(const BuildSetup& setup) {
  std::vector<Shown> shown;
  const auto add = [&shown](const std::string& path, const std::string& at, bool file) {
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd >= 0) shown.push_back({fd, at, file});
  };
  add("/usr", "/usr", false);
  for (const char* dir : {"/bin", "/sbin", "/lib", "/lib64", "/lib32", "/libx32"}) {
    struct stat info {};
    if (lstat(dir, &info) == 0 && S_ISDIR(info.st_mode)) add(dir, dir, false);
  }
  add(setup.sourceDir, "/src", false);
  add(std::filesystem::path(setup.runnerMain).parent_path().string(), "/runner", false);
  add("/dev/null", "/dev/null", true);
  return shown;
}
// Ends the compile's setup with a line on its messages saying which step failed.
[[noreturn]] void SetupFailed(const char* step) {
  const std::string line = std::string("sandbox: ") + step + ": " + std::strerror(errno) + "\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
  _exit(4);
}

// In the compile's own namespaces, as process 1 of its own: every process of the compile
// ends when this one does.
[[noreturn]] void BuildInRoot(const BuildSetup& setup, const CompileLimits& limits) {
  prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) SetupFailed("private /");
  // Opened in this namespace (a bind takes only its own mounts), before /tmp is hidden.
  const std::vector<Shown> shown = OpenShown(setup);
  // The user's temporary folder is hidden too: the root is made in a tmpfs over it.
  if (mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "size=16m,mode=0755") != 0) {
    SetupFailed("tmpfs on /tmp");
  }
  mkdir("/tmp/root", 0755);
  if (!MakeRoot("/tmp/root", shown)) SetupFailed("the new root");
  if (chroot("/tmp/root") != 0 || chdir("/build") != 0) SetupFailed("chroot");
  BuildHere(
      setup,
      {"/src", "/runner/" + std::filesystem::path(setup.runnerMain).filename().string(), "/build"},
      limits);
}

bool MapIdentity() {
  if (getuid() == 0) {
    // Root compiles as nobody: nothing of root's is readable as its own.
    setgroups(0, nullptr);
    if (setgid(65534) != 0 || setuid(65534) != 0) return false;
    // A change of identity makes /proc/self root's; the maps below must be written.
    prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
  }
  const unsigned outerUid = getuid();
  const unsigned outerGid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWPID) != 0) {
    return false;
  }
  WriteFile("/proc/self/setgroups", "deny");
  return WriteFile("/proc/self/uid_map", "0 " + std::to_string(outerUid) + " 1") &&
         WriteFile("/proc/self/gid_map", "0 " + std::to_string(outerGid) + " 1");
}

bool NamespacesWork() {
  static const bool work = [] {
    // As sandbox.h's SANDBOX_NO_NAMESPACES: the tools as on a system without them.
    if (std::getenv("SANDBOX_NO_NAMESPACES") != nullptr) return false;
    const pid_t child = fork();
    if (child == 0) _exit(MapIdentity() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  }();
  return work;
}

#endif

// The compile's first process: its walls, then the build, in namespaces where they work.
[[noreturn]] void StartBuild(const BuildSetup& setup, const CompileLimits& limits,
                             const std::vector<int>& fds, const std::string& folder) {
  setsid();
  // Each kept descriptor to its number; the rest closed (no terminal, nothing inherited).
  std::vector<int> copies;
  copies.reserve(fds.size());
  for (const int fd : fds) copies.push_back(fcntl(fd, F_DUPFD_CLOEXEC, kKeptFds + 8));
  for (int i = 0; i < kKeptFds; ++i) dup2(copies[static_cast<std::size_t>(i)], i);
#if defined(__linux__) && defined(SYS_close_range)
  syscall(SYS_close_range, kKeptFds, ~0u, 0);
#else
  for (int fd = kKeptFds; fd < 1024; ++fd) close(fd);
#endif
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
#endif
  SetLimit(RLIMIT_CORE, 0);
#ifdef __linux__
  if (NamespacesWork()) {
    const pid_t checker = getppid();
    if (!MapIdentity()) SetupFailed("namespaces");
    // A change of identity clears death with the parent: set again, then the parent
    // checked, which may have gone meanwhile.
    prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    if (getppid() != checker) _exit(4);
    const pid_t first = fork();
    if (first == 0) BuildInRoot(setup, limits);
    int status = 0;
    while (first > 0 && waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(first > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
  }
#endif
  if (chdir(folder.c_str()) != 0) SetupFailed("the build folder");
  BuildHere(setup, {setup.sourceDir, setup.runnerMain, folder}, limits);
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    // Neither warnings as errors nor a sanitizer: the runner is linked statically and must
    // start with nothing to open.
    if (word != "-Werror" && !word.starts_with("-fsanitize") &&
        !word.starts_with("-fno-sanitize")) {
      words.push_back(word);
    }
  }
  return words;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

// The compiler's path as its own root shows it: its chain of links followed only as far
// as it leaves the system's folders (/etc/alternatives is not there), and no further, since
// a driver may go by the name it is started with (clang++, not clang).
std::string CompilerPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::vector<fs::path> chain{fs::absolute(path)};
  std::error_code error;
  for (int hop = 0; hop < 16 && fs::is_symlink(chain.back(), error); ++hop) {
    const fs::path target = fs::read_symlink(chain.back(), error);
    if (error) break;
    chain.push_back((chain.back().parent_path() / target).lexically_normal());
  }
  const auto shown = [](const fs::path& p) {
    const std::string text = p.string();
    return text.starts_with("/usr/") || text.starts_with("/bin/") || text.starts_with("/lib");
  };
  std::size_t from = chain.size() - 1;
  while (from > 0 && shown(chain[from - 1])) --from;
  return chain[from].string();
}

BuildSetup ThisBuild() {
  return {CompilerPath(SORT_CHECK_CXX), Words(SORT_CHECK_CXX_FLAGS), SORT_CHECK_SOURCE_DIR,
          SORT_RUNNER_MAIN_LIBRARY};
}

std::string CompileContainment() {
#ifdef __linux__
  if (NamespacesWork()) {
    return "in namespaces of its own (a private root: the system read-only, none of the user's "
           "folders, no network), with time, memory and message limits";
  }
#endif
  return "with time, memory and message limits only (no namespaces on this system: the "
         "compiler can read what the user can)";
}

Build BuildRunner(const std::string& studentText, const std::string& shownName,
                  const BuildSetup& setup, const CompileLimits& limits) {
  Build build;
  const int messages = AnonymousFile("messages");
  const int student = AnonymousFile("student.h");
  const int runner = AnonymousFile("runner");
  const int preprocessed = AnonymousFile("student.ii");
  std::string folder = std::filesystem::temp_directory_path().string() + "/sort_check-XXXXXX";
  // A folder on disk only where there is no private root in memory: a checker killed
  // meanwhile would leave it behind.
#ifdef __linux__
  const bool inMemory = NamespacesWork();
#else
  const bool inMemory = false;
#endif
  const bool made = !inMemory && mkdtemp(folder.data()) != nullptr;
  if (made) chmod(folder.c_str(), 0777);
  const auto cleanUp = [&] {
    for (const int fd : {messages, student, preprocessed}) {
      if (fd >= 0) close(fd);
    }
    std::error_code ignored;
    if (made) std::filesystem::remove_all(folder, ignored);
  };
  if (messages < 0 || student < 0 || runner < 0 || preprocessed < 0 || (!inMemory && !made) ||
      !WriteAll(student, studentText)) {
    if (runner >= 0) close(runner);
    cleanUp();
    return build;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0)
    StartBuild(setup, limits, {-1, messages, messages, student, runner, preprocessed}, folder);
  // The processor-time limit is what ends a compile that burns; the clock's, generous, is
  // for one that waits (a busy machine slows an honest compile down).
  const console::Micros deadline =
      console::MonotonicMicros() + static_cast<console::Micros>((3 * limits.seconds + 10) * 1e6);
  int status = 0;
  bool ended = pid < 0;
  while (!ended && console::MonotonicMicros() < deadline) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) {
      const timespec pause{0, 2'000'000};
      nanosleep(&pause, nullptr);
    }
  }
  if (pid > 0) {
    // The whole group: the compiler and whatever it started.
    kill(-pid, SIGKILL);
    if (!ended) {
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  build.messages = console::VisibleText(
      Replaced(Replaced(ReadUpTo(messages, limits.messageBytes), "/build/student.h", shownName),
               folder + "/student.h", shownName),
      true);
  build.preprocessed = ReadUpTo(preprocessed, kPreprocessedBytes);
  if (pid < 0 || (ended && WIFEXITED(status) && WEXITSTATUS(status) >= kNotStartedFrom)) {
    build.status = Build::Status::kNotStarted;
  } else if (!ended || (WIFEXITED(status) && WEXITSTATUS(status) == kTooLongCode)) {
    build.status = Build::Status::kTimedOut;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    build.status = Build::Status::kBuilt;
  } else {
    build.status = Build::Status::kFailed;
  }
  if (build.status == Build::Status::kBuilt) {
#ifdef __linux__
    // Started only from a descriptor that cannot write it (else the start finds it busy).
    build.runner = open(("/proc/self/fd/" + std::to_string(runner)).c_str(), O_RDONLY | O_CLOEXEC);
    close(runner);
#else
    build.runner = runner;
#endif
  } else {
    close(runner);
  }
  cleanUp();
  return build;
}

}  // namespace sortcheck
