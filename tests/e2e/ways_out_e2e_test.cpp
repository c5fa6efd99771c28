// Every way a program on a real terminal can end, stop or be squeezed, for both
// programs: the terminal must come back as found (modes, cursor, autowrap, attributes),
// and a picture must come back whole after a stop or a too small window.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>

#include "tests/e2e/journey_screens.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/padded_row.h"
#include "tests/support/terminal_modes.h"
#include "tests/support/terminal_restored.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The screens of tests/journeys/*.screens the programs start with, and movecount's next.
bool MainMenuShown(const PtyTerminal& t) {
  static const ScreenCheck shown = Shows("main menu");
  return shown(t);
}
bool MovecountFirstReportShown(const PtyTerminal& t) {
  static const ScreenCheck shown = Shows("first report");
  return shown(t);
}
bool MovecountSecondReportShown(const PtyTerminal& t) {
  static const ScreenCheck shown = Shows("second report");
  return shown(t);
}

struct Program {
  const char* name;
  const char* path;
  bool (*first_screen)(const PtyTerminal&);
};
std::ostream& operator<<(std::ostream& out, const Program& program) { return out << program.name; }
const Program kPrograms[] = {
    {"sortbench", SORTBENCH_PATH, MainMenuShown},
    {"movecount", MOVECOUNT_PATH, MovecountFirstReportShown},
};

// Whether the screen holds `text` anywhere: what a shell writes, after or over a program.
bool ScreenHas(const PtyTerminal& t, std::string_view text) {
  return t.Screen().find(text) != std::string::npos;
}

// Whether `pid` sleeps waiting: for input, a delay or room to write.
bool Waits(pid_t pid) { return SleepsWaiting(pid).value_or(false); }

// Whether `ready` comes to hold within the patience, asked every millisecond: for a state
// only the kernel tells, such as where a process sleeps.
bool Soon(const std::function<bool()>& ready) {
  const auto patience_ends = Clock::now() + kPatience;
  while (!ready()) {
    if (Clock::now() >= patience_ends) return false;
    poll(nullptr, 0, 1);
  }
  return true;
}

// A one-row terminal answers the glyph-width question from row 1, in the very bytes of
// xterm's Shift-F3: that answer must not act as a key (sortbench would run "Vége" and
// end; movecount would skip its first key wait).
void OneRowTerminal(const Program& program) {
  PtyTerminal terminal({program.path}, 1, 80);
  ASSERT_TRUE(terminal.WaitUntil(
      [](const PtyTerminal& t) { return t.RawOutput().find("\x1b[6n") != std::string::npos; },
      kPatience));
  ASSERT_TRUE(terminal.WaitUntilPolling(kPatience)) << "the answer has been read";
  terminal.Resize(25, 80);
  ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
  ASSERT_TRUE(terminal.WaitUntilPolling(kPatience));
  EXPECT_TRUE(program.first_screen(terminal)) << "still waiting for the first key\n"
                                              << terminal.Screen();
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(kPatience), 255);
}

// Signals nobody had a handler for: the terminal is given back, then the signal ends the
// process as it would have.
void UnhandledSignals(const Program& program) {
  for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS,
                  SIGTRAP}) {
    SCOPED_TRACE(strsignal(sig));
    PtyTerminal terminal({program.path});
    ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
    terminal.Signal(sig);
    EXPECT_EQ(terminal.WaitForExit(kPatience), 128 + sig);
    EXPECT_TRUE(test_support::TerminalRestored(terminal));
  }
}

// Ctrl-C ends a program a shell runs as a job: the shell reports 255, ends, and the
// terminal is as found.
void EndWithCtrlCUnderTheShell(PtyTerminal& terminal) {
  terminal.Send("\x03");
  EXPECT_TRUE(
      terminal.WaitUntil([](const PtyTerminal& t) { return ScreenHas(t, "exit 255"); }, kPatience))
      << terminal.Screen();
  EXPECT_EQ(terminal.WaitForExit(kPatience), 0);
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
}

