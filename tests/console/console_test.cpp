/*
 * Runs small programs against the console with a scripted keyboard, clock and random source, then
 * compares what they read and what the screen shows with known answers. The console tests put keys
 * and breaks on a virtual timeline, hand a body to RunScripted, and afterwards look at the exit
 * code, the values the body captured and the backend's rows. The timeline has to be laid out
 * before the run, because a wait that no scripted key can answer ends the run as a stall. The
 * remaining tests check the PCG32 generator against fixed draws, and the scripted backend's own
 * stalls and clock.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/line_editor.h"
#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"
#include "tests/support/padded_row.h"

namespace console {
namespace {

using test_support::PaddedRow;

// GoogleTest builds a new fixture for each test, so the virtual clock, the screen and the queued
// random values start afresh and nothing carries over from one test to the next.
class ConsoleTest : public testing::Test {
 protected:
  // The body runs against the fixture's own backend, so a test can read the virtual time inside
  // the body and the screen after it. A test that needs another starting time of day calls
  // RunScripted itself.
  ScriptedRun Run(const ProgramBody& body) { return RunScripted(backend_, random_, body); }

  ScriptedBackend backend_;
  ScriptedRandom random_;
};

TEST_F(ConsoleTest, ExtendedKeyReadsAsZeroThenItsScanCode) {
  backend_.KeyAt(0, KeyEvent::Extended(keys::kUp));
  backend_.TypeAt(0, "a");
  std::vector<int> codes;
  std::vector<bool> waiting;
  const auto run = Run([&](Console& console) {
    // Two keys give three codes: the extended key is handed out as 0 and then 72, and KeyWaiting
    // has to stay true between those halves. Only after 'a' does it turn false.
    for (int i = 0; i < 3; ++i) {
      waiting.push_back(console.KeyWaiting());
      codes.push_back(console.ReadKeyCode());
    }
    waiting.push_back(console.KeyWaiting());
  });
  // A run that stalls carries its reason in the stall text, so streaming it here tells a failed
  // script from a wrong exit code.
  EXPECT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(codes, (std::vector<int>{0, 72, 'a'}));
  EXPECT_EQ(waiting, (std::vector<bool>{true, true, true, false}));
}

TEST_F(ConsoleTest, ReadKeyCodeWaitsForTheKeysTimeWithoutEcho) {
  backend_.TypeAt(1500, "x");
  // The starting value is no possible virtual time, so a body that never gets as far as the read
  // can't pass by accident.
  std::int64_t read_at = -1;
  const auto run = Run([&](Console& console) {
    EXPECT_FALSE(console.KeyWaiting());
    EXPECT_EQ(console.ReadKeyCode(), 'x');
    read_at = backend_.NowMs();
  });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(read_at, 1500);
  EXPECT_EQ(backend_.TextRow(1), PaddedRow(""));
}

TEST_F(ConsoleTest, DelaySleepsVirtualTimeAndKeysTypedMeanwhileStayQueued) {
  backend_.TypeAt(100, "k");
  const auto run = Run([&](Console& console) {
    console.DelayMs(300);
    EXPECT_EQ(backend_.NowMs(), 300);
    // A delay of zero must leave the clock where it is. The key typed at 100 ms arrived during the
    // first delay and is still there to be read at 300.
    console.DelayMs(0);
    EXPECT_EQ(backend_.NowMs(), 300);
    EXPECT_TRUE(console.KeyWaiting());
    EXPECT_EQ(console.ReadKeyCode(), 'k');
  });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
}

TEST_F(ConsoleTest, WriteTextAndWriteLineShareOneCursor) {
  const auto run = Run([&](Console& console) {
    // The second value of Number is a width: 42 in 5 columns gives three spaces and "42".
    // Fixed{2.5, 2, 6} gives two decimals in 6 columns, "  2.50". The byte 0xB1 is written as a
    // code page 437 character, not as a number.
    console.WriteText("a", Number{42, 5}, 'b', std::uint8_t{0xB1}, Fixed{2.5, 2, 6});
    console.WriteLine("!");
    console.WriteLine();
    console.WriteText(Number{-7});
  });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(backend_.TextRow(1), PaddedRow("a   42b\u2592  2.50!"));
  EXPECT_EQ(backend_.TextRow(2), PaddedRow(""));
  EXPECT_EQ(backend_.TextRow(3), PaddedRow("-7"));
}

TEST_F(ConsoleTest, WriteLineAfterTheLastColumnLeavesAnEmptyRow) {
  const auto run = Run([&](Console& console) {
    // In a window 4 columns wide "abcd" fills the row, which already takes the cursor to row 2.
    // The line end then moves it on to row 3, so "e" lands there and row 2 stays empty.
    console.SetWindow(1, 1, 4, 25);
    console.WriteLine("abcd");
    console.WriteText("e");
  });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(backend_.TextRow(1), PaddedRow("abcd"));
  EXPECT_EQ(backend_.TextRow(2), PaddedRow(""));
  EXPECT_EQ(backend_.TextRow(3), PaddedRow("e"));
}

// Typing into ReadLineInput: the keys, then the line handed back and what row 1 shows.
struct LineCase {
  const char* name;
  // Without the closing Enter, which the test adds to every case.
  std::vector<KeyEvent> keys;
  // Code page 437 bytes, one for each character, while row1 is the same text as the screen gives
  // it, in UTF-8. The code 0x82 is thus one byte here and "é" there.
  std::string line;
  std::string row1;
};

KeyEvent C(std::uint8_t code) { return KeyEvent::Code(code); }

// Turns each byte into one key with no UTF-8 decoding, so codes above 0x7F are better given as
// numbers through C.
std::vector<KeyEvent> Typed(std::string_view text) {
  std::vector<KeyEvent> keys;
  for (char c : text) keys.push_back(C(static_cast<std::uint8_t>(c)));
  return keys;
}

// Lets a case be written in the order of typing: Typed("123") + std::vector{C(8)} + Typed("4") is
// the keys 1, 2, 3, Backspace, 4. The left side is taken by value, so the operands are left
// unchanged.
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ReadLineInputTest : public ConsoleTest, public testing::WithParamInterface<LineCase> {};

TEST_P(ReadLineInputTest, EditsAndEchoes) {
  const LineCase& c = GetParam();
  for (const KeyEvent& key : c.keys + std::vector{C(13)}) backend_.KeyAt(0, key);
  std::string line;
  const auto run = Run([&](Console& console) { line = console.ReadLineInput(); });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(line, c.line);
  EXPECT_EQ(backend_.TextRow(1), PaddedRow(c.row1));
  // Enter: the start of the row after the echo.
  EXPECT_EQ(backend_.shown().cursor_column, 1);
  // One byte is one column, so the division counts the full rows of the echo. A short line ends on
  // row 2; the 126 characters of the longest case fill row 1 and 46 columns of row 2, so Enter
  // goes to row 3.
  EXPECT_EQ(backend_.shown().cursor_row, 2 + static_cast<int>(c.line.size()) / kColumns);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation. In the limit case 4 of the 130 digits are dropped, and row 1 can show only the
// first 80 of those kept.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadLineInputTest,
    testing::Values(
        LineCase{"Plain", Typed("500 700"), "500 700", "500 700"},
        LineCase{"Backspace", Typed("123") + std::vector{C(8)} + Typed("4"), "124", "124"},
        LineCase{"CtrlS", Typed("123") + std::vector{C(19), C(19)}, "1", "1"},
        LineCase{"BackspaceOnEmptyLine", std::vector{C(8)} + Typed("x"), "x", "x"},
        LineCase{"Esc", Typed("abc") + std::vector{C(27)} + Typed("d"), "d", "d"},
        LineCase{"CtrlA", Typed("abc") + std::vector{C(1)}, "", ""},
        LineCase{
            "ExtendedKeysIgnored",
            Typed("a") + std::vector{KeyEvent::Extended(72), KeyEvent::Extended(59)} + Typed("b"),
            "ab", "ab"},
        LineCase{"ControlCodesIgnored", Typed("a") + std::vector{C(26), C(9), C(10), C(7)}, "a",
                 "a"},
        // Ctrl-Backspace's 127 is a character: code page 437's house.
        LineCase{"CtrlBackspaceStored", Typed("a") + std::vector{C(127)}, "a\x7f", "a\u2302"},
        LineCase{"HighCodesStored", std::vector{C(0x82), C(0xFF), C(0xB1)}, "\x82\xFF\xB1",
                 "é\u00A0\u2592"},
        LineCase{"LimitOf126", Typed(std::string(130, '7')), std::string(126, '7'),
                 std::string(80, '7')}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ConsoleTest, LineInputWrapsAndItsEnterScrollsAtTheWindowBottom) {
  backend_.TypeAt(0, "abcdef\r");
  const auto run = Run([&](Console& console) {
    // The window is rows 24 and 25, 4 columns wide, and its row 2 is screen row 25. "abcd" fills
    // that row and is scrolled up, "ef" follows below it, and Enter scrolls once more: "ef" ends
    // on row 24 and "abcd" is gone.
    console.SetWindow(1, 24, 4, 25);
    console.MoveCursor(1, 2);
    EXPECT_EQ(console.ReadLineInput(), "abcdef");
  });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(backend_.TextRow(24), PaddedRow("ef"));
  EXPECT_EQ(backend_.TextRow(25), PaddedRow(""));
  EXPECT_EQ(backend_.shown().cursor_row, 25);
}

TEST_F(ConsoleTest, CtrlDAndCtrlFCopyFromThePreviousLine) {
  backend_.TypeAt(0, "hello\r");
  backend_.TypeAt(0, "J\x04\x04\r");   // "J" then the 2nd and 3rd characters: "Jel"
  backend_.TypeAt(0, "\x06\r");        // all of "Jel"
  // A hex escape takes in every hex digit after it, so a letter from a to f directly behind \x06
  // would change the code. The "!" here and the "zz" in the next test are no hex digits.
  backend_.TypeAt(0, "Jelly\x06!\r");  // nothing left to copy after 5 characters
  std::vector<std::string> lines;
  const auto run = Run([&](Console& console) {
    for (int i = 0; i < 4; ++i) lines.push_back(console.ReadLineInput());
  });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(lines, (std::vector<std::string>{"hello", "Jel", "Jel", "Jelly!"}));
  // The copied characters have to be echoed like typed ones, not just put into the line.
  EXPECT_EQ(backend_.TextRow(2), PaddedRow("Jel"));
}

TEST_F(ConsoleTest, CtrlFStopsAtTheLineLimit) {
  struct Case {
    const char* name;
    std::string first_typed;
    std::string second_typed;  // Ctrl-F among them
    std::string second;
  };
  const Case kCases[] = {
      // The first line was cut at 126, so a copy from column 121 fills the line exactly;
      // what is typed after it is dropped.
      {"CopyReachesTheLimit", std::string(130, 'a'), std::string(120, 'b') + "\x06zz",
       std::string(120, 'b') + std::string(6, 'a')},
      {"CopyFromAFullLineAtTheLimit", std::string(126, 'a'), std::string(126, 'b') + "\x06",
       std::string(126, 'b')},
      // Already past the first line's end: nothing to copy.
      {"NothingPastThePreviousLine", std::string(100, 'a'), std::string(120, 'b') + "\x06",
       std::string(120, 'b')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new backend for each case, so that no screen, clock or earlier input line is left over
    // from the case before.
    ScriptedBackend backend;
    ScriptedRandom random;
    backend.TypeAt(0, c.first_typed + "\r");
    backend.TypeAt(0, c.second_typed + "\r");
    std::string first, second;
    const auto run = RunScripted(backend, random, [&](Console& console) {
      first = console.ReadLineInput();
      second = console.ReadLineInput();
    });
    EXPECT_EQ(run.exit_code, 0) << run.stall;
    EXPECT_EQ(first.size(), std::min(c.first_typed.size(), LineEditor::kMaxLength));
    EXPECT_EQ(second, c.second);
  }
}

TEST_F(ConsoleTest, LineInputDropsAWaitingScanCodeAtItsStart) {
  backend_.KeyAt(0, KeyEvent::Extended(77));  // 77 is "M"
  backend_.TypeAt(0, "x\r");
  const auto run = Run([&](Console& console) {
    // Reading only the 0 leaves the second half of the extended key waiting. If line input took it
    // for a typed character, the line would be "Mx".
    EXPECT_EQ(console.ReadKeyCode(), 0);
    EXPECT_EQ(console.ReadLineInput(), "x");
  });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
}

TEST_F(ConsoleTest, BreakWhileReadingEmptiesTheBufferAndEndsWith255) {
  backend_.TypeAt(0, "ab");
  backend_.BreakAt(10);
  backend_.TypeAt(20, "c");
  int reads = 0;
  const auto run = Run([&](Console& console) {
    console.WriteText("xyz");
    console.DelayMs(50);
    // The loop has no exit of its own: the break at 10 ms must end the program from within
    // ReadKeyCode. A count of 0 shows that "a" and "b", though typed before the break, were not
    // handed out first.
    while (true) {
      console.ReadKeyCode();
      ++reads;
    }
  });
  EXPECT_EQ(run.exit_code, 255) << run.stall;
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(backend_.TextRow(1), PaddedRow("xyz^C"));
  EXPECT_EQ(backend_.shown().cursor_column, 1);
  EXPECT_EQ(backend_.shown().cursor_row, 2);
}

TEST_F(ConsoleTest, BreakInsideLineInputEndsTheProgram) {
  backend_.TypeAt(0, "12");
  backend_.BreakAt(5);
  const auto run = Run([&](Console& console) { console.ReadLineInput(); });
  EXPECT_EQ(run.exit_code, 255) << run.stall;
  EXPECT_EQ(backend_.TextRow(1), PaddedRow("12^C"));
}

TEST_F(ConsoleTest, BreakIsSeenByTheNextWriteAfterItsText) {
  backend_.BreakAt(100);
  std::vector<std::string> written;
  const auto run = Run([&](Console& console) {
    console.WriteText("one");
    console.DelayMs(200);
    // The break came at 100 ms, during the delay, and is still pending here. "two" is written in
    // full before ^C follows it, and "three" is never reached.
    console.MoveCursor(1, 3);  // not a write: nothing happens yet
    console.WriteText("two");
    console.WriteText("three");
  });
  EXPECT_EQ(run.exit_code, 255) << run.stall;
  EXPECT_EQ(backend_.TextRow(1), PaddedRow("one"));
  EXPECT_EQ(backend_.TextRow(3), PaddedRow("two^C"));
  EXPECT_EQ(backend_.shown().cursor_row, 4);
}

TEST_F(ConsoleTest, BreakAtTheBottomRowScrollsLikeAnyLineEnd) {
  backend_.BreakAt(0);
  const auto run = Run([&](Console& console) {
    // The line end after ^C scrolls the screen by one, which is why the text is looked for on row
    // 24.
    console.MoveCursor(1, 25);
    console.WriteText("last");
  });
  EXPECT_EQ(run.exit_code, 255) << run.stall;
  EXPECT_EQ(backend_.TextRow(24), PaddedRow("last^C"));
  EXPECT_EQ(backend_.TextRow(25), PaddedRow(""));
}

TEST_F(ConsoleTest, AFloodOfKeysIsBounded) {
  for (int i = 0; i < 1000; ++i) backend_.TypeAt(0, "z");
  int read = 0;
  const auto run = Run([&](Console& console) {
    // Lets the whole flood arrive before the first read; otherwise reading could make room while
    // keys still come in.
    console.DelayMs(1);
    while (console.KeyWaiting()) {
      console.ReadKeyCode();
      ++read;
    }
  });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(read, static_cast<int>(KeyQueue::kCapacity));
}

// Line input over a burst larger than the buffer: what the buffer could not hold is lost,
// Enter included, as on the PC. (A fuzzer once took this for a lost line.)
TEST_F(ConsoleTest, LineInputLosesWhatABurstBeyondTheBufferBrings) {
  // This Enter ends the first line before the burst, so the buffer is empty at 4 ms. The extended
  // keys, which line input ignores, then take all places but one, and the Enter after them ends
  // the second line, also empty.
  backend_.TypeAt(1, "\r");
  for (std::size_t i = 0; i + 1 < KeyQueue::kCapacity; ++i) {
    backend_.KeyAt(4, KeyEvent::Extended(0));
  }
  backend_.TypeAt(4, "\r");      // the buffer's last place
  backend_.TypeAt(4, "lost\r");  // beyond it
  backend_.TypeAt(9, "kept\r");
  std::vector<std::string> lines;
  const auto run = Run([&](Console& console) {
    for (int i = 0; i < 3; ++i) lines.push_back(console.ReadLineInput());
  });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(lines, (std::vector<std::string>{"", "", "kept"}));
}

TEST_F(ConsoleTest, RandomNumbersAreSeededFromTheTimeOfDay) {
  ScriptedBackend backend(TimeOfDay{1, 2, 3, 4});
  // The highest value each bound allows, so a draw altered or clipped on its way through
  // the console shows.
  for (std::uint32_t value : {0u, 6u, 999u, 0u}) random_.Queue(value);
  std::vector<int> values;
  const auto run = RunScripted(backend, random_, [&](Console& console) {
    console.DelayMs(10);
    console.SeedRandomFromClock();
    for (int k : {1, 7, 1000, 0}) values.push_back(console.RandomBelow(k));
  });
  EXPECT_EQ(run.exit_code, 0) << run.stall;
  // The 10 ms delay moves the clock from 4 to 5 hundredths, so the seed is the hundredths since
  // midnight at the time of the call: 3723 seconds times 100, plus 5, is 372305.
  EXPECT_EQ(random_.seeds(), (std::vector<std::uint32_t>{((1 * 60 + 2) * 60 + 3) * 100 + 5}));
  EXPECT_EQ(values, (std::vector<int>{0, 6, 999, 0}));
  // A bound below one is asked for as one, so the source is never asked for nothing.
  EXPECT_EQ(random_.bounds(), (std::vector<std::uint32_t>{1, 7, 1000, 1}));
}

// Known answers, from an independent model of PCG32's one-stream generator (pcg-c's
// pcg_oneseq_64_xsh_rr_32) and Lemire's bounded draw. Seeding again repeats the draws.
std::vector<std::uint32_t> Draws(Pcg32Random& random, std::uint32_t bound, int count) {
  std::vector<std::uint32_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(random.Below(bound));
  return draws;
}

TEST(Pcg32RandomTest, DrawsForASeedAreKnownAndRepeat) {
  const std::vector<std::uint32_t> expected = {7, 4, 4, 2, 9, 4, 7, 8, 4, 9,
                                               7, 4, 0, 9, 8, 0, 7, 1, 1, 7};
  Pcg32Random random(42);
  EXPECT_EQ(Draws(random, 10, 20), expected);
  // Without seeding again the second batch would go on from the twenty-first draw.
  random.Seed(42);
  EXPECT_EQ(Draws(random, 10, 20), expected);
}

// 3 x 2^30 does not divide 2^32: a plain multiply-and-shift would give a third of the
// values twice as often as the rest. Three of these twelve draws are made again.
TEST(Pcg32RandomTest, ABoundThatDoesNotDivideTheRangeDrawsAgainWhereItWouldBias) {
  Pcg32Random random(42);
  // The bound is 3221225472, which needs the unsigned suffix to fit in 32 bits. 2^32 is larger by
  // 2^30, so about a quarter of the raw draws are rejected and made again.
  EXPECT_EQ(Draws(random, 3u << 30, 12),
            (std::vector<std::uint32_t>{2453150944, 1346753406, 1443481076, 857276066, 3091433217,
                                        1317996709, 2691945953, 3209587719, 2284295778, 1298307168,
                                        3131024560, 2881043004}));
}

TEST(ScriptedBackendTest, AWaitTheScriptCannotAnswerStallsWithAClearReason) {
  ScriptedBackend backend;
  ScriptedRandom random;
  backend.TypeAt(250, "a");
  const auto run = RunScripted(backend, random, [](Console& console) {
    // The first read waits until 250 ms and gets the "a". Nothing is left for the second, so the
    // run must stop with a reason instead of hanging.
    console.ReadKeyCode();
    console.ReadKeyCode();
  });
  EXPECT_FALSE(run.ended());
  EXPECT_NE(run.stall.find("waits for a key at virtual time 250 ms"), std::string::npos)
      << run.stall;
}

TEST(ScriptedBackendTest, EndlessPollingPastTheScriptStalls) {
  ScriptedBackend backend;
  ScriptedRandom random;
  // KeyWaiting returns at once, so a polling loop never waits for a key and can't be caught that
  // way. The limit on virtual time ends it instead.
  backend.SetIdleLimitMs(1000);
  const auto run = RunScripted(backend, random, [](Console& console) {
    while (!console.KeyWaiting()) console.DelayMs(100);
  });
  EXPECT_FALSE(run.ended());
  EXPECT_NE(run.stall.find("past the script's last key"), std::string::npos) << run.stall;
}

TEST(ScriptedBackendTest, TimeOfDayFollowsTheVirtualClockAcrossMidnight) {
  ScriptedBackend backend(TimeOfDay{23, 59, 59, 98});
  EXPECT_EQ(backend.ReadTimeOfDay(), (TimeOfDay{23, 59, 59, 98}));
  // The target is a point on the virtual clock in microseconds. 30 ms after 23:59:59.98 is one
  // hundredth past midnight, so every field has to carry over.
  backend.SleepUntil(30 * kMicrosPerMilli);
  EXPECT_EQ(backend.ReadTimeOfDay(), (TimeOfDay{0, 0, 0, 1}));
}

}  // namespace
}  // namespace console
