// The terminal session and backend on a pseudo-terminal: this process holds the master
// side and types; the session takes over the slave side.
#include "console/terminal/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "console/terminal/size_notice.h"
#include "console/terminal/terminal_queries.h"
#include "console/terminal/terminal_session.h"
#include "pty/openpty.h"
#include "tests/support/terminal_modes.h"

namespace console {
namespace {

using namespace std::chrono_literals;

// Whether thread `tid` of this process is asleep in the kernel now (state S in Linux's
// /proc), rather than running or ready to run; nullopt where the system does not say.
std::optional<bool> ThreadAsleep([[maybe_unused]] long tid) {
#if defined(__linux__)
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  const auto name_end = line.rfind(')');  // the thread's name may hold spaces and parens
  if (name_end == std::string::npos || name_end + 2 >= line.size()) return std::nullopt;
  return line[name_end + 2] == 'S';
#else
  return std::nullopt;
#endif
}

long ThisThreadId() {
#if defined(__linux__)
  return static_cast<long>(gettid());
#else
  return 0;
#endif
}

// Runs `wait` on a thread of its own and reports whether that thread was seen asleep
// before `wait` returned, looking for up to five seconds. A wait that spins on a
// descriptor that is always ready (or polls with no timeout) is always running, so it is
// never seen asleep. `then` runs once the thread has been seen asleep, or the looking has
// given up, and should end the wait.
bool SeenAsleep(const std::function<void()>& wait, const std::function<void()>& then = {}) {
  std::atomic<long> tid{0};
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    tid = ThisThreadId();
    wait();
    done = true;
  });
  const auto give_up = std::chrono::steady_clock::now() + 5s;
  bool asleep = false;
  while (!done && !asleep && std::chrono::steady_clock::now() < give_up) {
    if (tid != 0) asleep = ThreadAsleep(tid).value_or(false);
    if (!asleep) std::this_thread::yield();
  }
  if (then) then();
  waiter.join();
  return asleep;
}

// Why SeenAsleep cannot tell on this system, or nullopt where it can.
std::optional<std::string> ThreadStateMissing() {
  if (ThreadAsleep(ThisThreadId()).has_value()) return std::nullopt;
  return "a thread's state is read from Linux's /proc, which this system does not have";
}

// The keys in `queue`, taken out as the events they arrived as.
std::vector<KeyEvent> Drain(KeyQueue& queue) {
  std::vector<KeyEvent> keys;
  while (queue.HasCode()) {
    const std::uint8_t code = queue.PopCode();
    keys.push_back(code == 0 ? KeyEvent::Extended(queue.PopCode()) : KeyEvent::Code(code));
  }
  return keys;
}

class Pty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    ASSERT_EQ(tcgetattr(slave_, &found_), 0);
  }
  void TearDown() override {
    if (master_ >= 0) close(master_);
    close(slave_);
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Everything the program has written so far.
  std::string Output() {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(master_, buffer, sizeof buffer)) > 0) out.append(buffer, n);
    return out;
  }
  void HangUp() {
    close(master_);
    master_ = -1;
  }

  int master_ = -1;
  int slave_ = -1;
  termios found_{};
};

TEST_F(Pty, SessionSetsRawModeAndRestoresTheTerminalExactly) {
  {
    TerminalSession session(slave_, slave_);
    termios raw{};
    ASSERT_EQ(tcgetattr(slave_, &raw), 0);
    // Not this process's controlling terminal: no key of it may signal anyone, so Ctrl-C
    // comes in as a byte (the signal keys on a controlling terminal: the e2e tests).
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(Output(), std::string(kAskAutowrap) + "\x1b[?7l");
  }
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_TRUE(test_support::ModesRestored(found_, after));
  EXPECT_EQ(Output(), "\x1b[0m\x1b[?7h");
}

// Recurses until the stack runs out; `go_on` only keeps the compiler from seeing that.
int Overflow(const volatile bool& go_on, int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (!go_on) return frame[0];
  return Overflow(go_on, depth + 1) + frame[0];
}