// Ctrl-Z is the key 26, as on the PC, under a job-control shell too (where it once stopped
// the program): at movecount's first report it goes on, at sortbench's size prompt it is
// ignored like every other control code ("2", Ctrl-Z, "00" is 200, and accepted).
void CtrlZIsAKey(const Program& program) {
  PtyTerminal terminal({"bash", "-c", "set -m; \"$0\"; echo \"exit $?\"", program.path});
  ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
  if (program.first_screen == MainMenuShown) {
    terminal.Send("p");
    ASSERT_TRUE(WaitToShow(terminal, "size prompt"));
    terminal.Send("2\x1a");  // Ctrl-Z
    terminal.Send("00\r");
    ASSERT_TRUE(WaitToShow(terminal, "main menu"));
  } else {
    // The report takes a key that waits as it is drawn for a listing's: sent once the
    // program waits in its key read.
    const pid_t child = FirstChildOf(terminal.Pid(), kPatience);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Soon([&] { return Waits(child); })) << "the program waits for a key";
    terminal.Send("\x1a");
    ASSERT_TRUE(terminal.WaitUntil(MovecountSecondReportShown, kPatience)) << terminal.Screen();
  }
  EndWithCtrlCUnderTheShell(terminal);
}

// Started in the background, the program stops as it takes the terminal; `fg` must then
// simply start it in the foreground.
void StartedInTheBackground(const Program& program) {
  PtyTerminal terminal(
      {"bash", "-c",
       "set -m; \"$0\" & for i in $(seq 500); do jobs -s | grep -q . && break; sleep 0.01; "
       "done; fg; echo \"exit $?\"",
       program.path});
  ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
  EndWithCtrlCUnderTheShell(terminal);
}

// A job stopped from outside ends on `kill %1` (SIGTERM, then SIGCONT), as `cat` does.
void StoppedJobKilled(const Program& program) {
  PtyTerminal terminal({"bash", "-c",
                        // The shell looks for the process itself: `wait` may find the job still
                        // stopped, or already gone, depending on when the continue is noticed.
                        // It looks for as long as the test waits for its answer.
                        "set -m; \"$0\"; p=$(jobs -p %1); kill %1; for i in $(seq " +
                            std::to_string(kPatience / 10ms) +
                            "); do kill -0 \"$p\" 2>/dev/null || break; sleep 0.01; done; "
                            "kill -0 \"$p\" 2>/dev/null && echo \"still there\" || echo \"ended\"",
                        program.path});
  ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
  const pid_t child = FirstChildOf(terminal.Pid(), kPatience);
  ASSERT_GT(child, 0);
  kill(child, SIGTSTP);
  EXPECT_TRUE(
      terminal.WaitUntil([](const PtyTerminal& t) { return ScreenHas(t, "ended"); }, kPatience))
      << terminal.Screen();
  EXPECT_EQ(terminal.WaitForExit(kPatience), 0);
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
}

// The terminal reads no output (XOFF, a stalled reader): the ending signals still end the
// program, and the termios modes still come back.
void StalledOutput(const Program& program) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    PtyTerminal terminal({program.path});
    ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
    terminal.StopOutput();
    terminal.Signal(sig);
    EXPECT_EQ(terminal.WaitForExit(kPatience), sig == SIGINT ? 255 : 128 + sig);
    EXPECT_TRUE(test_support::ModesRestored(terminal.InitialModes(), terminal.CurrentModes()));
    terminal.ResumeOutput();
  }
}

