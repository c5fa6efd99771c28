// sortbench's screens as a real terminal shows them: predicates for PtyTerminal::WaitUntil
// and the rows they compare.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/screen_text.h"

namespace e2e {

using ScreenCheck = std::function<bool(const PtyTerminal&)>;

// The main menu's frame spans columns 10..29 and rows 5..10; the title stands centred in
// its top border, the items one per row from column 11.
// The 20 columns of the top border, title included.
std::string MenuTitleBorder();
// Row 5 in full.
std::string MenuTopRow();

// Rows 5..10 of the main menu in full, whichever item is highlighted.
bool MainMenuRowsShown(const PtyTerminal& t);
// The main menu with item `highlighted` (1..4) bright in full and the others dim but for
// their hot-key letter (column 11).
ScreenCheck MainMenuHighlighting(int highlighted);
// The main menu as the program starts with it: the first item highlighted.
bool MainMenuShown(const PtyTerminal& t);

// A menu other than the main one, told by its title on row 5 and its last item.
ScreenCheck MenuShown(std::string_view title);
bool FillMenuShown(const PtyTerminal& t);
bool SortMenuShown(const PtyTerminal& t);

// The prompt for the array size, at (20, 12).
bool SizePromptShown(const PtyTerminal& t);

// The leaving screen: a frame over columns 1..79 and rows 1..24, "Vége" at (38, 12).
// All of it, since the terminal shows a picture a row at a time.
bool LeavingScreenShown(const PtyTerminal& t);

}  // namespace e2e
