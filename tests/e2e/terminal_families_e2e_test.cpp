// The keys of every terminal family reaching sortbench's main menu: each sequence must
// do what its PC key does there, and leave nothing stray behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/sortbench_screens.h"

namespace e2e {
namespace {

// The help box of the first item: its frame from column 30 of row 10, its number 1 at
// (34, 14).
bool HelpBoxOfTheFirstItem(const PtyTerminal& t) {
  return t.Cells(30, 10, 50) == Repeat(kShade, 50) && t.Cells(33, 14, 3) == " 1 ";
}

struct FamilyCase {
  const char* name;
  const char* typed;
  std::function<bool(const PtyTerminal&)> shows;
};

class TerminalFamilies : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(TerminalFamilies, KeyReachesItsMenuItem) {
  PtyTerminal terminal({SORTBENCH_PATH});
  ASSERT_TRUE(terminal.WaitUntil(MainMenuHighlighting(1), kPatience)) << terminal.Screen();
  terminal.Send(GetParam().typed);
  EXPECT_TRUE(terminal.WaitUntil(GetParam().shows, kPatience)) << terminal.Screen();
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, TerminalFamilies,
    ::testing::Values(
        // F1: the help box of the highlighted item.
        FamilyCase{"XtermF1", "\x1bOP", HelpBoxOfTheFirstItem},
        FamilyCase{"LinuxConsoleF1", "\x1b[[A", HelpBoxOfTheFirstItem},
        FamilyCase{"RxvtF1", "\x1b[11~", HelpBoxOfTheFirstItem},
        // Arrows move the highlight, in normal and application-cursor mode (screen, tmux).
        FamilyCase{"XtermDown", "\x1b[B", MainMenuHighlighting(2)},
        FamilyCase{"ScreenDown", "\x1bOB", MainMenuHighlighting(2)},
        FamilyCase{"XtermUpWraps", "\x1b[A", MainMenuHighlighting(4)},
        FamilyCase{"ScreenUpTwice", "\x1bOA\x1bOA", MainMenuHighlighting(3)},
        FamilyCase{"RxvtShiftUpIsUp", "\x1b[a", MainMenuHighlighting(4)},
        FamilyCase{"RxvtCtrlDownIsAnotherKey", "\x1bOb\x1b[B", MainMenuHighlighting(2)},
        // Home and End mean nothing in a menu: each is taken whole, so the Down after it
        // is the only key that acts.
        FamilyCase{"XtermHomeEnd", "\x1b[H\x1b[F\x1b[B", MainMenuHighlighting(2)},
        FamilyCase{"TmuxHomeEnd", "\x1b[1~\x1b[4~\x1b[B", MainMenuHighlighting(2)},
        FamilyCase{"RxvtHomeEnd", "\x1b[7~\x1b[8~\x1b[B", MainMenuHighlighting(2)},
        FamilyCase{"Ss3HomeEnd", "\x1bOH\x1bOF\x1b[B", MainMenuHighlighting(2)},
        // Shift-F3 (86, "V") and Ctrl-Page Down (118, "v") choose "Vége".
        FamilyCase{"XtermShiftF3", "\x1b[1;2R", LeavingScreenShown},
        FamilyCase{"OlderVteShiftF3", "\x1bO1;2R", LeavingScreenShown},
        FamilyCase{"KittyShiftF3", "\x1b[13;2~", LeavingScreenShown},
        FamilyCase{"LinuxConsoleAndRxvtShiftF3", "\x1b[25~", LeavingScreenShown},
        FamilyCase{"RxvtCtrlPageDown", "\x1b[6^", LeavingScreenShown},
        // Ctrl-F9 (102, "f") chooses "Feltöltés", Alt-F9 (112, "p") "Paramétermegadás",
        // Insert (82, "R") "Rendezési módszer".
        FamilyCase{"XtermCtrlF9", "\x1b[20;5~", FillMenuShown},
        FamilyCase{"RxvtCtrlF9", "\x1b[20^", FillMenuShown},
        FamilyCase{"XtermAltF9", "\x1b[20;3~", SizePromptShown},
        FamilyCase{"RxvtAltF9", "\x1b\x1b[20~", SizePromptShown},
        FamilyCase{"Insert", "\x1b[2~", SortMenuShown}),
    [](const ::testing::TestParamInfo<FamilyCase>& tc) { return tc.param.name; });

}  // namespace
}  // namespace e2e