// A stack overflow leaves no stack for a handler: the session's own signal stack lets it
// give the terminal back all the same, and the process still dies of the SIGSEGV.
TEST_F(Pty, StackOverflowStillRestoresTheTerminal) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    TerminalSession session(slave_, slave_);
    const volatile bool go_on = true;
    _exit(Overflow(go_on, 0));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_TRUE(test_support::ModesRestored(found_, after));
  EXPECT_TRUE(Output().ends_with("\x1b[0m\x1b[?7h")) << "modes written back";
}

TEST_F(Pty, SignalHandlersAreGivenBack) {
  constexpr int kSignals[] = {SIGINT,   SIGTERM, SIGHUP,  SIGQUIT, SIGTSTP, SIGCONT,
                              SIGWINCH, SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,  SIGILL,
                              SIGUSR1,  SIGALRM, SIGPIPE, SIGXCPU, SIGSYS,  SIGTRAP};
  struct sigaction before[std::size(kSignals)]{};
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &before[i]);
  }
  {
    TerminalSession session(slave_, slave_);
    for (int sig : kSignals) {
      struct sigaction during {};
      sigaction(sig, nullptr, &during);
      EXPECT_NE(during.sa_handler, SIG_DFL) << strsignal(sig) << " is handled";
    }
  }
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction after {};
    sigaction(kSignals[i], nullptr, &after);
    EXPECT_EQ(after.sa_handler, before[i].sa_handler) << strsignal(kSignals[i]);
  }
}

// A launcher that ignores SIGINT does not take Ctrl-C away: the session handles it all the
// same, and gives the ignore back at the end.
TEST_F(Pty, InheritedIgnoreOfSigintIsOverruledForTheRun) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  sigaction(SIGINT, &ignore, &before);
  {
    TerminalSession session(slave_, slave_);
    raise(SIGINT);
    EXPECT_TRUE(session.break_signalled());
  }
  struct sigaction after {};
  sigaction(SIGINT, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

TEST_F(Pty, SecondSessionFailsAndUndoesItsSteps) {
  TerminalSession first(slave_, slave_);
  termios raw{};
  tcgetattr(slave_, &raw);
  EXPECT_THROW(TerminalSession(slave_, slave_), std::system_error);
  termios still{};
  tcgetattr(slave_, &still);
  EXPECT_TRUE(test_support::ModesRestored(raw, still));
  raise(SIGINT);  // still reaches the first session
  EXPECT_TRUE(first.break_signalled());
}

class Backend : public Pty {
 protected:
  void SetUp() override {
    Pty::SetUp();
    session_.emplace(slave_, slave_);
    backend_.emplace(*session_);
    backend_->ConnectKeys(&queue_);
    Output();
  }
  void TearDown() override {
    // The answer the end would otherwise wait for, as a terminal gives it.
    if (master_ >= 0) Type("\x1b[2;2R");
    backend_.reset();
    session_.reset();
    Pty::TearDown();
  }

  std::vector<KeyEvent> Keys(std::optional<Micros> deadline) {
    WaitLoop(*backend_, queue_, deadline, true);
    return Drain(queue_);
  }
  void SleepUntil(Micros deadline) { WaitLoop(*backend_, queue_, deadline, false); }

  KeyQueue queue_;
  std::optional<TerminalSession> session_;
  std::optional<TerminalBackend> backend_;
};

// What the shell would read next from the terminal at `fd`, once `marker`, typed after
// everything else, has come through.
std::string ReadUpTo(int fd, char marker) {
  std::string read_so_far;
  pollfd readable{fd, POLLIN, 0};
  while (!read_so_far.ends_with(marker) && poll(&readable, 1, 5000) > 0) {
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    read_so_far.append(buffer, static_cast<std::size_t>(n));
  }
  return read_so_far;
}

// A program broken off right after its start, on a terminal that answers its questions
// only then: the end takes the answers in, so none is left for the shell.
TEST_F(Pty, AnswersThatComeAfterABreakAtTheStartAreNotLeftForTheShell) {
  std::optional<TerminalSession> session(std::in_place, slave_, slave_);
  std::optional<TerminalBackend> backend(std::in_place, *session);
  const std::string asked = Output();
  ASSERT_GT(asked.find(kAskGlyphWidth), asked.find(kAskRepeat)) << "the cursor question goes last";
  std::thread terminal([this] {
    std::this_thread::sleep_for(30ms);  // the terminal's delay in answering
    Type("\x1b[?7;1$y\x1b[?2026;2$y\x1bP1+r726570=00\x1b\\\x1b[2;2R");
  });
  session->SignalBreak();  // Ctrl-C
  backend.reset();
  terminal.join();
  Type("z");
  EXPECT_EQ(ReadUpTo(slave_, 'z'), "z")
      << "the answers were taken before the terminal was given back";
  session.reset();
}

// Enter typed before the start went through the terminal's modes as found, which made it
// LF; once raw, a typed LF (Ctrl-J) is code 10 as on the PC.
TEST_F(Pty, EnterTypedBeforeRawModeIsEnter) {
  Type("v\r");
  pollfd line{slave_, POLLIN, 0};
  ASSERT_EQ(poll(&line, 1, 5000), 1) << "the typed line reached the terminal";
  std::optional<TerminalSession> session(std::in_place, slave_, slave_);
  std::optional<TerminalBackend> backend(std::in_place, *session);
  KeyQueue queue;
  backend->ConnectKeys(&queue);
  Type("\n\x1b[2;2R");
  std::vector<KeyEvent> keys;
  const Micros give_up = backend->Now() + 5'000 * kMicrosPerMilli;
  while (keys.size() < 3 && backend->Now() < give_up) {
    WaitLoop(*backend, queue, give_up, true);
    for (const KeyEvent& key : Drain(queue)) keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector{KeyEvent::Code('v'), KeyEvent::Code(13), KeyEvent::Code(10)}));
  backend.reset();
  session.reset();
}

