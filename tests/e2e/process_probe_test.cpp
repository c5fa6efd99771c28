// The process probe's two ways of answering asked about the same processes: /proc, and ps
// and pgrep, which is how every system but Linux answers and so runs here beside it.
#include "tools/pty/process_probe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 5s;

[[noreturn]] void PollForever() {
  for (;;) poll(nullptr, 0, -1);
}

[[noreturn]] void Spin() {
  std::atomic<unsigned> turns{0};
  for (;;) turns.fetch_add(1, std::memory_order_relaxed);
}

// Starts a process that polls, then polls itself.
[[noreturn]] void StartAPollerThenPoll() {
  if (fork() == 0) PollForever();
  PollForever();
}

[[noreturn]] void EndAtOnce() { _exit(0); }

// A process of this test's, in a process group of its own with whatever it starts; the
// group is killed and the process reaped as the test ends.
class Child {
 public:
  explicit Child(void (*run)()) : pid_(fork()) {
    if (pid_ == 0) {
      setpgid(0, 0);
      run();
      _exit(0);
    }
    if (pid_ > 0) setpgid(pid_, pid_);  // whichever of the two comes first
  }
  ~Child() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

std::string Describe(std::optional<bool> answer) {
  return answer ? (*answer ? "sleeps waiting" : "does not sleep waiting") : "gone";
}

class ProcessProbeTest : public ::testing::TestWithParam<ProbeMethod> {
 protected:
  void SetUp() override {
    if (GetParam() == ProbeMethod::kProc) {
      if (const auto missing = ProbeMissing(ProbeMethod::kProc)) GTEST_SKIP() << *missing;
    }
  }

  // SleepsWaiting once it answers `expected`, or at the end of the patience: a process
  // takes a moment to reach its sleep, its stop or its end.
  std::optional<bool> SleepsWaitingSoon(pid_t pid, std::optional<bool> expected) const {
    const auto deadline = Clock::now() + kPatience;
    std::optional<bool> answer = SleepsWaiting(pid, GetParam());
    while (answer != expected && Clock::now() < deadline) {
      poll(nullptr, 0, 1);
      answer = SleepsWaiting(pid, GetParam());
    }
    return answer;
  }
};

TEST_P(ProcessProbeTest, FindsTheFirstChildAsTheOtherWayDoes) {
  const Child parent(StartAPollerThenPoll);
  const pid_t child = FirstChildOf(parent.pid(), kPatience, GetParam());
  ASSERT_GT(child, 0);
  const ProbeMethod other =
      GetParam() == ProbeMethod::kProc ? ProbeMethod::kCommands : ProbeMethod::kProc;
  if (!ProbeMissing(ProbeMethod::kProc)) {
    EXPECT_EQ(FirstChildOf(parent.pid(), kPatience, other), child);
  }
  EXPECT_EQ(FirstChildOf(child, 10ms, GetParam()), 0) << "a process that started none";
}

TEST_P(ProcessProbeTest, TellsAProcessThatSleepsWaitingFromOneThatDoesNot) {
  struct Case {
    const char* name;
    void (*run)();
    int signal;  // sent once it runs, 0 for none
    bool waits;
  };
  const Case kCases[] = {
      {"in a poll", PollForever, 0, true},
      {"running", Spin, 0, false},
      {"stopped in a poll", PollForever, SIGSTOP, false},
      {"ended, not yet reaped", EndAtOnce, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Child child(c.run);
    if (c.signal != 0) {
      ASSERT_EQ(SleepsWaitingSoon(child.pid(), true), true);
      kill(child.pid(), c.signal);
    }
    if (c.run == EndAtOnce) {
      // Asked once it has ended, not while it still runs towards its end: left unreaped.
      siginfo_t info{};
      ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child.pid()), &info, WEXITED | WNOWAIT), 0);
    }
    EXPECT_EQ(Describe(SleepsWaitingSoon(child.pid(), c.waits)), Describe(c.waits));
  }
}

TEST_P(ProcessProbeTest, AProcessThatHasGoneHasNoAnswer) {
  pid_t gone = 0;
  {
    const Child child(EndAtOnce);
    gone = child.pid();
  }
  EXPECT_EQ(Describe(SleepsWaiting(gone, GetParam())), Describe(std::nullopt));
  EXPECT_EQ(FirstChildOf(gone, 10ms, GetParam()), 0);
}

// The figures only /proc has: from the commands, none, and a reason to skip for.
TEST_P(ProcessProbeTest, GivesTheFiguresOnlyWhereItSaysItCan) {
  const Child child(PollForever);
  ASSERT_EQ(SleepsWaitingSoon(child.pid(), true), true);
  const bool can = !ProbeMissing(GetParam());
  EXPECT_EQ(can, GetParam() == ProbeMethod::kProc);
  EXPECT_EQ(VoluntarySleeps(child.pid(), GetParam()).has_value(), can);
  EXPECT_EQ(CpuMicros(child.pid(), GetParam()).has_value(), can);
  EXPECT_EQ(PeakMemoryKiB(child.pid(), GetParam()).has_value(), can);
}

INSTANTIATE_TEST_SUITE_P(Methods, ProcessProbeTest,
                         ::testing::Values(ProbeMethod::kProc, ProbeMethod::kCommands),
                         [](const ::testing::TestParamInfo<ProbeMethod>& method) {
                           return method.param == ProbeMethod::kProc ? "Proc" : "Commands";
                         });

}  // namespace
}  // namespace e2e