// Megabytes typed while the program sleeps (sortbench's leaving screen, movecount's delay
// between random reports) are taken in and dropped: the program goes on as before. (What
// it holds meanwhile is terminal_bench's flood figure; that the keyboard buffer is bounded
// is console_test's AFloodOfKeysIsBounded.)
void InputFlood(const Program& program) {
  PtyTerminal terminal({program.path});
  ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
  const bool sortbench = program.first_screen == MainMenuShown;
  if (sortbench) {
    terminal.Send("v");
    ASSERT_TRUE(WaitToShow(terminal, "leaving screen"));
  } else {
    // A report looks for a waiting key as it is drawn: each key goes once it waits in
    // ReadKeyCode, or it would open a listing.
    ASSERT_TRUE(terminal.WaitUntilPolling(kPatience));
    terminal.Send(" ");
    ASSERT_TRUE(terminal.WaitUntil(MovecountSecondReportShown, kPatience)) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitUntilPolling(kPatience));
    terminal.Send(" ");
    ASSERT_TRUE(terminal.WaitUntil(
        [](const PtyTerminal& t) { return t.Row(1).starts_with("Random "); }, kPatience));
  }
  const std::string chunk(64 * 1024, '\x01');  // Ctrl-A: a key, and no menu acts on it
  for (int i = 0; i < 64 && terminal.TrySend(chunk, 500ms); ++i) {
  }
  if (sortbench) {
    // The leaving screen's second ends the program as ever.
    EXPECT_EQ(terminal.WaitForExit(kPatience), 0) << terminal.Screen();
  } else {
    ASSERT_TRUE(terminal.WaitUntil(
        [](const PtyTerminal& t) { return t.Row(1).starts_with("Random "); }, kPatience))
        << terminal.Screen();
    terminal.Send("\x03");
    EXPECT_EQ(terminal.WaitForExit(kPatience), 255) << terminal.Screen();
  }
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
}

// A launcher that ignores SIGINT for itself (`trap '' INT`, as a classroom menu may do)
// passes the ignore on: Ctrl-C must still break.
void CtrlCWithSigintIgnored(const Program& program) {
  PtyTerminal terminal({"sh", "-c", "trap '' INT; exec \"$0\"", program.path});
  ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(kPatience), 255) << terminal.Screen();
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
}

// On a terminal that is not the controlling one (setsid) Ctrl-C is a byte, not a signal:
// it must be read while a write waits for a terminal that reads no output, and end the
// program.
void CtrlCOnStalledOtherTerminal(const Program& program) {
  if (const auto missing = ProbeMissing()) GTEST_SKIP() << *missing;
  PtyTerminal terminal({"setsid", "-w", program.path});
  ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
  const pid_t child = FirstChildOf(terminal.Pid(), kPatience);
  ASSERT_GT(child, 0);
  ASSERT_TRUE(Soon([&] { return Waits(child); })) << "the program waits for a key";
  const long asleep = VoluntarySleeps(child).value_or(0);
  terminal.StopOutput();
  // A key the program answers with a picture, which now waits for room: the program's
  // next sleep is that wait, since nothing else wakes it.
  terminal.Send(program.first_screen == MainMenuShown ? "\x1b[B" : " ");
  ASSERT_TRUE(Soon([&] { return VoluntarySleeps(child).value_or(0) > asleep && Waits(child); }))
      << "the program waits for room to write";
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(kPatience), 255);
  EXPECT_TRUE(test_support::ModesRestored(terminal.InitialModes(), terminal.CurrentModes()));
  terminal.ResumeOutput();
}

