#include "sortbench/size_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/cp437.h"
#include "console/key_event.h"
#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"
#include "tests/support/expected_screen.h"

namespace sortbench {
namespace {

using namespace console::literals;
using test_support::ExpectedScreen;
using test_support::kDim;
using test_support::ScreenMatches;

// Typed after every case: a rejected entry shows the prompt again and this is accepted.
constexpr std::int16_t kFallback = 777;
constexpr std::int16_t kPromptAgain = kFallback;

struct EntryCase {
  const char* name;
  std::string typed;  // code page 437 key codes, Enter included
  std::int16_t result;
};

std::ostream& operator<<(std::ostream& out, const EntryCase& c) { return out << c.name; }

const std::string k29Zeros(29, '0');
const std::string k30Zeros(30, '0');

class EnterArraySizeTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EnterArraySizeTest, AcceptsOnlyACountOfOneHundredToOneThousand) {
  const EntryCase& c = GetParam();
  console::ScriptedBackend backend;
  backend.TypeAt(0, c.typed);
  backend.TypeAt(0, "777\r");
  console::ScriptedRandom random;
  console::Console console(backend, random);
  Workbench bench(console);
  bench.ElementCount = 100;
  bench.Master[1] = 5;

  EnterArraySize(bench);

  EXPECT_EQ(bench.ElementCount, c.result);
  EXPECT_EQ(bench.Master[1], 5) << "the size entry fills nothing";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Entries, EnterArraySizeTest,
    ::testing::Values(
        EntryCase{"BelowRange", "99\r", kPromptAgain},
        EntryCase{"Lowest", "100\r", 100},
        EntryCase{"Highest", "1000\r", 1000},
        EntryCase{"AboveRange", "1001\r", kPromptAgain},
        EntryCase{"Zero", "0\r", kPromptAgain},
        EntryCase{"HexUpperCase", "$3E8\r", 1000},
        EntryCase{"HexLowerCase", "$3e8\r", 1000},
        EntryCase{"HexBelowRange", "$63\r", kPromptAgain},
        EntryCase{"SecondNumberIgnored", "500 700\r", 500},
        EntryCase{"BlanksBefore", "   250\r", 250},
        EntryCase{"ThirtyTwoCharacters", k29Zeros + "500\r", 500},
        EntryCase{"ThirtyThreeCharactersReadAsFifty", k30Zeros + "500\r", kPromptAgain},
        EntryCase{"PlusSign", "+300\r", 300},
        EntryCase{"MinusSign", "-300\r", kPromptAgain},
        EntryCase{"Word", "abc\r", kPromptAgain},
        EntryCase{"DigitsThenLetters", "500abc\r", kPromptAgain},
        EntryCase{"Beyond16Bits", "40000\r", kPromptAgain},
        EntryCase{"HexBeyond16Bits", "$10000\r", kPromptAgain},
        // Enter alone is no answer: the number on the next row is.
        EntryCase{"EmptyLineThenNumber", "\r\r600\r", 600},
        EntryCase{"BlankLineThenNumber", "   \r600\r", 600},
        // Esc erases what was typed, so "99" does not become "99500".
        EntryCase{"EscErasesTheLine", "99\x1b" "500\r", 500},
        // A rejected entry and then an accepted one.
        EntryCase{"RejectedThenAccepted", "5000\r200\r", 200}),
    [](const ::testing::TestParamInfo<EntryCase>& tc) { return std::string(tc.param.name); });
// clang-format on

// The frame and the prompt in row 12, as the first prompt shows them.
ExpectedScreen PromptScreen() {
  ExpectedScreen screen;
  screen.Shade(1, 1, 24, 79, kDim);
  screen.Text(20, 12, "Tömbméret (100..1000):"_cp437, kDim);
  return screen;
}

struct PromptCase {
  const char* name;
  std::string typed;
  // What stays on screen when the prompt is shown again: the prompt's blanks wipe columns
  // 42..63 of row 12 and nothing else.
  void (*rest)(ExpectedScreen&);
};

TEST(EnterArraySizePromptTest, ShowsThePromptAgainOverALongerRejectedEntry) {
  const PromptCase cases[] = {
      {"ShortEntryWiped", "99\r", [](ExpectedScreen&) {}},
      // 25 characters: the tail past column 63 stays.
      {"LongEntryTailStays", "1234567890123456789012345\r",
       [](ExpectedScreen& s) { s.Text(64, 12, "345", kDim); }},
      // Enter alone moves on to the next row, which the prompt does not clear.
      {"EntryOnTheNextRowStays", "\r1001\r",
       [](ExpectedScreen& s) { s.Text(1, 13, "1001", kDim); }},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    console::ScriptedBackend backend;
    backend.TypeAt(0, c.typed);
    console::ScriptedRandom random;
    console::Console console(backend, random);
    Workbench bench(console);
    bench.ElementCount = 100;
    // The script ends while the prompt waits for the second answer.
    EXPECT_THROW(EnterArraySize(bench), console::ScriptExhausted);
    ExpectedScreen expected = PromptScreen();
    c.rest(expected);
    EXPECT_TRUE(ScreenMatches(backend, expected));
    EXPECT_EQ(backend.shown().cursor_column, 42);
    EXPECT_EQ(backend.shown().cursor_row, 12);
    EXPECT_EQ(bench.ElementCount, 100);
  }
}

TEST(EnterArraySizeScreenTest, LeavesABlankWholeScreen) {
  console::ScriptedBackend backend;
  backend.TypeAt(0, "300\r");
  console::ScriptedRandom random;
  console::Console console(backend, random);
  Workbench bench(console);
  EnterArraySize(bench);
  console.Present();
  EXPECT_TRUE(ScreenMatches(backend, ExpectedScreen()));
  EXPECT_EQ(console.screen().window(), console::Window{});
  EXPECT_EQ(console.screen().CursorColumn(), 1);
  EXPECT_EQ(console.screen().CursorRow(), 1);
}

}  // namespace
}  // namespace sortbench
