#include "sortbench/main_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/key_event.h"
#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"
#include "tests/support/expected_screen.h"

namespace sortbench {
namespace {

using namespace console::literals;
using console::KeyEvent;
using console::ScriptedBackend;
using console::ScriptedRandom;
using test_support::ExpectedScreen;
using test_support::kBright;
using test_support::kDim;
using test_support::ScreenMatches;
namespace keys = console::keys;

KeyEvent Ext(std::uint8_t scan) { return KeyEvent::Extended(scan); }
KeyEvent Key(std::uint8_t code) { return KeyEvent::Code(code); }

struct PictureItem {
  std::string_view text;  // code page 437
  int hot_key_column;     // screen column of the bright letter
};

// A menu as it stands on screen, every position in screen coordinates.
struct MenuPicture {
  int left, top;        // the frame's top-left corner
  int right_of_window;  // the window is one column and one row past the frame
  int frame_height, frame_width;
  int title_column;
  std::string_view title;
  std::vector<PictureItem> items;
};

// clang-format off
const MenuPicture kMain = {10, 5, 30, 6, 20, 17, "Fômenü"_cp437,
                           {{"Paramétermegadás"_cp437, 11},
                            {"Feltöltés"_cp437, 11},
                            {"Rendezési módszer"_cp437, 11},
                            {"Vége"_cp437, 11}}};
const MenuPicture kFill = {10, 5, 29, 8, 19, 14, "Föltöltések"_cp437,
                           {{"Növekedôen"_cp437, 11},
                            {"Csökkenôen"_cp437, 11},
                            {"Azonosakkal"_cp437, 11},
                            {"Véletlennel"_cp437, 13},
                            {"Majdnem rendezve"_cp437, 11},
                            {"Vége"_cp437, 11}}};
// clang-format on

// Item `slot` as drawn plainly: dim text, bright hot-key letter.
void PlainItem(ExpectedScreen& screen, const MenuPicture& menu, int slot) {
  const PictureItem& item = menu.items[slot - 1];
  const int row = menu.top + slot;
  screen.Text(menu.left + 1, row, item.text, kDim);
  const int offset = item.hot_key_column - (menu.left + 1);
  screen.Text(item.hot_key_column, row, item.text.substr(offset, 1), kBright);
}

void HighlightedItem(ExpectedScreen& screen, const MenuPicture& menu, int slot) {
  screen.Text(menu.left + 1, menu.top + slot, menu.items[slot - 1].text, kBright);
}

// The whole menu over what `screen` holds, its window cleared and its frame drawn in
// `frame_attribute`, item `highlighted` bright in full.
void DrawPicture(ExpectedScreen& screen, const MenuPicture& menu, int highlighted,
                 char frame_attribute) {
  screen.Blank(menu.left, menu.top, menu.right_of_window, menu.top + menu.frame_height,
               frame_attribute);
  screen.Shade(menu.left, menu.top, menu.frame_height, menu.frame_width, frame_attribute);
  screen.Text(menu.title_column, menu.top, menu.title, kBright);
  for (int slot = 1; slot <= static_cast<int>(menu.items.size()); ++slot) {
    if (slot == highlighted) {
      HighlightedItem(screen, menu, slot);
    } else {
      PlainItem(screen, menu, slot);
    }
  }
}

ExpectedScreen MenuScreen(const MenuPicture& menu, int highlighted, char blank = kDim,
                          char frame_attribute = kDim) {
  ExpectedScreen screen(blank);
  DrawPicture(screen, menu, highlighted, frame_attribute);
  return screen;
}

// The leaving screen: the action frame in the dim attribute the menus leave, "Vége" in its
// middle; column 80 and row 25 blank.
ExpectedScreen LeavingScreen() {
  ExpectedScreen screen;
  screen.Shade(1, 1, 24, 79, kDim).Text(38, 12, "Vége"_cp437, kDim);
  return screen;
}

// The help box beside the main menu, with its number and one step of the bar.
ExpectedScreen HelpBoxScreen(int highlighted, std::string_view number, char bar) {
  ExpectedScreen screen = MenuScreen(kMain, highlighted);
  screen.Shade(30, 10, 13, 50, kDim).Text(34, 14, number, kDim);
  screen.Cell(40, 24, static_cast<std::uint8_t>(bar), kDim);
  return screen;
}

class SortbenchRun : public ::testing::Test {
 protected:
  explicit SortbenchRun(std::uint8_t startup_attribute = console::kDefaultAttribute)
      : backend_({12, 0, 0, 0}, startup_attribute) {
    backend_.RecordHistory();
  }

  // Keys every `step` ms from `first` on.
  void Keys(const std::vector<KeyEvent>& keys, std::int64_t first = 100, std::int64_t step = 100) {
    for (const KeyEvent& key : keys) {
      backend_.KeyAt(first, key);
      first += step;
    }
  }

