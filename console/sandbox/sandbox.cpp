#include "console/sandbox/sandbox.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "console/sandbox/report_record.h"

#ifdef __linux__
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif
#ifdef SANDBOX_HAS_SECCOMP
#include <seccomp.h>
#endif

namespace sandbox {
namespace {

void CloseFrom(int first) {
#if defined(__linux__) && defined(SYS_close_range)
  if (syscall(SYS_close_range, first, ~0u, 0) == 0) return;
#endif
  rlimit open{};
  getrlimit(RLIMIT_NOFILE, &open);
  const rlim_t last = std::min<rlim_t>(open.rlim_cur, 1 << 16);
  for (auto fd = static_cast<rlim_t>(first); fd < last; ++fd) close(static_cast<int>(fd));
}

// Descriptor i becomes keep[i]; every other one is closed.
bool Renumber(const std::vector<int>& keep) {
  const int count = static_cast<int>(keep.size());
  std::vector<int> copies;
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  for (const int fd : keep) {
    const int from = fd >= 0 ? fd : null;
    const int copy = from >= 0 ? fcntl(from, F_DUPFD_CLOEXEC, count) : -1;
    if (copy < 0) return false;
    copies.push_back(copy);
  }
  for (int i = 0; i < count; ++i) {
    if (dup2(copies[static_cast<std::size_t>(i)], i) != i) return false;
  }
  CloseFrom(count);
  return true;
}

void SetLimit(int resource, std::uint64_t soft, std::uint64_t hard) {
  rlimit limit{static_cast<rlim_t>(soft), static_cast<rlim_t>(hard)};
  setrlimit(resource, &limit);
}

void SetLimits(const Limits& limits) {
  if (limits.memoryBytes != 0) SetLimit(RLIMIT_AS, limits.memoryBytes, limits.memoryBytes);
  if (limits.cpuSeconds != 0) SetLimit(RLIMIT_CPU, limits.cpuSeconds, limits.cpuSeconds + 1);
  SetLimit(RLIMIT_FSIZE, limits.fileBytes, limits.fileBytes);
  SetLimit(RLIMIT_NOFILE, limits.openFiles, limits.openFiles);
  SetLimit(RLIMIT_CORE, 0, 0);
  // Past the file limit a write fails rather than ending the process.
  signal(SIGXFSZ, SIG_IGN);
}

void DefaultSignals() {
  for (int s = 1; s < 65; ++s) {
    struct sigaction current {};
    if (sigaction(s, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_DFL) continue;
    struct sigaction fresh {};
    fresh.sa_handler = SIG_DFL;
    sigaction(s, &fresh, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

#ifdef __linux__
// A user namespace (no identity of the user's) and an IPC one. Not a network namespace: the
// filter already refuses every socket, and the kernel makes and tears down a network
// namespace slowly and one at a time, which a class's hundreds of runs would queue on.
// With the filter missing (a build without libseccomp) the network one is added.
#ifdef SANDBOX_HAS_SECCOMP
constexpr int kRunNamespaces = CLONE_NEWUSER | CLONE_NEWIPC;
#else
constexpr int kRunNamespaces = CLONE_NEWUSER | CLONE_NEWIPC | CLONE_NEWNET;
#endif

bool AskUserNamespaces() {
  // Asked in a child of its own: the answer must not change this process.
  const pid_t child = fork();
  if (child == 0) _exit(unshare(kRunNamespaces) == 0 ? 0 : 1);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Asked once a process (a tool asks as it starts, before its children inherit the answer).
bool UserNamespacesWork() {
  // SANDBOX_NO_NAMESPACES=1 tries the tools as on a system without them.
  static const bool work = std::getenv("SANDBOX_NO_NAMESPACES") == nullptr && AskUserNamespaces();
  return work;
}

// No System V IPC shared with anyone, no identity of the user's: a second wall behind
// the filter, where the system lets an unprivileged process build it.
void EnterNamespaces() { unshare(kRunNamespaces); }
#endif

// Root drops to nobody: no file of the user's is its own any more.
void DropRoot() {
  if (getuid() != 0) return;
  setgroups(0, nullptr);
  [[maybe_unused]] const int g = setgid(65534);
  [[maybe_unused]] const int u = setuid(65534);
}

#ifdef SANDBOX_HAS_SECCOMP
// The calls a sort needs: memory, time, sleeping, writing what it prints, ending.
constexpr std::array kAllowed{
    SCMP_SYS(read),
    SCMP_SYS(write),
    SCMP_SYS(readv),
    SCMP_SYS(writev),
    SCMP_SYS(pread64),
    SCMP_SYS(pwrite64),
    SCMP_SYS(lseek),
    SCMP_SYS(fstat),
    SCMP_SYS(close),
    SCMP_SYS(brk),
    SCMP_SYS(mmap),
    SCMP_SYS(munmap),
    SCMP_SYS(mremap),
    SCMP_SYS(mprotect),
    SCMP_SYS(madvise),
    SCMP_SYS(rt_sigaction),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(rt_sigreturn),
    SCMP_SYS(sigaltstack),
    SCMP_SYS(futex),
    SCMP_SYS(clock_gettime),
    SCMP_SYS(clock_getres),
    SCMP_SYS(gettimeofday),
    SCMP_SYS(time),
    SCMP_SYS(nanosleep),
    SCMP_SYS(clock_nanosleep),
    SCMP_SYS(sched_yield),
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(getppid),
    SCMP_SYS(getuid),
    SCMP_SYS(geteuid),
    SCMP_SYS(getgid),
    SCMP_SYS(getegid),
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
    SCMP_SYS(arch_prctl),
    SCMP_SYS(set_tid_address),
    SCMP_SYS(set_robust_list),
    SCMP_SYS(rseq),
    SCMP_SYS(getrandom),
    SCMP_SYS(uname),
    SCMP_SYS(poll),
    SCMP_SYS(ppoll),
    SCMP_SYS(select),
    SCMP_SYS(pselect6),
    SCMP_SYS(pause),
    SCMP_SYS(getrusage),
    SCMP_SYS(times),
    SCMP_SYS(fcntl),
    SCMP_SYS(dup),
    SCMP_SYS(newfstatat),
    SCMP_SYS(getrlimit),
    SCMP_SYS(sched_getaffinity),
};

// A rule's condition: argument `index` equals `value` (libseccomp's SCMP_A0 and kin
// leave a field out, which -Wmissing-field-initializers rejects).
scmp_arg_cmp ArgumentIs(unsigned index, scmp_datum_t value) {
  scmp_arg_cmp condition{};
  condition.arg = index;
  condition.op = SCMP_CMP_EQ;
  condition.datum_a = value;
  condition.datum_b = 0;
  return condition;
}

// Builds and loads the filter; `exec_fd` >= 0: one execveat of that descriptor, with the
// path pointer `exec_path` (an address nobody after the start can know), is let through.
bool LoadFilter(int exec_fd, const char* exec_path, const Limits& limits) {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_TRAP);
  if (filter == nullptr) return false;
  bool ok = true;
  for (const int call : kAllowed) {
    if (call >= 0) ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
  }
  // Asking whether an output is a terminal is answered "no", as it is; a statically
  // linked program's start asks where it lies, and is told nothing.
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOTTY), SCMP_SYS(ioctl), 0) == 0;
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOENT), SCMP_SYS(readlink), 0) == 0;
  // Limits may be read, never raised or lowered for another process.
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, ArgumentIs(0, 0),
                              ArgumentIs(2, 0)) == 0;
  // Signals to itself only (abort() is one).
  const auto self = static_cast<scmp_datum_t>(getpid());
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(kill), 1, ArgumentIs(0, self)) == 0;
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 2, ArgumentIs(0, self),
                              ArgumentIs(1, self)) == 0;
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tkill), 1, ArgumentIs(0, self)) == 0;
  if (exec_fd >= 0) {
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(execveat), 2,
                                ArgumentIs(0, static_cast<scmp_datum_t>(exec_fd)),
                                ArgumentIs(1, reinterpret_cast<scmp_datum_t>(exec_path))) == 0;
  }
  // The program is taken out first and loaded by hand after the memory limit: a child of
  // a large process may have no room left under the limit for libseccomp's own loading.
  int exported[2];
  ok = ok && pipe(exported) == 0;
  if (!ok) {
    seccomp_release(filter);
    return false;
  }
  ok = seccomp_export_bpf(filter, exported[1]) == 0;
  close(exported[1]);
  seccomp_release(filter);
  static sock_filter program[4096];
  std::size_t size = 0;
  for (ssize_t n; ok && size < sizeof program &&
                  (n = read(exported[0], reinterpret_cast<char*>(program) + size,
                            sizeof program - size)) > 0;) {
    size += static_cast<std::size_t>(n);
  }
  close(exported[0]);
  if (!ok || size == 0 || size % sizeof(sock_filter) != 0) return false;
  SetLimits(limits);
  const sock_fprog loaded{static_cast<unsigned short>(size / sizeof(sock_filter)), program};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &loaded, 0, 0) == 0;
}
#endif

