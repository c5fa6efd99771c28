#include "sortbench/menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/key_event.h"
#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"
#include "sortbench/fill_menu.h"
#include "sortbench/main_menu.h"
#include "sortbench/sort_menu.h"

namespace sortbench {
namespace {

using namespace console::literals;
using console::KeyEvent;
namespace keys = console::keys;

// Each action appends its slot number to a trail kept in StartTime, so a run's trail
// reads as the items chosen, in order ("216": items 2, 1, then the leaving item 6).
template <int Slot>
void Mark(Workbench& bench) {
  bench.StartTime = bench.StartTime * 10 + Slot;
}

// Hot keys chosen to trip the engine up: a lower-case letter in the text, two items whose
// letters differ only in case, an accented letter, a letter in third place, and the
// letters of the Down (80, "P") and Up (72, "H") scan codes.
constexpr MenuRecord kTestMenu = {
    .Title = "Próba"_cp437,
    .Count = 6,
    .Items = {{
        {"Pálinka"_cp437, 1, Mark<1>, 11},
        {"körte"_cp437, 1, Mark<2>, 12},
        {"Kanál"_cp437, 1, Mark<3>, 13},
        {"égés"_cp437, 1, Mark<4>, 14},
        {"Zeher"_cp437, 3, Mark<5>, 15},
        {"Vége"_cp437, 1, Mark<6>, 16},
    }},
    .X = 20,
    .Y = 3,
};

KeyEvent Ext(std::uint8_t scan) { return KeyEvent::Extended(scan); }
KeyEvent Key(std::uint8_t code) { return KeyEvent::Code(code); }

struct ChoiceCase {
  const char* name;
  std::vector<KeyEvent> keys;
  std::int32_t trail;
};

class MenuChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MenuChoiceTest, RunsTheChosenItemsUntilTheLeavingOne) {
  const ChoiceCase& c = GetParam();
  console::ScriptedBackend backend;
  console::ScriptedRandom random;
  // A key every 500 ms, so each one arrives after the help box's bar has turned.
  std::int64_t at = 0;
  for (const KeyEvent& key : c.keys) backend.KeyAt(at += 500, key);
  std::int32_t trail = -1;
  const auto run = console::RunScripted(backend, random, [&](console::Console& console) {
    Workbench bench(console);
    RunMenu(bench, kTestMenu);
    trail = bench.StartTime;
  });
  ASSERT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(trail, c.trail);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuChoiceTest,
    ::testing::Values(
        ChoiceCase{"LowerCaseHotKey", {Key('p'), Key('v')}, 16},
        ChoiceCase{"UpperCaseHotKey", {Key('P'), Key('V')}, 16},
        // "körte" and "Kanál" share K: the first item wins, whichever case is typed.
        ChoiceCase{"SharedLetterTypedUpper", {Key('K'), Key('v')}, 26},
        ChoiceCase{"SharedLetterTypedLower", {Key('k'), Key('v')}, 26},
        ChoiceCase{"ThirdLetterHotKey", {Key('h'), Key('v')}, 56},
        ChoiceCase{"AccentedHotKey", {Key(0x82), Key('v')}, 46},
        // Only a..z are raised: a capital É does not match é.
        ChoiceCase{"AccentedCapitalIgnored", {Key(0x90), Key(keys::kEsc)}, 6},
        ChoiceCase{
            "UnmatchedKeysIgnored", {Key('x'), Key('1'), Key(' '), Key(9), Key(keys::kEsc)}, 6},
        ChoiceCase{"EnterChoosesFirstItem", {Key(keys::kEnter), Key(keys::kEsc)}, 16},
        ChoiceCase{"EscChoosesLeavingItem", {Key(keys::kEsc)}, 6},
        ChoiceCase{
            "EscAfterMovingTheHighlight", {Ext(keys::kDown), Ext(keys::kDown), Key(keys::kEsc)}, 6},
        // The arrows' scan codes are spent on the highlight, never tried as P or H.
        ChoiceCase{"DownIsNotP", {Ext(keys::kDown), Key(keys::kEsc)}, 6},
        ChoiceCase{"UpWrapsToTheLeavingItem", {Ext(keys::kUp), Key(keys::kEnter)}, 6},
        ChoiceCase{"UpTwice", {Ext(keys::kUp), Ext(keys::kUp), Key(keys::kEnter), Key('v')}, 56},
        ChoiceCase{"DownTwice",
                   {Ext(keys::kDown), Ext(keys::kDown), Key(keys::kEnter), Key(keys::kEsc)},
                   36},
        ChoiceCase{"DownWrapsToTheFirstItem",
                   {Ext(keys::kDown), Ext(keys::kDown), Ext(keys::kDown), Ext(keys::kDown),
                    Ext(keys::kDown), Ext(keys::kDown), Key(keys::kEnter), Key(keys::kEsc)},
                   16},
        ChoiceCase{"DownThenUp",
                   {Ext(keys::kDown), Ext(keys::kUp), Key(keys::kEnter), Key(keys::kEsc)},
                   16},
        // Every selection starts again at the first item.
        ChoiceCase{"HighlightRestartsAfterAnAction",
                   {Ext(keys::kDown), Key(keys::kEnter), Key(keys::kEnter), Key(keys::kEsc)},
                   216},
        // Other scan codes are tried as typed characters, raised like letters.
        ChoiceCase{"ScanCodeOfV", {Ext(86)}, 6}, ChoiceCase{"ScanCodeOfLowerV", {Ext(118)}, 6},
        ChoiceCase{"LeftArrowIsK", {Ext(keys::kLeft), Key(keys::kEsc)}, 26},
        ChoiceCase{"ScanCodeOfLowerK", {Ext(107), Key(keys::kEsc)}, 26},
        ChoiceCase{"RightArrowMatchesNothing", {Ext(keys::kRight), Key(keys::kEsc)}, 6},
        // A help box closed by a one-code key: the highlight from before it is chosen.
        ChoiceCase{"EnterAfterHelpBox",
                   {Ext(keys::kDown), Ext(keys::kF1), Key('x'), Key(keys::kEnter), Key(keys::kEsc)},
                   26},
        // A help box closed by Down: the box takes the 0, and 80 then reads as P.
        ChoiceCase{"HelpBoxClosedWithDown",
                   {Ext(keys::kDown), Ext(keys::kF1), Ext(keys::kDown), Key(keys::kEsc)},
                   16},
        // The box's key is taken by the box, not by the menu.
        ChoiceCase{"HelpBoxClosedWithHotKey", {Ext(keys::kF1), Key('k'), Key(keys::kEsc)}, 6}),
    [](const auto& tc) { return tc.param.name; });

// A one-item menu: that item is also the leaving one.
TEST(RunMenuTest, SingleItemMenuReturnsAfterItsOnlyItem) {
  static constexpr MenuRecord kSingle = {.Title = "Egy"_cp437,
                                         .Count = 1,
                                         .Items = {{{"Vége"_cp437, 1, Mark<6>, 99}}},
                                         .X = 1,
                                         .Y = 1};
  console::ScriptedBackend backend;
  console::ScriptedRandom random;
  backend.KeyAt(0, Ext(keys::kDown));
  backend.KeyAt(0, Ext(keys::kUp));
  backend.KeyAt(0, Key(keys::kEnter));
  std::int32_t trail = -1;
  const auto run = console::RunScripted(backend, random, [&](console::Console& console) {
    Workbench bench(console);
    RunMenu(bench, kSingle);
    trail = bench.StartTime;
  });
  ASSERT_EQ(run.exit_code, 0) << run.stall;
  EXPECT_EQ(trail, 6);
}

TEST(MenuWidthTest, IsTheLongestOfTitleAndItemsInUse) {
  static constexpr MenuRecord kLongTitle = {
      .Title = "Egy hosszú cím"_cp437, .Count = 1, .Items = {{{"Vége"_cp437, 1, nullptr, 0}}}};
  // Slot 3 lies beyond the count and does not count.
  static constexpr MenuRecord kIgnoredSlot = {
      .Title = "A"_cp437,
      .Count = 2,
      .Items = {{{"Elsô"_cp437, 1, nullptr, 0},
                 {"Második"_cp437, 1, nullptr, 0},
                 {"Egy nagyon hosszú harmadik"_cp437, 1, nullptr, 0}}}};
  const struct {
    const char* name;
    const MenuRecord& menu;
    std::uint8_t width;
  } cases[] = {
      {"main", MainMenu, 17},
      {"sort", SortMenu, 20},
      {"fill", FillMenu, 16},
      {"long title", kLongTitle, 14},
      {"ignored slot", kIgnoredSlot, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MenuWidth(c.menu), c.width) << c.name;
  }
}

}  // namespace
}  // namespace sortbench
