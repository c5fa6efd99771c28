#include "sortbench/menu.h"

#include <algorithm>
#include <bitset>

#include "console/key_event.h"
#include "sortbench/frames.h"

namespace sortbench {
namespace {

using console::Console;

std::uint8_t UpCase(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

// The items in use; a table claiming more than its six slots is held to six.
std::uint8_t ItemsInUse(const MenuRecord& menu) {
  return std::min<std::uint8_t>(menu.Count, static_cast<std::uint8_t>(menu.Items.size()));
}

const MenuItem& Item(const MenuRecord& menu, std::uint8_t slot) { return menu.Items[slot - 1]; }

// Text[HotKeyPos] of a length-prefixed string: position 0 is the length byte, positions
// past the text read the zero padding.
std::uint8_t HotKeyChar(const MenuItem& item) {
  if (item.HotKeyPos == 0) return static_cast<std::uint8_t>(item.Text.size());
  if (item.HotKeyPos > item.Text.size()) return 0;
  return static_cast<std::uint8_t>(item.Text[item.HotKeyPos - 1]);
}

std::uint8_t Row(std::uint8_t slot) { return static_cast<std::uint8_t>(slot + 1); }

// One call of RunMenu. Width is set by each drawing of the menu and read back by the help
// box, which has to reopen the menu's window; it belongs to this run alone, since a menu
// action may run a nested menu.
class MenuRun {
 public:
  MenuRun(Workbench& bench, const MenuRecord& menu)
      : bench_(bench), console_(bench.console), menu_(menu), count_(ItemsInUse(menu)) {}

  void Run() {
    console_.ClearWindow();
    if (count_ == 0) return;
    std::uint8_t choice = 0;
    do {
      DrawMenu();
      choice = SelectMenuItem();
      if (const MenuAction action = Item(menu_, choice).Action) action(bench_);
    } while (choice != count_);
  }

 private:
  void DrawMenu() {
    Width = static_cast<std::uint8_t>(MenuWidth(menu_) + 1);
    DrawFrame(console_, menu_.X, menu_.Y, static_cast<std::uint8_t>(menu_.Count + 2),
              static_cast<std::uint8_t>(Width + 2));
    const auto title_gap = static_cast<std::uint8_t>(Width - menu_.Title.size());
    console_.MoveCursor(static_cast<std::uint8_t>(title_gap / 2 + 2), 1);
    console_.BrightText();
    console_.WriteText(menu_.Title);
    console_.DimText();
    for (std::uint8_t slot = 1; slot <= count_; ++slot) DrawItemPlain(slot);
  }

  // Dim text with its hot-key letter bright.
  void DrawItemPlain(std::uint8_t slot) {
    const MenuItem& item = Item(menu_, slot);
    console_.MoveCursor(2, Row(slot));
    console_.WriteText(item.Text);
    console_.MoveCursor(static_cast<std::uint8_t>(item.HotKeyPos + 1), Row(slot));
    console_.BrightText();
    console_.WriteText(HotKeyChar(item));
    console_.DimText();
  }

  void Highlight(std::uint8_t slot) {
    console_.BrightText();
    console_.MoveCursor(2, Row(slot));
    console_.WriteText(Item(menu_, slot).Text);
    console_.DimText();
  }

  std::uint8_t SelectMenuItem() {
    std::bitset<256> hot_keys;
    for (std::uint8_t slot = 1; slot <= count_; ++slot) {
      hot_keys.set(UpCase(HotKeyChar(Item(menu_, slot))));
    }
    std::uint8_t current = 1;
    Highlight(current);
    bool done = false;
    do {
      console_.MoveCursor(1, 1);
      std::uint8_t ch = console_.ReadKeyCode();
      if (ch == 0) {
        ch = console_.ReadKeyCode();
        if (ch == console::keys::kDown || ch == console::keys::kUp) {
          DrawItemPlain(current);
          current = ch == console::keys::kDown ? (current == count_ ? 1 : current + 1)
                                               : (current == 1 ? count_ : current - 1);
          Highlight(current);
          ch = 0;
        } else if (ch == console::keys::kF1) {
          ShowHelpBox(Item(menu_, current).HelpNumber);
        }
        // Any other scan code stays in ch and is tried as a hot key below, like a typed
        // character.
      } else if (ch == console::keys::kEnter) {
        done = true;
      } else if (ch == console::keys::kEsc) {
        current = count_;
        done = true;
      }
      if (!done && hot_keys.test(UpCase(ch))) {
        current = FirstWithHotKey(UpCase(ch));
        done = true;
      }
    } while (!done);
    return current;
  }

  std::uint8_t FirstWithHotKey(std::uint8_t key) const {
    std::uint8_t slot = 1;
    while (UpCase(HotKeyChar(Item(menu_, slot))) != key) ++slot;
    return slot;
  }

  void ShowHelpBox(std::uint16_t help_number) {
    DrawFrame(console_, 30, 10, 13, 50);
    console_.MoveCursor(5, 5);
    console_.WriteText(console::Number{help_number, 0});
    WaitForKey(console_);
    console_.SetWindow(menu_.X, menu_.Y, static_cast<std::uint8_t>(menu_.X + Width + 2),
                       static_cast<std::uint8_t>(menu_.Y + menu_.Count + 2));
  }

  Workbench& bench_;
  Console& console_;
  const MenuRecord menu_;
  const std::uint8_t count_;
  std::uint8_t Width = 0;
};

}  // namespace

std::uint8_t MenuWidth(const MenuRecord& menu) {
  std::size_t widest = menu.Title.size();
  for (std::uint8_t slot = 1; slot <= ItemsInUse(menu); ++slot) {
    widest = std::max(widest, Item(menu, slot).Text.size());
  }
  return static_cast<std::uint8_t>(widest);
}

void RunMenu(Workbench& bench, MenuRecord menu) { MenuRun(bench, menu).Run(); }

}  // namespace sortbench