bool Prepare(const Options& options) {
  // Read before the walls: the time zone, which localtime() would otherwise open later.
  tzset();
  DefaultSignals();
  if (setsid() < 0 && getpgrp() != getpid()) return false;
  if (!Renumber(options.keep)) return false;
  DropRoot();
#ifdef __linux__
  if (UserNamespacesWork()) EnterNamespaces();
  // After any change of identity, which clears it: a parent that dies takes this along.
  prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
  return true;
}

std::string SyscallName(int number) {
#ifdef SANDBOX_HAS_SECCOMP
  if (char* name = seccomp_syscall_resolve_num_arch(SCMP_ARCH_NATIVE, number)) {
    std::string text = name;
    std::free(name);
    return text;
  }
#endif
  return std::to_string(number);
}

bool Among(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

}  // namespace

std::string Containment() {
  std::string text;
#ifdef SANDBOX_HAS_SECCOMP
  text = "a system-call filter (seccomp)";
#else
  text = "no system-call filter (this build has no libseccomp)";
#endif
#ifdef __linux__
  text +=
      UserNamespacesWork() ? ", user and IPC namespaces" : ", no user namespaces on this system";
#endif
  return text + ", resource limits, a session of its own";
}

bool Contain(const Options& options) {
  if (!Prepare(options)) return false;
  InstallReporting(options.reportFd);
#ifdef SANDBOX_HAS_SECCOMP
  if (options.filter) return LoadFilter(-1, nullptr, options.limits);
  SetLimits(options.limits);
  return true;
#else
  SetLimits(options.limits);
  return true;
#endif
}

