#include "console/renderer.h"

#include <array>

#include "console/cp437.h"

namespace console {
namespace {

// PC attributes number their colours blue=1, green=2, red=4; ANSI (ECMA-48 8.3.117 SGR
// 30-37 / 40-47) numbers them red=1, green=2, blue=4.
constexpr std::array<int, 8> kPcToAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int Foreground(std::uint8_t attribute) { return attribute & 0x07; }
constexpr int Background(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }

bool IsAsciiGlyph(std::uint8_t code) { return kCp437ToUnicode[code] < 0x80; }

// Writes cells and keeps track of where the terminal's cursor and pen stand. A column of 0
// means the cursor's place is not known: after a glyph some terminals draw two cells wide,
// and after the last column, where with autowrap off the cursor stays put.
class Painter {
 public:
  Painter(const TerminalImage& shown, const RenderOptions& options)
      : options_(options),
        pen_(shown.pen),
        column_(shown.frame.cursor_column),
        row_(shown.frame.cursor_row) {}

  // Brings the cursor to (column, row) of `next`: not at all when it is already there, by
  // rewriting a short run of unchanged cells in the current pen when that is shorter than a
  // jump, else by a jump.
  void Reach(const Frame& next, int column, int row) {
    if (column_ == column && row_ == row) return;
    const std::string jump = CursorPosition(column, row);
    if (row_ == row && column_ != 0 && column_ < column &&
        column - column_ < static_cast<int>(jump.size()) && CanRewrite(next, column, row)) {
      while (column_ < column) Draw(next.at(column_, row));
      return;
    }
    out_ += jump;
    column_ = column;
    row_ = row;
  }

  void Draw(const Cell& cell) {
    SetPen(cell.attribute);
    AppendCp437AsUtf8(out_, cell.code);
    column_ = IsAsciiGlyph(cell.code) && column_ < kColumns ? column_ + 1 : 0;
  }

  void MoveCursor(int column, int row) {
    if (column_ == column && row_ == row) return;
    out_ += CursorPosition(column, row);
    column_ = column;
    row_ = row;
  }

  std::uint8_t pen() const { return pen_; }
  std::string Take() { return std::move(out_); }

 private:
  bool CanRewrite(const Frame& next, int column, int row) const {
    for (int c = column_; c < column; ++c) {
      const Cell& cell = next.at(c, row);
      if (cell.attribute != pen_ || !IsAsciiGlyph(cell.code)) return false;
    }
    return true;
  }

  void SetPen(std::uint8_t attribute) {
    if (attribute == pen_) return;
    out_ += SelectGraphicRendition(attribute, options_);
    pen_ = attribute;
  }

  const RenderOptions& options_;
  std::string out_;
  std::uint8_t pen_;
  int column_;
  int row_;
};

}  // namespace

std::string CursorPosition(int column, int row) {
  // CUP - ECMA-48 8.3.21; an omitted parameter means 1.
  if (column == 1 && row == 1) return "\x1b[H";
  if (column == 1) return "\x1b[" + std::to_string(row) + "H";
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string SelectGraphicRendition(std::uint8_t attribute, const RenderOptions& options) {
  // Every sequence starts from SGR 0, so it never depends on what the pen was before.
  std::string sgr = "\x1b[0";
  if (attribute != options.startup_attribute) {
    if (attribute & kIntensityBit) sgr += ";1";
    if (attribute & kBlinkBit) sgr += ";5";
    const std::uint8_t startup = options.startup_attribute;
    if (Foreground(attribute) != Foreground(startup)) {
      sgr += ";3" + std::to_string(kPcToAnsiColour[Foreground(attribute)]);
    }
    if (Background(attribute) != Background(startup)) {
      sgr += ";4" + std::to_string(kPcToAnsiColour[Background(attribute)]);
    }
  }
  return sgr + "m";
}

std::string RenderFirstPicture(TerminalImage& shown, const RenderOptions& options) {
  shown.frame = BlankFrame(options.startup_attribute);
  shown.pen = options.startup_attribute;
  // SGR 0 first: ED (ECMA-48 8.3.39) blanks in the current background colour.
  return SelectGraphicRendition(options.startup_attribute, options) + "\x1b[2J\x1b[H";
}

std::string Render(TerminalImage& shown, const Frame& next, const RenderOptions& options) {
  Painter painter(shown, options);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = next.at(column, row);
      if (cell == shown.frame.at(column, row)) continue;
      painter.Reach(next, column, row);
      painter.Draw(cell);
    }
  }
  painter.MoveCursor(next.cursor_column, next.cursor_row);
  shown.frame = next;
  shown.pen = painter.pen();
  return painter.Take();
}

}  // namespace console
