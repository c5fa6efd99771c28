// What libvterm shows set beside what a frame says it should, row by row, for the
// renderer's tests: the text, and each cell's look (bold, blink, colours against the
// terminal's defaults, which stand for the startup attribute; a blank only its background).
#pragma once

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/frame.h"
#include "tests/support/vterm_screen.h"

namespace test_support {

// Characters per cell describing how a cell looks: bold, blink, and its colours as the
// terminal's defaults ("d") or an ANSI index. A blank shows only its background.
inline std::string LookOf(bool blank, bool bold, bool blink, const std::string& fg,
                          const std::string& bg) {
  if (blank) return "  *" + bg;
  return std::string(bold ? "B" : "-") + (blink ? "b" : "-") + fg + bg;
}

inline std::string ColourName(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return "d";
  if (VTERM_COLOR_IS_INDEXED(&c)) return std::to_string(c.indexed.idx);
  return "rgb";
}

// Rows of text and of looks, as libvterm shows them and as the frame says they should be.
struct Picture {
  std::vector<std::string> text;
  std::vector<std::string> looks;
};

inline Picture PictureOf(const VtermScreen& vt) {
  Picture p;
  for (int row = 1; row <= console::kRows; ++row) {
    std::string text;
    std::string looks;
    for (int column = 1; column <= console::kColumns; ++column) {
      const VTermScreenCell cell = vt.CellAt(column, row);
      const char32_t glyph = vt.GlyphAt(column, row);
      console::AppendUtf8(text, glyph);
      looks += LookOf(glyph == U' ', cell.attrs.bold, cell.attrs.blink, ColourName(cell.fg, true),
                      ColourName(cell.bg, false)) +
               " ";
    }
    p.text.push_back(text);
    p.looks.push_back(looks);
  }
  return p;
}

inline Picture PictureOf(const console::Frame& frame, std::uint8_t startup) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  Picture p;
  for (int row = 1; row <= console::kRows; ++row) {
    std::string text;
    std::string looks;
    for (int column = 1; column <= console::kColumns; ++column) {
      const console::Cell cell = frame.at(column, row);
      console::AppendCp437AsUtf8(text, cell.code);
      const bool plain = cell.attribute == startup;
      const int fg = cell.attribute & 7;
      const int bg = (cell.attribute >> 4) & 7;
      looks += LookOf(console::kCp437ToUnicode[cell.code] == U' ',
                      !plain && (cell.attribute & 0x08), !plain && (cell.attribute & 0x80),
                      fg == (startup & 7) ? "d" : std::to_string(kAnsi[fg]),
                      bg == ((startup >> 4) & 7) ? "d" : std::to_string(kAnsi[bg])) +
               " ";
    }
    p.text.push_back(text);
    p.looks.push_back(looks);
  }
  return p;
}

// Whether `vt` shows `frame`, every row's text and looks, and its cursor.
inline ::testing::AssertionResult VtermShows(const VtermScreen& vt, const console::Frame& frame,
                                             std::uint8_t startup) {
  const Picture got = PictureOf(vt);
  const Picture want = PictureOf(frame, startup);
  for (std::size_t row = 0; row < got.text.size(); ++row) {
    if (got.text[row] == want.text[row] && got.looks[row] == want.looks[row]) continue;
    return ::testing::AssertionFailure()
           << "row " << row + 1 << " shows\n  " << got.text[row] << "\n  " << got.looks[row]
           << "\nwhere the frame has\n  " << want.text[row] << "\n  " << want.looks[row];
  }
  if (vt.Cursor() != std::make_pair(frame.cursor_column, frame.cursor_row)) {
    return ::testing::AssertionFailure()
           << "the cursor at " << vt.Cursor().first << "," << vt.Cursor().second << ", not "
           << frame.cursor_column << "," << frame.cursor_row;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace test_support