// How far apart two readings of the time of day are, in hundredths, across midnight too.
int HundredthsApart(const TimeOfDay& a, const TimeOfDay& b) {
  const int apart = std::abs(HundredthsSinceMidnight(a) - HundredthsSinceMidnight(b));
  return std::min(apart, kHundredthsPerDay - apart);
}

// The time of day is the wall clock's at the start, and does not jump when the wall clock
// does: here the local time moves an hour on, as at a daylight saving change.
TEST_F(Pty, TheTimeOfDayIsNotThrownByAChangeOfTheWallClock) {
  const char* found = std::getenv("TZ");
  const std::optional<std::string> tz = found ? std::optional<std::string>(found) : std::nullopt;
  setenv("TZ", "UTC0", 1);
  tzset();
  std::optional<TerminalSession> session(std::in_place, slave_, slave_);
  std::optional<TerminalBackend> backend(std::in_place, *session);
  EXPECT_LE(HundredthsApart(backend->ReadTimeOfDay(), LocalTimeOfDay()), 100);
  setenv("TZ", "XST-1", 1);
  tzset();
  const TimeOfDay read = backend->ReadTimeOfDay();
  const TimeOfDay wall = LocalTimeOfDay();
  if (tz) {
    setenv("TZ", tz->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_GE(HundredthsApart(read, wall), 360000 - 100) << "the wall clock went an hour on";
  Type("\x1b[2;2R");
  backend.reset();
  session.reset();
}

TEST_F(Pty, ATerminalThatNeverAnswersDelaysTheEndOnlyByThePatience) {
  std::optional<TerminalSession> session(std::in_place, slave_, slave_);
  std::optional<TerminalBackend> backend(std::in_place, *session);
  session->SignalBreak();
  const auto start = std::chrono::steady_clock::now();
  backend.reset();
  const auto waited = std::chrono::steady_clock::now() - start;
  // The patience and a scheduling allowance: bounded, not a speed target.
  EXPECT_LT(waited, std::chrono::microseconds(TerminalBackend::kAnswerPatienceAtEnd) + 400ms);
  session.reset();
}

// The session asked how autowrap was found; its answer, read among the keys, reaches the
// session and not the backend's own questions, and the restore follows it.
TEST_F(Backend, TheAutowrapAnswerReadAmongKeysReachesTheSessionThatAsked) {
  Type("a\x1b[?7;2$yb");
  EXPECT_EQ(Keys(backend_->Now() + 50 * kMicrosPerMilli),
            (std::vector{KeyEvent::Code('a'), KeyEvent::Code('b')}));
  Output();
  backend_.reset();
  session_.reset();
  EXPECT_EQ(Output(), "\x1b[0m") << "autowrap was off: it stays off";
}

TEST_F(Backend, KeysTypedDuringASleepStayQueued) {
  Type("ab");
  const Micros start = backend_->Now();
  SleepUntil(start + 50 * kMicrosPerMilli);
  EXPECT_GE(backend_->Now() - start, 50 * kMicrosPerMilli);
  EXPECT_EQ(Keys(backend_->Now()), (std::vector{KeyEvent::Code('a'), KeyEvent::Code('b')}));
}

// Nothing reads keys after the sleep: the byte was read while it slept.
TEST_F(Backend, CtrlCTypedDuringASleepIsReadAsABreakByItsEnd) {
  Type("\x03");
  SleepUntil(backend_->Now() + 30 * kMicrosPerMilli);
  EXPECT_TRUE(backend_->BreakSignalled());
}

// Not the controlling terminal, so Ctrl-C is a byte: a write that waits for a terminal
// that reads nothing must still read it, and then give up.
TEST_F(Backend, CtrlCByteEndsAWriteTheTerminalDoesNotRead) {
  ASSERT_EQ(tcflow(slave_, TCOOFF), 0);
  Type("\x03");
  Frame frame = BlankFrame(kDefaultAttribute);
  frame.at(20, 1).code = 'A';
  backend_->Present(frame);
  EXPECT_TRUE(backend_->BreakSignalled());
  ASSERT_EQ(tcflow(slave_, TCOON), 0);
}

TEST_F(Backend, WaitEndsAtTheDeadlineNotBefore) {
  const Micros start = backend_->Now();
  EXPECT_TRUE(Keys(start + 200 * kMicrosPerMilli).empty());
  EXPECT_GE(backend_->Now() - start, 200 * kMicrosPerMilli);
}

TEST_F(Backend, AWaitForKeysSleepsUntilAKeyComes) {
  if (const auto missing = ThreadStateMissing()) GTEST_SKIP() << *missing;
  std::vector<KeyEvent> keys;
  EXPECT_TRUE(SeenAsleep([&] { keys = Keys(std::nullopt); }, [&] { Type("k"); }));
  EXPECT_EQ(keys, std::vector{KeyEvent::Code('k')});
}

TEST_F(Backend, PastDeadlineOnlyLooks) {
  Type("x");
  // The key has reached the terminal before the look.
  pollfd slave{slave_, POLLIN, 0};
  ASSERT_EQ(poll(&slave, 1, 1000), 1);
  EXPECT_EQ(Keys(0), std::vector{KeyEvent::Code('x')});
  EXPECT_TRUE(Keys(0).empty());
}

TEST_F(Backend, LoneEscIsAKeyAfterItsTimeout) {
  Type("\x1b");
  const Micros start = backend_->Now();
  EXPECT_EQ(Keys(std::nullopt), std::vector{KeyEvent::Code(27)});
  EXPECT_GE(backend_->Now() - start, KeyDecoder::kEscTimeout - 10 * kMicrosPerMilli);
}

TEST_F(Backend, InterruptSignalWakesABlockedWait) {
  std::thread sender([] {
    std::this_thread::sleep_for(50ms);
    kill(getpid(), SIGINT);
  });
  EXPECT_TRUE(Keys(std::nullopt).empty());
  sender.join();
  EXPECT_TRUE(backend_->BreakSignalled());
}

// A hung-up terminal is always "ready": a sleep that still polled it would spin.
TEST_F(Backend, LostTerminalIsABreakAndSleepsStillSleep) {
  HangUp();
  EXPECT_TRUE(Keys(std::nullopt).empty());
  EXPECT_TRUE(backend_->BreakSignalled());
  const Micros start = backend_->Now();
  SleepUntil(start + 100 * kMicrosPerMilli);
  EXPECT_GE(backend_->Now() - start, 100 * kMicrosPerMilli);
  if (const auto missing = ThreadStateMissing()) GTEST_SKIP() << *missing;
  // A second: time enough to be seen asleep on the busiest machine.
  EXPECT_TRUE(SeenAsleep([&] { SleepUntil(backend_->Now() + 1000 * kMicrosPerMilli); }));
}

TEST_F(Backend, PresentSendsOnlyChangesAndNothingForTheSameFrame) {
  Frame frame = BlankFrame(kDefaultAttribute);
  frame.at(20, 1).code = 'A';
  frame.cursor_column = 21;
  backend_->Present(frame);
  EXPECT_EQ(Output(), "\x1b[20GA");
  backend_->Present(frame);
  EXPECT_EQ(Output(), "");
}

TEST_F(Backend, SynchronizedOutputStartsWithTheTerminalsAnswer) {
  Frame frame = BlankFrame(kDefaultAttribute);
  frame.at(20, 1).code = 'A';
  frame.at(20, 9).code = 'B';
  backend_->Present(frame);
  EXPECT_EQ(Output().find(kBeginSynchronizedUpdate), std::string::npos)
      << "no marks before the terminal has said it knows them";
  Type("\x1b[?2026;2$y");
  EXPECT_TRUE(Keys(backend_->Now() + 50 * kMicrosPerMilli).empty()) << "the answer is no key";
  frame.at(20, 1).code = 'C';
  frame.at(20, 9).code = 'D';
  backend_->Present(frame);
  EXPECT_EQ(Output().find(kBeginSynchronizedUpdate), std::string::npos)
      << "a small change arrives in one read and goes out bare";
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= 40; ++column) frame.at(column, row).code = 0xB1;
  }
  backend_->Present(frame);
  const std::string sent = Output();
  EXPECT_TRUE(sent.starts_with(kBeginSynchronizedUpdate)) << sent.size();
  EXPECT_TRUE(sent.ends_with(kEndSynchronizedUpdate)) << sent.size();
}

