/*
 * Builds the rows a screen should have from shade blocks, blanks and titles, and compares them
 * with the terminal's. The main menu and the leaving screen are compared in full, the other menus
 * and the size prompt by a telltale text. The checks keep no state, so a wait can repeat them
 * while a picture is still being drawn.
 */
#include "tests/e2e/sortbench_screens.h"

namespace e2e {
namespace {

struct MenuItem {
  const char* text;
  // Given by hand because a string's size counts bytes: "Vége" is 4 columns but 5 bytes.
  int length;  // in columns
};
// The main menu's items, on rows 6..9.
constexpr MenuItem kMainMenuItems[] = {
    {"Paramétermegadás", 16},
    {"Feltöltés", 9},
    {"Rendezési módszer", 17},
    {"Vége", 4},
};
constexpr int kFirstItemRow = 6;

std::string MenuItemRow(const MenuItem& item) {
  // The parts add up to a full row: 9 + 1 + 18 + 1 + 51 = 80 columns.
  return Blanks(9) + std::string(kShade) + item.text + Blanks(18 - item.length) +
         std::string(kShade) + Blanks(51);
}
std::string MenuBottomRow() { return Blanks(9) + Repeat(kShade, 20) + Blanks(51); }

}  // namespace

std::string MenuTitleBorder() { return Repeat(kShade, 7) + "Fômenü" + Repeat(kShade, 7); }

std::string MenuTopRow() { return Blanks(9) + MenuTitleBorder() + Blanks(51); }

bool MainMenuRowsShown(const PtyTerminal& t) {
  if (t.Row(5) != MenuTopRow() || t.Row(10) != MenuBottomRow()) return false;
  int row = kFirstItemRow;
  for (const MenuItem& item : kMainMenuItems) {
    if (t.Row(row++) != MenuItemRow(item)) return false;
  }
  return true;
}

ScreenCheck MainMenuHighlighting(int highlighted) {
  return [highlighted](const PtyTerminal& t) {
    if (!MainMenuRowsShown(t)) return false;
    for (int item = 1; item <= 4; ++item) {
      // Column 12 holds an item's second letter; the first is a bright hot key in every item and
      // would tell nothing.
      if (t.Intense(12, kFirstItemRow + item - 1) != (item == highlighted)) return false;
    }
    return true;
  };
}

bool MainMenuShown(const PtyTerminal& t) { return MainMenuHighlighting(1)(t); }

ScreenCheck MenuShown(std::string_view title) {
  // The title is copied because the returned check may outlive the characters the view points to.
  return [title = std::string(title)](const PtyTerminal& t) {
    return RowHas(t, 5, title) && RowHas(t, 11, "Vége");
  };
}

bool FillMenuShown(const PtyTerminal& t) { return MenuShown("Föltöltések")(t); }

bool SortMenuShown(const PtyTerminal& t) { return MenuShown("Rendezések")(t); }

bool SizePromptShown(const PtyTerminal& t) {
  return t.Cells(20, 12, 22) == "Tömbméret (100..1000):";
}

bool LeavingScreenShown(const PtyTerminal& t) {
  const std::string border = Repeat(kShade, 79) + " ";
  const std::string side = std::string(kShade) + Blanks(77) + std::string(kShade) + " ";
  const std::string middle = std::string(kShade) + Blanks(36) + "Vége" + Blanks(37) +
                             std::string(kShade) + " ";
  for (int row = 1; row <= 25; ++row) {
    const std::string& expected = row == 1 || row == 24 ? border
                                  : row == 12           ? middle
                                  : row == 25           ? Blanks(80)
                                                        : side;
    if (t.Row(row) != expected) return false;
  }
  return true;
}

}  // namespace e2e
