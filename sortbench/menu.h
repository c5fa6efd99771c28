// Framed pop-up menus with hot keys and help numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "sortbench/workbench.h"

namespace sortbench {

struct MenuItem {
  std::string_view Text;       // code page 437
  std::uint8_t HotKeyPos = 0;  // 1-based position of the hot-key letter in Text
  MenuAction Action = nullptr;
  std::uint16_t HelpNumber = 0;
};

struct MenuRecord {
  std::string_view Title;           // code page 437
  std::uint8_t Count = 0;           // items in use, 1..6; item Count is the leaving item
  std::array<MenuItem, 6> Items{};  // slot i is Items[i - 1]
  std::uint8_t X = 0;               // screen column of the top-left corner
  std::uint8_t Y = 0;               // screen row of the top-left corner
};

// Draws `menu`, runs the chosen items' actions and returns once the leaving item's
// action has run.
void RunMenu(Workbench& bench, MenuRecord menu);
std::uint8_t MenuWidth(const MenuRecord& menu);

}  // namespace sortbench