TEST_F(Backend, RepeatStartsWithTheTerminalsAnswer) {
  Frame frame = BlankFrame(kDefaultAttribute);
  for (int column = 1; column <= 30; ++column) frame.at(column, 3).code = 0xB1;
  backend_->Present(frame);
  EXPECT_EQ(Output().find("\x1b[29b"), std::string::npos) << "no REP before the terminal has it";
  // kitty's answer, as it sends it.
  Type("\x1bP1+r726570=25703125635c455b257032257b317d252d256462\x1b\\");
  EXPECT_TRUE(Keys(backend_->Now() + 50 * kMicrosPerMilli).empty()) << "the answer is no key";
  for (int column = 1; column <= 30; ++column) frame.at(column, 4).code = 0xB1;
  backend_->Present(frame);
  EXPECT_EQ(Output(), "\n\n\n\u2592\x1b[29b\x1b[H");
}

TEST_F(Backend, ATerminalDrawingWideGlyphsGetsAnAlignedRedraw) {
  Frame frame = BlankFrame(kDefaultAttribute);
  frame.at(3, 4).code = 0xB1;
  frame.at(4, 4).code = 'x';
  frame.cursor_column = 5;
  frame.cursor_row = 4;
  backend_->Present(frame);
  Output();

  Type("\x1b[2;3R");  // the shade block took two cells
  EXPECT_TRUE(Keys(backend_->Now() + 50 * kMicrosPerMilli).empty()) << "the answer is no key";
  RenderOptions wide = TerminalRenderOptions(kDefaultAttribute);
  wide.wide_glyphs = true;
  TerminalImage image;
  std::string expected = RenderFirstPicture(image, wide);
  expected += Render(image, frame, wide);
  EXPECT_EQ(Output(), expected);
  EXPECT_NE(expected.find("\x1b[4G"), std::string::npos) << "x is reached absolutely";
}

