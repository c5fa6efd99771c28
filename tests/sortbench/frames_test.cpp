#include "sortbench/frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "console/key_event.h"
#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"
#include "tests/support/expected_screen.h"

namespace sortbench {
namespace {

using console::KeyEvent;
using console::ScriptedBackend;
using console::ScriptedRandom;
using test_support::ExpectedScreen;
using test_support::kBright;
using test_support::kDim;
using test_support::ScreenMatches;

struct FrameCase {
  const char* name;
  std::uint8_t x, y, h, w;
  bool bright;
  console::Window window;  // the window DrawFrame leaves
  bool marker_survives;    // the text written beforehand at (72, 25) lies outside the window
};

class DrawFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DrawFrameTest, ClearsItsWindowAndDrawsTheOutlineInTheCurrentAttribute) {
  const FrameCase& c = GetParam();
  ScriptedBackend backend;
  ScriptedRandom random;
  console::Window window_after;
  int cursor_column = 0;
  int cursor_row = 0;
  const auto run = console::RunScripted(backend, random, [&](console::Console& console) {
    console.MoveCursor(72, 25);
    console.WriteText("marker");
    if (c.bright) console.BrightText();
    DrawFrame(console, c.x, c.y, c.h, c.w);
    window_after = console.screen().window();
    cursor_column = console.screen().CursorColumn();
    cursor_row = console.screen().CursorRow();
  });
  ASSERT_EQ(run.exit_code, 0) << run.stall;

  const char attribute = c.bright ? kBright : kDim;
  ExpectedScreen expected;
  if (c.marker_survives) expected.Text(72, 25, "marker", kDim);
  // The window is cleared in the attribute the frame is drawn in.
  expected.Blank(c.window.left, c.window.top, c.window.right, c.window.bottom, attribute);
  expected.Shade(c.x, c.y, c.h, c.w, attribute);
  EXPECT_TRUE(ScreenMatches(backend, expected));
  EXPECT_EQ(window_after, c.window);
  // The last character drawn is the right-hand one of the bottom row (for h >= 2); the
  // cursor stands just after it.
  EXPECT_EQ(cursor_column, c.w + 1);
  EXPECT_EQ(cursor_row, c.h);
}

INSTANTIATE_TEST_SUITE_P(Frames, DrawFrameTest,
                         ::testing::Values(
                             // Column 80 and row 25 stay blank and nothing scrolls.
                             FrameCase{"ActionFrame", 1, 1, 24, 79, false, {1, 1, 80, 25}, false},
                             FrameCase{"HelpBox", 30, 10, 13, 50, false, {30, 10, 80, 23}, true},
                             FrameCase{"MainMenuBright", 10, 5, 6, 19, true, {10, 5, 29, 11}, true},
                             FrameCase{
                                 "TwoColumnsWide", 70, 20, 3, 2, false, {70, 20, 72, 23}, true}),
                         [](const auto& tc) { return tc.param.name; });

TEST(DrawFrameTest, OneRowHighDrawsOnlyTheTopEdge) {
  ScriptedBackend backend;
  ScriptedRandom random;
  const auto run = console::RunScripted(
      backend, random, [](console::Console& console) { DrawFrame(console, 5, 3, 1, 10); });
  ASSERT_EQ(run.exit_code, 0) << run.stall;
  ExpectedScreen expected;
  expected.Text(5, 3, std::string(10, '\xB1'), kDim);
  EXPECT_TRUE(ScreenMatches(backend, expected));
}

// The bar's four steps, 100 ms apart, at (40, 24) of the whole screen in the attribute
// current when the wait starts; the screen around it is left alone until the key.
TEST(WaitForKeyTest, TurnsTheBarThenClearsTheWholeScreen) {
  ScriptedBackend backend;
  ScriptedRandom random;
  backend.RecordHistory();
  backend.TypeAt(1000, "x");
  console::Window window_after;
  int cursor_column = 0;
  int cursor_row = 0;
  const auto run = console::RunScripted(backend, random, [&](console::Console& console) {
    console.WriteText("top");
    console.SetWindow(10, 10, 20, 20);
    console.BrightText();
    WaitForKey(console);
    window_after = console.screen().window();
    cursor_column = console.screen().CursorColumn();
    cursor_row = console.screen().CursorRow();
  });
  ASSERT_EQ(run.exit_code, 0) << run.stall;

  const struct {
    std::int64_t ms;
    char bar;
  } steps[] = {{0, '|'}, {100, '/'}, {250, '-'}, {399, '\\'}, {400, '|'}, {1150, '\\'}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.ms);
    ExpectedScreen expected;
    expected.Text(1, 1, "top", kDim).Cell(40, 24, static_cast<std::uint8_t>(step.bar), kBright);
    EXPECT_TRUE(ScreenMatches(backend.FrameAt(step.ms), expected));
  }
  // Blank in the attribute current at the end: the bar's bright one.
  EXPECT_TRUE(ScreenMatches(backend, ExpectedScreen(kBright)));
  EXPECT_EQ(backend.NowMs(), 1200);
  EXPECT_EQ(window_after, (console::Window{1, 1, 80, 25}));
  EXPECT_EQ(cursor_column, 1);
  EXPECT_EQ(cursor_row, 1);
}

// The keyboard is looked at only when a turn of four steps ends, every 400 ms.
TEST(WaitForKeyTest, NoticesAKeyOnlyAtTheEndOfATurn) {
  const struct {
    std::int64_t key_ms;
    std::int64_t returns_ms;
  } cases[] = {{0, 400}, {399, 400}, {400, 400}, {401, 800}, {1000, 1200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key_ms);
    ScriptedBackend backend;
    ScriptedRandom random;
    backend.TypeAt(c.key_ms, "x");
    std::int64_t returned_at = -1;
    const auto run = console::RunScripted(backend, random, [&](console::Console& console) {
      WaitForKey(console);
      returned_at = backend.NowMs();
    });
    ASSERT_EQ(run.exit_code, 0) << run.stall;
    EXPECT_EQ(returned_at, c.returns_ms);
  }
}

// One code is taken: an extended key leaves its scan code for the next reader, and a
// second key typed during the wait stays queued as well.
TEST(WaitForKeyTest, TakesOneCodeAndLeavesTheRestQueued) {
  const struct {
    const char* name;
    std::vector<KeyEvent> keys;
    std::optional<std::uint8_t> next_code;
  } cases[] = {
      {"one code", {KeyEvent::Code('x')}, std::nullopt},
      {"right arrow", {KeyEvent::Extended(console::keys::kRight)}, console::keys::kRight},
      {"up arrow", {KeyEvent::Extended(console::keys::kUp)}, console::keys::kUp},
      {"two codes", {KeyEvent::Code('x'), KeyEvent::Code('y')}, 'y'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend backend;
    ScriptedRandom random;
    for (const KeyEvent& key : c.keys) backend.KeyAt(150, key);
    std::optional<std::uint8_t> next_code;
    const auto run = console::RunScripted(backend, random, [&](console::Console& console) {
      WaitForKey(console);
      if (console.KeyWaiting()) next_code = console.ReadKeyCode();
    });
    ASSERT_EQ(run.exit_code, 0) << run.stall;
    EXPECT_EQ(next_code, c.next_code);
  }
}

}  // namespace
}  // namespace sortbench