  console::ScriptedRun Run() { return console::RunScripted(backend_, random_, RunSortbench); }

  ScriptedBackend backend_;
  ScriptedRandom random_;
};

// --- The first screen ----------------------------------------------------------------

struct StartupCase {
  const char* name;
  std::uint8_t startup_attribute;
  char startup_digit;
};

class FirstScreenTest : public SortbenchRun, public ::testing::WithParamInterface<StartupCase> {
 protected:
  FirstScreenTest() : SortbenchRun(GetParam().startup_attribute) {}
};

// The frame and the cleared screen take the startup attribute; the items are dim with
// bright letters, the title and the first item bright.
TEST_P(FirstScreenTest, ShowsTheMainMenuWithTheFirstItemHighlighted) {
  const auto run = Run();
  ASSERT_FALSE(run.ended());
  const char startup = GetParam().startup_digit;
  EXPECT_TRUE(ScreenMatches(backend_, MenuScreen(kMain, 1, startup, startup)));
  EXPECT_EQ(random_.seeds().size(), 1u) << "seeded once from the clock";
}

INSTANTIATE_TEST_SUITE_P(Attributes, FirstScreenTest,
                         ::testing::Values(StartupCase{"LightGrey", 0x07, '7'},
                                           StartupCase{"BrightWhite", 0x0F, 'F'}),
                         [](const auto& tc) { return tc.param.name; });

// --- Submenus (the ways in and out are tests/journeys/sortbench-submenu-keys.journey) -----

// Leaving a submenu shows the leaving screen for a second and draws the main menu again,
// its frame now in the dim attribute the submenu's highlight left.
TEST(SubmenuReturnTest, LeavingScreenThenTheMainMenuAgain) {
  const struct {
    const char* name;
    KeyEvent open;
    std::vector<KeyEvent> leave;  // typed together at 200 ms
  } cases[] = {
      {"fill, V", Key('F'), {Key('v')}},
      {"fill, Esc", Key('F'), {Key(keys::kEsc)}},
      {"sort, Shift-F3", Key('R'), {Ext(86)}},
      {"sort, Up then Enter", Key('R'), {Ext(keys::kUp), Key(keys::kEnter)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend backend({12, 0, 0, 0}, 0x0F);
    ScriptedRandom random;
    backend.RecordHistory();
    backend.KeyAt(100, c.open);
    for (const KeyEvent& key : c.leave) backend.KeyAt(200, key);
    const auto run = console::RunScripted(backend, random, RunSortbench);
    ASSERT_FALSE(run.ended());
    EXPECT_TRUE(ScreenMatches(backend.FrameAt(200), LeavingScreen()));
    EXPECT_TRUE(ScreenMatches(backend.FrameAt(1199), LeavingScreen()));
    EXPECT_EQ(backend.NowMs(), 1200);
    EXPECT_TRUE(ScreenMatches(backend, MenuScreen(kMain, 1, kDim, kDim)));
  }
}

// --- Leaving the program ---------------------------------------------------------------

// "Vége" however it is chosen: the leaving screen for one second of virtual time, then a
// blank screen and exit code 0.
TEST(LeavingTest, ShowsTheLeavingScreenForOneSecondAndEnds) {
  const struct {
    const char* name;
    std::vector<KeyEvent> keys;
  } cases[] = {
      {"Esc", {Key(keys::kEsc)}},
      {"v", {Key('v')}},
      {"V", {Key('V')}},
      {"Shift-F3", {Ext(86)}},
      {"Ctrl-Page Down", {Ext(118)}},
      {"Up then Enter", {Ext(keys::kUp), Key(keys::kEnter)}},
      {"Esc from the second item", {Ext(keys::kDown), Key(keys::kEsc)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend backend;
    ScriptedRandom random;
    backend.RecordHistory();
    for (const KeyEvent& key : c.keys) backend.KeyAt(500, key);
    const auto run = console::RunScripted(backend, random, RunSortbench);
    EXPECT_EQ(run.exit_code, 0) << run.stall;
    EXPECT_TRUE(ScreenMatches(backend.FrameAt(500), LeavingScreen()));
    EXPECT_TRUE(ScreenMatches(backend.FrameAt(1499), LeavingScreen()));
    EXPECT_EQ(backend.NowMs(), 1500);
    EXPECT_TRUE(ScreenMatches(backend, ExpectedScreen()));
  }
}

// --- The help box ----------------------------------------------------------------------

// F1 on "Feltöltés": box and number beside the menu, the bar turning; the key typed at
// 2000 ms is noticed when the turn ends at 2200 ms; the screen then stays blank until
// Enter chooses the item highlighted before F1.
TEST_F(SortbenchRun, HelpBoxShowsTheNumberThenLeavesTheScreenBlank) {
  backend_.KeyAt(100, Ext(keys::kDown));
  backend_.KeyAt(1000, Ext(keys::kF1));
  backend_.KeyAt(2000, Key(keys::kEnter));
  backend_.KeyAt(3000, Key(keys::kEnter));
  const auto run = Run();
  ASSERT_FALSE(run.ended());

  EXPECT_TRUE(ScreenMatches(backend_.FrameAt(1000), HelpBoxScreen(2, "3", '|')));
  EXPECT_TRUE(ScreenMatches(backend_.FrameAt(1150), HelpBoxScreen(2, "3", '/')));
  EXPECT_TRUE(ScreenMatches(backend_.FrameAt(1250), HelpBoxScreen(2, "3", '-')));
  EXPECT_TRUE(ScreenMatches(backend_.FrameAt(1399), HelpBoxScreen(2, "3", '\\')));
  EXPECT_TRUE(ScreenMatches(backend_.FrameAt(2199), HelpBoxScreen(2, "3", '\\')));
  EXPECT_TRUE(ScreenMatches(backend_.FrameAt(2200), ExpectedScreen()));
  EXPECT_TRUE(ScreenMatches(backend_.FrameAt(2999), ExpectedScreen()));
  EXPECT_TRUE(ScreenMatches(backend_, MenuScreen(kFill, 1)));
}

// After the box only the items that Up and Down touch come back, in the menu's window.
TEST_F(SortbenchRun, ArrowsAfterTheHelpBoxRedrawOnlyTwoItems) {
  Keys({Ext(keys::kDown), Ext(keys::kF1), Key('x'), Ext(keys::kDown)}, 100, 1000);
  const auto run = Run();
  ASSERT_FALSE(run.ended());
  ExpectedScreen expected;
  PlainItem(expected, kMain, 2);
  HighlightedItem(expected, kMain, 3);
  EXPECT_TRUE(ScreenMatches(backend_, expected));
}

TEST(HelpNumberTest, EachItemShowsItsOwnNumber) {
  const struct {
    const char* name;
    std::vector<KeyEvent> keys;  // before F1
    std::string_view number;
  } cases[] = {
      {"Paramétermegadás", {}, "1"},
      {"Feltöltés", {Ext(keys::kDown)}, "3"},
      {"Rendezési módszer", {Ext(keys::kDown), Ext(keys::kDown)}, "2"},
      {"Vége", {Ext(keys::kUp)}, "99"},
      {"fill menu, Növekedôen", {Key('F')}, "7"},
      {"fill menu, Majdnem rendezve", {Key('F'), Ext(keys::kUp), Ext(keys::kUp)}, "11"},
      {"sort menu, Vége", {Key('R'), Ext(keys::kUp)}, "99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend backend;
    ScriptedRandom random;
    std::int64_t at = 0;
    for (const KeyEvent& key : c.keys) backend.KeyAt(at += 100, key);
    backend.KeyAt(at + 100, Ext(keys::kF1));
    const auto run = console::RunScripted(backend, random, RunSortbench);
    ASSERT_FALSE(run.ended());
    ExpectedScreen box;
    box.Shade(30, 10, 13, 50, kDim).Text(34, 14, c.number, kDim);
    for (int row = 13; row <= 22; ++row) {
      EXPECT_EQ(backend.TextRow(row), box.TextRow(row)) << "row " << row;
    }
  }
}

// --- Ctrl-Break ------------------------------------------------------------------------

TEST(BreakTest, EndsTheProgramWithCaretCAtTheCursor) {
  // The menu waits with the cursor at its window's (1, 1); the help box's bar is broken
  // into by its next step.
  ExpectedScreen in_menu = MenuScreen(kMain, 1);
  in_menu.Text(10, 5, "^C", kDim);
  ExpectedScreen in_help_box = HelpBoxScreen(1, "1", '/');
  in_help_box.Text(41, 24, "^C", kDim);
  const struct {
    const char* name;
    std::vector<KeyEvent> keys;
    std::int64_t break_ms;
    const ExpectedScreen& screen;
    std::int64_t ends_ms;
  } cases[] = {
      {"main menu", {}, 500, in_menu, 500},
      {"help box", {Ext(keys::kF1)}, 1050, in_help_box, 1100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend backend;
    ScriptedRandom random;
    for (const KeyEvent& key : c.keys) backend.KeyAt(1000, key);
    backend.BreakAt(c.break_ms);
    const auto run = console::RunScripted(backend, random, RunSortbench);
    EXPECT_EQ(run.exit_code, 255) << run.stall;
    EXPECT_TRUE(ScreenMatches(backend, c.screen));
    EXPECT_EQ(backend.NowMs(), c.ends_ms);
  }
}

}  // namespace
}  // namespace sortbench