// A terminal set for 8-bit controls answers the start-up questions with C1 CSI, as a byte
// or in UTF-8, and may send strings (OSC, SOS, APC, PM) in either form: none of it is a
// key. Each piece holds a hot key ("R", "F", "P"), and any key at all would move movecount
// on. The probe after it (Down; a space) must be the first key.
void EightBitReplies(const Program& program) {
  PtyTerminal terminal({program.path});
  ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
  const bool sortbench = program.first_screen == MainMenuShown;
  ASSERT_TRUE(terminal.WaitUntilPolling(kPatience));  // movecount: see CtrlZIsAKey
  const std::size_t before = terminal.RawOutput().size();
  // clang-format off
  terminal.Send(
      "\x9b?7;1$y\x9b" "2;2R"                  // mode and cursor reports, 8-bit
      "\xc2\x9b?2026;2$y\xc2\x9b" "3;4R"       // the same in UTF-8
      "\x9d" "0;Fill\x07\x9d" "2;Rows\x9c"     // OSC, to BEL and to ST
      "\xc2\x9d" "0;Pos\xc5\x9c" "R\xc2\x9c"  // UTF-8 OSC; C5 9C is a letter in it
      "\x1bXRPF\x1b\\\x98RPF\x9c"             // SOS, 7- and 8-bit
      "\x1b^FR\x1b\\\x9fRF\x9c\x90" "1$rR\x9c"  // PM, APC, DCS
      "\x85\x84\x8d");                          // other C1 controls
  // clang-format on
  // The probe: the first key, and what it does is all that happens.
  if (sortbench) {
    terminal.Send("\x1b[B");
    ASSERT_TRUE(WaitToShow(terminal, "main menu, second item highlighted"));
  } else {
    terminal.Send(" ");
    ASSERT_TRUE(terminal.WaitUntil(MovecountSecondReportShown, kPatience)) << terminal.Screen();
  }
  // Ctrl-C last: once the program has ended, all it drew in answer to the bytes is in.
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(kPatience), 255);
  const std::string drawn = terminal.RawOutput().substr(before);
  for (const char* other : {"Rendezések", "Föltöltések", "Tömbméret", "Vége", "Random"}) {
    EXPECT_EQ(drawn.find(other), std::string::npos) << other << " drawn";
  }
  if (!sortbench) {
    EXPECT_EQ(terminal.Row(9), test_support::PaddedRow("^C")) << "no input listing\n"
                                                              << terminal.Screen();
  }
}

// A program before ours may leave kitty's keyboard protocol or xterm's modifyOtherKeys
// on (vim sets modifyOtherKeys): Ctrl-C and Esc then arrive as sequences.
void NewerKeyboardProtocols(const Program& program) {
  for (const char* ctrl_c : {"\x1b[99;5u", "\x1b[27;5;99~", "\x1b[99;5:1u"}) {
    SCOPED_TRACE(ctrl_c + 1);
    PtyTerminal terminal({program.path});
    ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
    terminal.Send(ctrl_c);
    EXPECT_EQ(terminal.WaitForExit(kPatience), 255) << terminal.Screen();
  }
  // Esc runs "Vége" in the main menu; at movecount's first report it is a key like any.
  PtyTerminal terminal({program.path});
  ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
  ASSERT_TRUE(terminal.WaitUntilPolling(kPatience));  // movecount: see CtrlZIsAKey
  terminal.Send("\x1b[27u");
  if (program.first_screen == MainMenuShown) {
    EXPECT_TRUE(WaitToShow(terminal, "leaving screen"));
    EXPECT_EQ(terminal.WaitForExit(kPatience), 0);
  } else {
    EXPECT_TRUE(terminal.WaitUntil(MovecountSecondReportShown, kPatience)) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitUntilPolling(kPatience));
    terminal.Send("\x1b[27;5;99~");
    EXPECT_EQ(terminal.WaitForExit(kPatience), 255);
  }
}

// Under valgrind, which keeps a real-time signal for itself: the program starts without
// a handler for it, and ends on Ctrl-C as ever.
void UnderValgrind(const Program& program) {
#if defined(__SANITIZE_ADDRESS__)
  // Said plainly, not as a skipped test: the table's other rows still count.
  std::printf(
      "%s under valgrind: not tried, built with the address sanitizer, which cannot "
      "run under valgrind\n",
      program.name);
  return;
#endif
  if (std::system("valgrind --version > /dev/null 2>&1") != 0) {
    std::printf("%s under valgrind: not tried, valgrind is not installed\n", program.name);
    return;
  }
  // Valgrind runs a program many times slower, the more so on a loaded machine.
  constexpr auto kValgrindPatience = 60s;
  PtyTerminal terminal({"valgrind", "-q", "--log-file=/dev/null", program.path});
  ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kValgrindPatience)) << terminal.Screen();
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(kValgrindPatience), 255) << terminal.Screen();
}