TEST_F(Backend, ACursorReportFromRowOneIsAnAnswerNotShiftF3) {
  // A one-row terminal cannot reach row 2: its answer has the form of xterm's Shift-F3.
  Type("\x1b[1;2R");
  EXPECT_TRUE(Keys(backend_->Now() + 50 * kMicrosPerMilli).empty()) << "the answer is no key";
  Type("\x1b[1;2R");
  EXPECT_EQ(Keys(backend_->Now() + 50 * kMicrosPerMilli), std::vector{KeyEvent::Extended(86)})
      << "once answered, Shift-F3 is a key again";
}

TEST_F(Pty, AutowrapIsGivenBackAsTheTerminalSaidItWas) {
  {
    TerminalSession session(slave_, slave_);
    EXPECT_TRUE(session.TakeReply({TerminalReply::Kind::kMode, kAutowrapMode, mode_state::kReset}));
    Output();
  }
  EXPECT_EQ(Output(), "\x1b[0m") << "autowrap was off: it stays off";
}

// A terminal that reads nothing (output stopped, a stalled reader) must not keep a
// program that is ending alive: after a break the writes give up (were they to wait for
// ever, the test would hang until ctest ends it), and what comes after is dropped.
TEST_F(Pty, StalledOutputIsGivenUpAfterABreak) {
  TerminalSession session(slave_, slave_);
  Output();
  ASSERT_EQ(tcflow(slave_, TCOOFF), 0);
  session.SignalBreak();
  session.WriteAll(std::string(1 << 20, 'x'));
  session.WriteAll("more");
  ASSERT_EQ(tcflow(slave_, TCOON), 0);
  // Written by the test after the session's last write: all the session wrote comes first.
  bool marked = false;
  std::string written;
  while (!written.ends_with("|end")) {
    if (!marked) marked = write(slave_, "|end", 4) == 4;  // once there is room
    pollfd master{master_, POLLIN, 0};
    ASSERT_EQ(poll(&master, 1, 5000), 1) << "the end mark never came";
    written += Output();
  }
  written.resize(written.size() - 4);
  EXPECT_EQ(written.find_first_not_of('x'), std::string::npos) << "nothing after the give-up";
}

