// libvterm as the terminal that a renderer's bytes are fed to, read back cell by cell: the
// judge of what a real terminal would show, for the renderer's tests and its fuzzer.
#pragma once

#include <vterm.h>

#include <memory>
#include <string_view>
#include <utility>

#include "console/frame.h"

namespace test_support {

class VtermScreen {
 public:
  // A screen of `rows` x `columns` in UTF-8 mode, reset as a terminal is when opened.
  explicit VtermScreen(int rows = console::kRows, int columns = console::kColumns)
      : vt_(vterm_new(rows, columns), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
  }

  void Feed(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }

  // The cell at 1-based (column, row).
  VTermScreenCell CellAt(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }

  // The cell's character, a blank where nothing was written.
  char32_t GlyphAt(int column, int row) const {
    const VTermScreenCell cell = CellAt(column, row);
    return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  }

  // 1-based column, row.
  std::pair<int, int> Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return {pos.col + 1, pos.row + 1};
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_ = nullptr;
};

}  // namespace test_support