// Each fault an adversarial user once found, for both programs.
struct Fault {
  const char* name;
  void (*run)(const Program&);
};
const Fault kFaults[] = {
    {"OneRowTerminal", OneRowTerminal},
    {"SignalsNobodyHandled", UnhandledSignals},
    {"CtrlZIsAKey", CtrlZIsAKey},
    {"StartedInTheBackground", StartedInTheBackground},
    {"StoppedJobKilled", StoppedJobKilled},
    {"OutputStalled", StalledOutput},
    {"InputFlood", InputFlood},
    {"StartedWithSigintIgnored", CtrlCWithSigintIgnored},
    {"NotTheControllingTerminalOutputStalled", CtrlCOnStalledOtherTerminal},
    {"EightBitRepliesAndStrings", EightBitReplies},
    {"NewerKeyboardProtocols", NewerKeyboardProtocols},
    {"UnderValgrind", UnderValgrind},
};

std::ostream& operator<<(std::ostream& out, const Fault& fault) { return out << fault.name; }

class FaultOnceFound : public ::testing::TestWithParam<std::tuple<Fault, Program>> {};

TEST_P(FaultOnceFound, StaysFixed) {
  const auto& [fault, program] = GetParam();
  fault.run(program);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, FaultOnceFound,
                         ::testing::Combine(::testing::ValuesIn(kFaults),
                                            ::testing::ValuesIn(kPrograms)),
                         [](const auto& tc) {
                           return std::string(std::get<0>(tc.param).name) + "_" +
                                  std::get<1>(tc.param).name;
                         });

TEST(WaysOut, EndingAndCrashSignalsRestoreTheTerminalAndEndAsTheSignalWould) {
  for (const Program& program : kPrograms) {
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
      SCOPED_TRACE(std::string(program.name) + ", " + strsignal(sig));
      PtyTerminal terminal({program.path});
      ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
      terminal.Signal(sig);
      EXPECT_EQ(terminal.WaitForExit(kPatience), 128 + sig);
      EXPECT_TRUE(test_support::TerminalRestored(terminal));
    }
  }
}

// Stopped under a job-control shell, which says so on the terminal and at once puts the
// program back in the foreground: the program must give the terminal back before the stop,
// then take raw mode again and draw its whole picture over what the shell wrote.
TEST(WaysOut, StopAndContinueUnderAShellRestoresThenRedrawsEverything) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    PtyTerminal terminal({"bash", "-c", "set -m; \"$0\"; fg", program.path});
    ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
    const pid_t child = FirstChildOf(terminal.Pid(), kPatience);
    ASSERT_GT(child, 0);
    kill(child, SIGTSTP);
    ASSERT_TRUE(terminal.WaitUntil(
        [](const PtyTerminal& t) { return t.Screen().find("Stopped") != std::string::npos; },
        kPatience))
        << "the shell saw the stop\n"
        << terminal.Screen();
    const auto stopped_at = terminal.RawOutput().find("Stopped");
    EXPECT_NE(terminal.RawOutput().rfind("\x1b[0m\x1b[?7h", stopped_at), std::string::npos)
        << "the terminal was given back before the stop";

    ASSERT_TRUE(terminal.WaitUntil(
        [&](const PtyTerminal& t) {
          return program.first_screen(t) && t.Screen().find("Stopped") == std::string::npos;
        },
        kPatience))
        << terminal.Screen();
    const termios modes = terminal.CurrentModes();
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u) << "raw mode again";
    EXPECT_NE(terminal.RawOutput().find("\x1b[?7l", stopped_at), std::string::npos)
        << "autowrap off again";

    terminal.Send("\x03");
    EXPECT_EQ(terminal.WaitForExit(kPatience), 255) << terminal.Screen();
    EXPECT_TRUE(test_support::TerminalRestored(terminal));
  }
}