// The backend on a terminal of a given size, which the test changes as a user would; the
// SIGWINCH that the kernel sends only to the terminal's own processes is raised by hand.
class SizedBackend : public Pty {
 protected:
  void TearDown() override {
    backend_.reset();
    session_.reset();
    Pty::TearDown();
  }

  void Start(int rows, int columns) {
    SetSize(rows, columns);
    session_.emplace(slave_, slave_);
    backend_.emplace(*session_);
    backend_->ConnectKeys(&queue_);
  }
  void SetSize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }
  void Resize(int rows, int columns) {
    SetSize(rows, columns);
    raise(SIGWINCH);
  }
  // Waits up to `ms` for keys.
  std::vector<KeyEvent> Keys(int ms) {
    WaitLoop(*backend_, queue_, backend_->Now() + ms * kMicrosPerMilli, true);
    return Drain(queue_);
  }
  // What a terminal that shows nothing yet needs to show all of `frame`.
  static std::string WholePicture(const Frame& frame) {
    TerminalImage image;
    const RenderOptions options = TerminalRenderOptions(kDefaultAttribute);
    std::string bytes = RenderFirstPicture(image, options);
    return bytes + Render(image, frame, options);
  }
  static Frame SomeFrame(char letter) {
    Frame frame = BlankFrame(kDefaultAttribute);
    for (int column = 1; column <= kColumns; ++column) frame.at(column, 25).code = letter;
    frame.at(3, 4).code = 0xB1;  // a glyph beyond ASCII
    frame.cursor_column = 5;
    frame.cursor_row = 6;
    return frame;
  }

  KeyQueue queue_;
  std::optional<TerminalSession> session_;
  std::optional<TerminalBackend> backend_;
};

