/*
 * Starts a runner program in a sandbox and has it run one sorting method on arrays sent through
 * pipes. The constructor makes the pipes and forks; Run can then be called again and again, each
 * call sending a request with its array and collecting a reply of known length before a deadline.
 * When Run says the runner has ended, Ended collects its exit status and puts the reason into
 * words. After that `reaped_` is set, and neither Run nor the destructor touches the process
 * again.
 */
#include "lab/sort_check/runner_call.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/terminal/child_call.h"
#include "console/terminal/input_wait.h"
#include "lab/sort_check/runner_protocol.h"

namespace sortcheck {
namespace {

using namespace runner;

// What a method may print in all its runs; the rest is thrown away.
constexpr std::uint64_t kOutputLimit = 64 << 10;

void CloseBoth(int fds[2]) {
  close(fds[0]);
  close(fds[1]);
}

// Both ends close on exec, so that a program started later does not inherit them: a stray copy of
// a writing end would keep the reader from ever seeing the end of the data.
bool MakePipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  return true;
}

int PollMillis(console::Micros left) {
  return static_cast<int>(std::clamp<console::Micros>(left / 1000 + 1, 0, 1000));
}

// The descriptor does not block, so with nothing written the read fails and the report is empty.
std::string ReadReport(int fd) {
  char report[16];
  const ssize_t n = read(fd, report, sizeof report);
  return n > 0 ? std::string(report, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

sandbox::Limits RunnerLimits(double secondsInAll) {
  sandbox::Limits limits;
  // Rounded up to whole seconds with one to spare: 2.5 seconds give a limit of 4.
  limits.cpuSeconds = static_cast<std::uint64_t>(std::ceil(secondsInAll)) + 1;
  limits.fileBytes = kOutputLimit;
  return limits;
}

int OpenRunner(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

MethodRunner::MethodRunner(int program, int method, const sandbox::Limits& limits,
                           console::CallOutput& output)
    : method_(method), limits_(limits) {
  // A runner that has gone is a verdict, never this process's end.
  signal(SIGPIPE, SIG_IGN);
  int request[2], reply[2], report[2];
  if (!MakePipe(request)) return;
  if (!MakePipe(reply)) {
    CloseBoth(request);
    return;
  }
  if (!MakePipe(report)) {
    CloseBoth(request);
    CloseBoth(reply);
    return;
  }
  // Output still waiting in stdio buffers would be copied by fork and could be written twice.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    sandbox::Options options;
    options.keep = {request[0], output.fd(), output.fd(), reply[1], report[1], program};
    options.limits = limits;
    options.reportFd = kReportFd;
    // Named with the checker it belongs to, so a test can tell its own runners apart.
    sandbox::ContainAndExec(options, {"sort_runner", std::to_string(getppid())});
    // Reached only when the runner could not be started. _exit leaves out the exit handlers and
    // buffers inherited from the parent, and Ended recognises the code.
    _exit(sandbox::kNotStartedCode);
  }
  // The parent must give up its copies of the runner's ends: while it held a writing end of the
  // reply pipe, read would never return 0 after the runner had gone.
  close(request[0]);
  close(reply[1]);
  close(report[1]);
  request_fd_ = request[1];
  reply_fd_ = reply[0];
  report_fd_ = report[0];
  // With blocking descriptors a large array could hold up write, or an empty pipe read, beyond the
  // deadline that Run keeps.
  fcntl(request_fd_, F_SETFL, O_NONBLOCK);
  fcntl(reply_fd_, F_SETFL, O_NONBLOCK);
  fcntl(report_fd_, F_SETFL, O_NONBLOCK);
  // There is no process to wait for, so Run answers kEnded at once and Ended says that it could
  // not be started.
  if (pid_ < 0) reaped_ = true;
}

MethodRunner::~MethodRunner() {
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    // Without a filter (a build without libseccomp) it may have forked: its whole group.
    kill(-pid_, SIGKILL);
    // Waits even after the kill, so that no zombie is left, and starts again when a signal
    // interrupts the wait.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (const int fd : {request_fd_, reply_fd_, report_fd_}) {
    if (fd >= 0) close(fd);
  }
}

RunReply MethodRunner::Run(const std::vector<std::int16_t>& work, int n, bool counted, int repeats,
                           console::Micros deadline) {
  RunReply reply;
  // The answer for every early return below, unless the time ran out.
  reply.status = RunReply::Status::kEnded;
  if (reaped_ || request_fd_ < 0) return reply;
  Request request;
  // A new number for each request; the reply has to repeat it, so an answer to an earlier run is
  // not taken for this one.
  request.run = ++run_;
  request.method = static_cast<std::uint32_t>(method_);
  request.counted = counted ? 1 : 0;
  // A counted run is done once whatever was asked, and a number of repeats below 1 becomes 1.
  request.repeats = counted ? 1 : static_cast<std::uint32_t>(std::max(1, repeats));
  request.elementCount = static_cast<std::uint32_t>(n);
  request.size = static_cast<std::uint32_t>(work.size());
  std::string out(sizeof request + work.size() * sizeof(std::int16_t), '\0');
  std::memcpy(out.data(), &request, sizeof request);
  std::memcpy(out.data() + sizeof request, work.data(), work.size() * sizeof(std::int16_t));

  const std::size_t array_bytes = work.size() * sizeof(std::int16_t);
  const std::size_t time_bytes = request.repeats * sizeof(double);
  // The length is fixed in advance: for 109 elements and 3 repeats it is the head, 218 bytes of
  // array, 24 bytes of times and the end mark.
  const std::size_t expected = sizeof(ReplyHead) + array_bytes + time_bytes + sizeof kReplyEnd;
  std::string in(expected, '\0');
  std::size_t sent = 0, have = 0;
  while (have < expected) {
    const console::Micros left = deadline - console::MonotonicMicros();
    if (left <= 0) {
      reply.status = RunReply::Status::kTimedOut;
      return reply;
    }
    // Sending and receiving share one loop, so neither side can wait for ever on a full pipe. Once
    // everything is sent the descriptor becomes -1, which poll ignores; a writable pipe would
    // otherwise wake it at once each time.
    pollfd fds[2] = {{reply_fd_, POLLIN, 0}, {sent < out.size() ? request_fd_ : -1, POLLOUT, 0}};
    if (poll(fds, 2, PollMillis(left)) < 0 && errno != EINTR) return reply;
    if (fds[1].revents != 0) {
      const ssize_t w = write(request_fd_, out.data() + sent, out.size() - sent);
      if (w > 0) sent += static_cast<std::size_t>(w);
      // A closed end (EPIPE): the runner has gone; its reply end says so next.
      if (w < 0 && errno != EAGAIN && errno != EINTR) sent = out.size();
    }
    if (fds[0].revents != 0) {
      // Never more than the reply still missing: a flood stays in the pipe.
      const ssize_t r = read(reply_fd_, in.data() + have, expected - have);
      // Zero means that the writing end was closed before the whole reply came.
      if (r == 0) return reply;
      if (r > 0) have += static_cast<std::size_t>(r);
    }
  }
  ReplyHead head;
  std::memcpy(&head, in.data(), sizeof head);
  std::uint32_t end = 0;
  std::memcpy(&end, in.data() + expected - sizeof end, sizeof end);
  reply.micros.resize(request.repeats);
  std::memcpy(reply.micros.data(), in.data() + sizeof head + array_bytes, time_bytes);
  char more = 0;
  // Nothing may follow the end mark. An empty pipe gives -1 and a closed one 0, so only a surplus
  // byte counts as extra.
  const bool extra = read(reply_fd_, &more, 1) > 0;
  const bool times_fine = std::all_of(reply.micros.begin(), reply.micros.end(),
                                      [](double t) { return std::isfinite(t) && t >= 0; });
  // The marks and the run number show that the reply is whole and belongs to this request, and one
  // that came before the request was fully written cannot be an answer to it. The array is copied
  // out only after all of this holds.
  if (head.mark != kReplyMark || head.run != run_ || end != kReplyEnd || sent < out.size() ||
      extra || !times_fine || head.comparisons < 0 || head.moves < 0) {
    reply.status = RunReply::Status::kNotItsArray;
    return reply;
  }
  reply.status = RunReply::Status::kDone;
  reply.work.resize(work.size());
  std::memcpy(reply.work.data(), in.data() + sizeof head, array_bytes);
  reply.comparisons = head.comparisons;
  reply.moves = head.moves;
  return reply;
}

// Gives the runner about 200 ms to end by itself, asking every millisecond, then kills it and
// waits. The status is put into words only if it ended of its own accord, since otherwise it would
// just show the kill.
MethodRunner::End MethodRunner::Ended() {
  if (pid_ <= 0 || reaped_) return {"could not be started (no process to spare)"};
  int status = 0;
  bool ended = false;
  // Its reply channel has closed: it is ending. One that closed the channel itself and
  // goes on is given a moment, then ended.
  for (int wait = 0; wait < 200 && !ended; ++wait) {
    const pid_t got = waitpid(pid_, &status, WNOHANG);
    ended = got == pid_;
    if (!ended) {
      const timespec millisecond{0, 1'000'000};
      nanosleep(&millisecond, nullptr);
    }
  }
  if (!ended && pid_ > 0) {
    kill(pid_, SIGKILL);
    kill(-pid_, SIGKILL);
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // From here the process number may be given to another process, so the destructor must no longer
  // send it a signal.
  reaped_ = true;
  if (!ended) return {"stopped answering (it closed what the check reads)"};
  if (WIFEXITED(status) && WEXITSTATUS(status) == sandbox::kReportedCode) {
    const std::string words = sandbox::DescribeReport(ReadReport(report_fd_), limits_);
    // A report that yields no words is not used; the exit code is then described like any other at
    // the end.
    if (!words.empty()) return {words, true};
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == sandbox::kNotStartedCode) {
    return {"could not be started in its sandbox"};
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) {
    // The filter's report needs its handler; a call made with signals blocked (as the C
    // library does around starting a process) ends the runner with SIGSYS itself.
    return {"made a system call the check does not allow", true};
  }
  // The signal the system sends when the processor time limit is passed, so it is told apart from
  // the crashes below.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
    return {"used more than " + std::to_string(limits_.cpuSeconds) + " s of processor time", true};
  }
  if (WIFSIGNALED(status)) {
    return {console::DescribeEnd({console::ChildEnd::Kind::kSignal, WTERMSIG(status)})};
  }
  return {console::DescribeEnd({console::ChildEnd::Kind::kExited, WEXITSTATUS(status)})};
}

}  // namespace sortcheck
