// The keys of every terminal family reaching sortbench's main menu: each sequence must
// do what its PC key does there, and leave nothing stray behind.
#include <gtest/gtest.h>

#include "tests/e2e/journey_screens.h"
#include "tests/e2e/pty_terminal.h"

namespace e2e {
namespace {

struct FamilyCase {
  const char* name;
  const char* typed;
  const char* shows;  // a screen of tests/journeys/sortbench.screens
};

class TerminalFamilies : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(TerminalFamilies, KeyReachesItsMenuItem) {
  PtyTerminal terminal({SORTBENCH_PATH});
  ASSERT_TRUE(WaitToShow(terminal, "main menu"));
  terminal.Send(GetParam().typed);
  EXPECT_TRUE(WaitToShow(terminal, GetParam().shows));
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, TerminalFamilies,
    ::testing::Values(
        // F1: the help box of the highlighted item.
        FamilyCase{"XtermF1", "\x1bOP", "help box of item 1"},
        FamilyCase{"LinuxConsoleF1", "\x1b[[A", "help box of item 1"},
        FamilyCase{"RxvtF1", "\x1b[11~", "help box of item 1"},
        // Arrows move the highlight, in normal and application-cursor mode (screen, tmux).
        FamilyCase{"XtermDown", "\x1b[B", "main menu, second item highlighted"},
        FamilyCase{"ScreenDown", "\x1bOB", "main menu, second item highlighted"},
        FamilyCase{"XtermUpWraps", "\x1b[A", "main menu, fourth item highlighted"},
        FamilyCase{"ScreenUpTwice", "\x1bOA\x1bOA", "main menu, third item highlighted"},
        FamilyCase{"RxvtShiftUpIsUp", "\x1b[a", "main menu, fourth item highlighted"},
        FamilyCase{"RxvtCtrlDownIsAnotherKey", "\x1bOb\x1b[B",
                   "main menu, second item highlighted"},
        // Home and End mean nothing in a menu: each is taken whole, so the Down after it
        // is the only key that acts.
        FamilyCase{"XtermHomeEnd", "\x1b[H\x1b[F\x1b[B", "main menu, second item highlighted"},
        FamilyCase{"TmuxHomeEnd", "\x1b[1~\x1b[4~\x1b[B", "main menu, second item highlighted"},
        FamilyCase{"RxvtHomeEnd", "\x1b[7~\x1b[8~\x1b[B", "main menu, second item highlighted"},
        FamilyCase{"Ss3HomeEnd", "\x1bOH\x1bOF\x1b[B", "main menu, second item highlighted"},
        // Shift-F3 (86, "V") and Ctrl-Page Down (118, "v") choose "Vége".
        FamilyCase{"XtermShiftF3", "\x1b[1;2R", "leaving screen"},
        FamilyCase{"OlderVteShiftF3", "\x1bO1;2R", "leaving screen"},
        FamilyCase{"KittyShiftF3", "\x1b[13;2~", "leaving screen"},
        FamilyCase{"LinuxConsoleAndRxvtShiftF3", "\x1b[25~", "leaving screen"},
        FamilyCase{"RxvtCtrlPageDown", "\x1b[6^", "leaving screen"},
        // Ctrl-F9 (102, "f") chooses "Feltöltés", Alt-F9 (112, "p") "Paramétermegadás",
        // Insert (82, "R") "Rendezési módszer".
        FamilyCase{"XtermCtrlF9", "\x1b[20;5~", "fill menu"},
        FamilyCase{"RxvtCtrlF9", "\x1b[20^", "fill menu"},
        FamilyCase{"XtermAltF9", "\x1b[20;3~", "size prompt"},
        FamilyCase{"RxvtAltF9", "\x1b\x1b[20~", "size prompt"},
        FamilyCase{"Insert", "\x1b[2~", "sort menu"},
        // st's edit keys in its normal keypad mode: Insert as IRM's set; Ctrl-Delete as a
        // bare DL, taken whole though an X10 mouse report starts the same.
        FamilyCase{"StInsert", "\x1b[4h", "sort menu"},
        FamilyCase{"StCtrlDelete", "\x1b[M\x1b[B", "main menu, second item highlighted"}),
    [](const ::testing::TestParamInfo<FamilyCase>& tc) { return tc.param.name; });

}  // namespace
}  // namespace e2e
