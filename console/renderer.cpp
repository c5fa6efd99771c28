#include "console/renderer.h"

#include <array>

#include "console/ascii_fallback.h"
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
    if (options_.terse) {
      TerseMove(next, column, row);
      return;
    }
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
    if (runs_ == 0 || jumped_) ++runs_;
    jumped_ = false;
    SetPen(cell.attribute);
    AppendGlyph(out_, cell.code);
    const bool one_column = options_.ascii_stand_ins || !options_.wide_glyphs || IsAsciiGlyph(cell.code);
    column_ = one_column && column_ < kColumns ? column_ + 1 : 0;
  }

  void MoveCursor(const Frame& next, int column, int row) {
    if (column_ == column && row_ == row) return;
    if (options_.terse) {
      TerseMove(next, column, row);
      return;
    }
    out_ += CursorPosition(column, row);
    column_ = column;
    row_ = row;
  }

  std::uint8_t pen() const { return pen_; }
  // Stretches of cells drawn one after another, each begun by a cursor move.
  int runs() const { return runs_; }
  std::string Take() { return std::move(out_); }

 private:
  void AppendGlyph(std::string& out, std::uint8_t code) const {
    if (options_.ascii_stand_ins) {
      out += AsciiStandIn(code);
    } else {
      AppendCp437AsUtf8(out, code);
    }
  }

  // The shortest of the ways to the cell: CUP; CHA on the row; or straight up or down
  // (LF: the session turns output processing off, so it never adds a CR) followed by a
  // carriage return, backspaces, CUB or CUF, or by rewriting the cells in between when
  // they are in the pen and shorter to send.
  void TerseMove(const Frame& next, int column, int row) {
    std::string vertical;
    if (row > row_) {
      vertical = row - row_ <= 3 ? std::string(static_cast<std::size_t>(row - row_), '\n')
                                 : Csi(row - row_, 'B');
    } else if (row < row_) {
      vertical = Csi(row_ - row, 'A');
    }
    std::string best = CursorPosition(column, row);
    const auto consider = [&best](std::string way) {
      if (way.size() < best.size()) best = std::move(way);
    };
    consider(vertical + Csi(column, 'G'));
    consider(vertical + "\r" + (column > 1 ? Csi(column - 1, 'C') : ""));
    if (column_ != 0) {
      if (column < column_) {
        const int back = column_ - column;
        consider(vertical + (back <= 3 ? std::string(static_cast<std::size_t>(back), '\b')
                                       : Csi(back, 'D')));
      } else {
        consider(vertical + (column > column_ ? Csi(column - column_, 'C') : ""));
        if (column > column_ && CanRewrite(next, column, row)) {
          std::string way = vertical;
          for (int c = column_; c < column; ++c) AppendGlyph(way, next.at(c, row).code);
          consider(std::move(way));
        }
      }
    }
    // A move that is only rewritten cells leaves the run unbroken.
    jumped_ = jumped_ || (!best.empty() && (static_cast<unsigned char>(best[0]) < 0x20 ||
                                            best.find('\x1b') != std::string::npos));
    out_ += best;
    column_ = column;
    row_ = row;
  }

  // A CSI sequence with one parameter, left out where it is the default 1.
  static std::string Csi(int n, char final) {
    return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
  }

  bool CanRewrite(const Frame& next, int column, int row) const {
    for (int c = column_; c < column; ++c) {
      const Cell& cell = next.at(c, row);
      if (cell.attribute != pen_ || (options_.wide_glyphs && !IsAsciiGlyph(cell.code))) {
        return false;
      }
    }
    return true;
  }

  void SetPen(std::uint8_t attribute) {
    if (attribute == pen_) return;
    out_ += options_.terse ? ShortestSgr(attribute) : SelectGraphicRendition(attribute, options_);
    pen_ = attribute;
  }

  // SGR 0 and what differs from the startup attribute, or only what differs from the pen,
  // whichever is shorter. "ESC [m" is SGR 0 with its parameter left out.
  std::string ShortestSgr(std::uint8_t attribute) const {
    std::string from_zero = SelectGraphicRendition(attribute, options_);
    if (attribute == options_.startup_attribute) from_zero = "\x1b[m";
    const std::uint8_t startup = options_.startup_attribute;
    std::string change;
    const auto add = [&change](const std::string& parameter) {
      change += (change.empty() ? "" : ";") + parameter;
    };
    if ((attribute ^ pen_) & kIntensityBit) add(attribute & kIntensityBit ? "1" : "22");
    if ((attribute ^ pen_) & kBlinkBit) add(attribute & kBlinkBit ? "5" : "25");
    if (Foreground(attribute) != Foreground(pen_)) {
      add(Foreground(attribute) == Foreground(startup)
              ? "39"
              : "3" + std::to_string(kPcToAnsiColour[Foreground(attribute)]));
    }
    if (Background(attribute) != Background(pen_)) {
      add(Background(attribute) == Background(startup)
              ? "49"
              : "4" + std::to_string(kPcToAnsiColour[Background(attribute)]));
    }
    change = "\x1b[" + change + "m";
    return change.size() < from_zero.size() ? change : from_zero;
  }

  const RenderOptions& options_;
  std::string out_;
  std::uint8_t pen_;
  int column_;
  int row_;
  int runs_ = 0;
  bool jumped_ = false;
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
  painter.MoveCursor(next, next.cursor_column, next.cursor_row);
  shown.frame = next;
  shown.pen = painter.pen();
  if (options.synchronized_output && painter.runs() > 1) {
    // Cells changed in more than one place: the terminal holds the picture until the
    // end mark, so no half-drawn frame is seen. One run cannot tear and goes out bare.
    return kBeginSynchronizedUpdate + painter.Take() + kEndSynchronizedUpdate;
  }
  return painter.Take();
}

}  // namespace console