// A closed terminal has no modes left to restore: what counts is that the program ends,
// rather than spinning on an input that is always ready.
TEST(WaysOut, ClosedTerminalEndsTheProgram) {
  struct Case {
    const char* name;
    std::vector<std::string> argv;
    int exit_code;
  };
  for (const Program& program : kPrograms) {
    const Case kCases[] = {
        {"hung up", {program.path}, 128 + SIGHUP},
        // With SIGHUP ignored only the end of its input tells the program.
        {"input ended", {"sh", "-c", "trap '' HUP; exec \"$0\"", program.path}, 255},
    };
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(program.name) + ", " + c.name);
      PtyTerminal terminal(c.argv);
      ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
      terminal.HangUp();
      EXPECT_EQ(terminal.WaitForExit(kPatience), c.exit_code);
    }
  }
}

TEST(WaysOut, WithoutATerminalTheProgramSaysSoAndDrawsNothing) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case kCases[] = {
      {"piped input", "echo x | \"$0\"; echo \"exit $?\""},
      {"output to a file", "\"$0\" > /dev/null; echo \"exit $?\""},
  };
  for (const Program& program : kPrograms) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(program.name) + ", " + c.name);
      PtyTerminal terminal({"sh", "-c", c.script, program.path});
      EXPECT_EQ(terminal.WaitForExit(kPatience), 0);
      EXPECT_NE(terminal.Screen().find("needs a terminal"), std::string::npos) << terminal.Screen();
      EXPECT_NE(terminal.Screen().find("exit 255"), std::string::npos) << terminal.Screen();
      EXPECT_EQ(terminal.RawOutput().find('\x1b'), std::string::npos)
          << "nothing drawn, no mode touched";
    }
  }
}

// A program broken off right after its start, on a terminal whose answers to the start's
// questions come only after that: the program takes them in before it gives the terminal
// back, and the shell after it reads nothing it did not type.
TEST(WaysOut, AnswersComingAfterAQuickEndAreNotLeftForTheShell) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    // The shell ignores Ctrl-C (the program does not: it overrules an inherited ignore),
    // then reads what is left on the terminal for a fifth of a second.
    PtyTerminal terminal({"/bin/sh", "-c",
                          std::string("trap '' INT; ") + program.path +
                              "; stty -icanon -echo min 0 time 2;"
                              " printf 'left:'; od -An -c | tr -d ' \\n'; printf ':end'"});
    terminal.HoldReplies();
    ASSERT_TRUE(terminal.WaitUntil(program.first_screen, kPatience)) << terminal.Screen();
    terminal.Send("\x03");
    // The answers of a terminal far away, after the break.
    std::this_thread::sleep_for(20ms);
    terminal.ReleaseReplies();
    ASSERT_TRUE(
        terminal.WaitUntil([](const PtyTerminal& t) { return ScreenHas(t, ":end"); }, kPatience))
        << terminal.Screen();
    EXPECT_TRUE(ScreenHas(terminal, "left::end")) << terminal.Screen();
    EXPECT_EQ(terminal.WaitForExit(kPatience), 0);
  }
}

TEST(WaysOut, TooSmallWindowShowsANoticeKeysStillWorkAndGrowingBackRedrawsAll) {
  PtyTerminal terminal({SORTBENCH_PATH});
  ASSERT_TRUE(WaitToShow(terminal, "main menu"));

  terminal.Resize(24, 80);
  ASSERT_TRUE(WaitToShow(terminal, "the size notice in a window of 80x24"));
  terminal.Send("\x1b[B");  // Down: the highlight moves to the second item, unseen

  terminal.Resize(25, 80);
  ASSERT_TRUE(WaitToShow(terminal, "main menu, second item highlighted"));

  // Larger: the picture in the top-left corner, nothing else on the screen. Grown from
  // the notice, so that the picture shows only once the program has drawn it (a terminal
  // keeps its cells as it grows).
  terminal.Resize(24, 80);
  ASSERT_TRUE(WaitToShow(terminal, "the size notice in a window of 80x24"));
  terminal.Resize(30, 100);
  ASSERT_TRUE(WaitToShow(
      terminal, InLargerWindow(NamedScreen("main menu, second item highlighted"), 30, 100)));
  terminal.Send("v");
  EXPECT_EQ(terminal.WaitForExit(kPatience), 0);
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
}

}  // namespace
}  // namespace e2e