TEST_F(SizedBackend, TooSmallAtTheStartShowsTheNoticeInsteadOfThePicture) {
  Start(24, 80);
  EXPECT_EQ(Output(), std::string(kAskAutowrap) + "\x1b[?7l" + kAskSynchronizedOutput + kAskRepeat +
                          kAskGlyphWidth + RenderSizeNotice(24, 80, Charset::kUtf8));
  backend_->Present(SomeFrame('x'));
  EXPECT_EQ(Output(), "") << "nothing of the picture reaches a terminal too small for it";
}

TEST_F(SizedBackend, ShrinkingShowsTheNoticeAndGrowingBackRedrawsTheLatestPicture) {
  Start(25, 80);
  backend_->Present(SomeFrame('a'));
  Output();

  Resize(24, 80);
  Type("k");
  EXPECT_EQ(Keys(100), std::vector{KeyEvent::Code('k')}) << "keys still reach the program";
  EXPECT_EQ(Output(), RenderSizeNotice(24, 80, Charset::kUtf8));

  backend_->Present(SomeFrame('b'));
  EXPECT_EQ(Output(), "");

  Resize(30, 100);
  EXPECT_TRUE(Keys(0).empty());
  EXPECT_EQ(Output(), WholePicture(SomeFrame('b')));
  backend_->Present(SomeFrame('b'));
  EXPECT_EQ(Output(), "") << "the redraw counts as shown";
}

TEST_F(SizedBackend, AResizeWakesAWaitThatThenGoesOnWaiting) {
  Start(25, 80);
  backend_->Present(SomeFrame('a'));
  Output();
  std::thread resizer([this] {
    std::this_thread::sleep_for(50ms);
    SetSize(25, 90);
    kill(getpid(), SIGWINCH);
  });
  const Micros start = backend_->Now();
  EXPECT_TRUE(Keys(300).empty());
  resizer.join();
  EXPECT_GE(backend_->Now() - start, 300 * kMicrosPerMilli) << "the wait did not end early";
  EXPECT_EQ(Output(), WholePicture(SomeFrame('a')));
}

TEST_F(SizedBackend, ContinueReentersRawModeAndRedraws) {
  Start(25, 80);
  termios raw{};
  ASSERT_EQ(tcgetattr(slave_, &raw), 0);
  backend_->Present(SomeFrame('c'));
  Output();
  // What a stop leaves behind: the terminal as found, and a shell's words on it.
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &found_), 0);
  raise(SIGCONT);
  EXPECT_TRUE(Keys(0).empty());
  termios now{};
  ASSERT_EQ(tcgetattr(slave_, &now), 0);
  EXPECT_TRUE(test_support::ModesRestored(raw, now));
  EXPECT_EQ(Output(), "\x1b[?7l" + WholePicture(SomeFrame('c')));
}

TEST_F(SizedBackend, ResizeBeforeAPresentIsFollowedThere) {
  Start(25, 80);
  Output();
  Resize(20, 60);
  backend_->Present(SomeFrame('d'));
  EXPECT_EQ(Output(), RenderSizeNotice(20, 60, Charset::kUtf8));
}

}  // namespace
}  // namespace console