// Says on standard error (where the program's output goes) which step failed.
void Failed(const char* step) {
  const std::string line = std::string("sandbox: ") + step + ": " + std::strerror(errno) + "\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
}

void ContainAndExec(const Options& options, const std::vector<std::string>& args) {
  if (options.keep.empty() || !Prepare(options)) return Failed("walls");
  // The program's descriptor is the last kept; the start itself closes it.
  const int fd = static_cast<int>(options.keep.size()) - 1;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  std::vector<char*> argv;
  std::vector<std::string> copies = args;
  argv.reserve(copies.size() + 1);
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  char* no_env[] = {nullptr};
#ifdef SANDBOX_HAS_SECCOMP
  // The empty path the start is let through with, at an address drawn here: after the
  // start nothing in the process knows it, so a second start is refused.
  // A few draws, for a place that is free (a sanitizer reserves much of the space), then
  // wherever the system puts it.
  std::random_device random;
  const std::uintptr_t page = 4096;
  void* region = MAP_FAILED;
  for (int draw = 0; draw < 16 && region == MAP_FAILED; ++draw) {
    const std::uintptr_t at = (0x100000000ull + (std::uintptr_t{random()} << 12)) & ~(page - 1);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): an address of its own choosing, on purpose.
    region = mmap(reinterpret_cast<void*>(at), page, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  }
  if (region == MAP_FAILED) {
    region = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  }
  if (region == MAP_FAILED) return Failed("mmap");
  const char* empty = static_cast<const char*>(region);
  if (!LoadFilter(fd, empty, options.limits)) return Failed("filter");
  syscall(SYS_execveat, fd, empty, argv.data(), no_env, AT_EMPTY_PATH);
  Failed("start");
#elif defined(__linux__)
  SetLimits(options.limits);
  syscall(SYS_execveat, fd, "", argv.data(), no_env, AT_EMPTY_PATH);
#else
  // No start from a descriptor here (macOS has no fexecve): the runner is not started.
  (void)fd;
  (void)no_env;
  errno = ENOSYS;
  Failed("no way to start a program from a descriptor on this system");
#endif
}

std::string DescribeReport(std::string_view report, const Limits& limits) {
  if (report.size() < 8) return {};
  std::int32_t value = 0;
  std::memcpy(&value, report.data() + 4, 4);
  if (report.substr(0, 4) == std::string_view(kMemoryTag, 4)) {
    return "used more than " + std::to_string(limits.memoryBytes >> 20) + " MB";
  }
  if (report.substr(0, 4) != std::string_view(kSyscallTag, 4)) return {};
  const std::string name = SyscallName(value);
  if (Among(name, {"open", "openat", "openat2", "creat", "open_by_handle_at", "stat", "lstat",
                   "access", "faccessat", "faccessat2", "readlink", "readlinkat", "statx",
                   "name_to_handle_at", "getdents64", "chdir", "chroot"})) {
    return "tried to open a file";
  }
  if (Among(name,
            {"unlink",   "unlinkat", "rename",    "renameat", "renameat2", "mkdir",    "mkdirat",
             "rmdir",    "link",     "linkat",    "symlink",  "symlinkat", "chmod",    "fchmod",
             "fchmodat", "chown",    "fchown",    "fchownat", "lchown",    "truncate", "ftruncate",
             "utime",    "utimes",   "utimensat", "mknod",    "mknodat"})) {
    return "tried to change a file or a folder";
  }
  if (Among(name, {"socket", "socketpair", "connect", "bind", "listen", "accept", "accept4",
                   "sendto", "sendmsg", "recvfrom", "recvmsg"})) {
    return "tried to connect to the network";
  }
  if (Among(name, {"execve", "execveat"})) return "tried to start a program";
  if (Among(name, {"fork", "vfork", "clone", "clone3"})) return "tried to start another process";
  if (Among(name, {"kill", "tkill", "tgkill", "rt_sigqueueinfo", "rt_tgsigqueueinfo",
                   "pidfd_send_signal", "pidfd_open"})) {
    return "tried to signal another process";
  }
  if (Among(name, {"ptrace", "process_vm_readv", "process_vm_writev"})) {
    return "tried to look into another process";
  }
  if (Among(name, {"setsid", "setpgid", "setrlimit", "prlimit64", "prctl", "seccomp", "unshare",
                   "setuid", "setgid", "setns"})) {
    return "tried to change its own walls (" + name + ")";
  }
  return "made a system call the check does not allow (" + name + ")";
}

}  // namespace sandbox
