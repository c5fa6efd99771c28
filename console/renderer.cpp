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

// A CSI sequence with one parameter, left out where it is the default 1.
std::string Csi(int n, char final) {
  return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}

// One way of bringing the cursor to a cell, named by how it ends: an absolute jump, a
// move from the row's start or from where the cursor stands, or rewriting the cells in
// between. `rows` counts the lines stepped up or down first (LF, CUU, CUD).
struct Move {
  enum class Kind { kCup, kCha, kCarriageReturn, kBackspace, kBack, kForward, kVertical, kRewrite };
  Kind kind;
  int rows = 0;
  std::string bytes;

  // A move that only rewrites cells on the same row keeps a stretch of drawing unbroken.
  bool Jumps() const { return kind != Kind::kRewrite || rows != 0; }
};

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

  // Brings the cursor to (column, row) of `next` the shortest way; not at all when it is
  // already there.
  void Reach(const Frame& next, int column, int row) {
    if (column_ == column && row_ == row) return;
    const Move move = ShortestMove(next, column, row);
    if (move.Jumps()) jumped_ = true;
    out_ += move.bytes;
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
  Move ShortestMove(const Frame& next, int column, int row) const {
    std::string vertical;
    if (row > row_) {
      vertical = row - row_ <= 3 ? std::string(static_cast<std::size_t>(row - row_), '\n')
                                 : Csi(row - row_, 'B');
    } else if (row < row_) {
      vertical = Csi(row_ - row, 'A');
    }
    const int rows = row - row_;
    using Kind = Move::Kind;
    Move best{Kind::kCup, 0, CursorPosition(column, row)};
    const auto consider = [&best, rows](Kind kind, std::string way) {
      if (way.size() < best.bytes.size()) best = Move{kind, rows, std::move(way)};
    };
    consider(Kind::kCha, vertical + Csi(column, 'G'));
    consider(Kind::kCarriageReturn, vertical + "\r" + (column > 1 ? Csi(column - 1, 'C') : ""));
    if (column_ == 0) return best;
    if (column < column_) {
      const int back = column_ - column;
      if (back <= 3) {
        consider(Kind::kBackspace, vertical + std::string(static_cast<std::size_t>(back), '\b'));
      } else {
        consider(Kind::kBack, vertical + Csi(back, 'D'));
      }
    } else if (column == column_) {
      consider(Kind::kVertical, vertical);
    } else {
      consider(Kind::kForward, vertical + Csi(column - column_, 'C'));
      if (CanRewrite(next, column, row)) {
        std::string way = vertical;
        for (int c = column_; c < column; ++c) AppendGlyph(way, next.at(c, row).code);
        consider(Kind::kRewrite, std::move(way));
      }
    }
    return best;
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
    out_ += ShortestSgr(attribute);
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

std::optional<bool> AnswersWideGlyphs(std::string_view input) {
  static constexpr std::string_view kAnswer = "\x1b[2;";
  for (std::size_t at = input.find(kAnswer); at != input.npos;
       at = input.find(kAnswer, at + 1)) {
    const std::string_view rest = input.substr(at + kAnswer.size());
    const std::size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0 || digits == rest.npos || rest[digits] != 'R') continue;
    // The block was drawn in column 1: the cursor stands in column 2 after a one-cell glyph.
    return rest.substr(0, digits) != "2";
  }
  return std::nullopt;
}

bool AnswersSynchronizedOutput(std::string_view input) {
  static constexpr std::string_view kAnswer = "\x1b[?2026;";
  for (std::size_t at = input.find(kAnswer); at != input.npos;
       at = input.find(kAnswer, at + 1)) {
    const std::string_view rest = input.substr(at + kAnswer.size());
    // Ps: 0 not recognised, 1 set, 2 reset, 3 permanently set, 4 permanently reset.
    if (rest.size() >= 3 && rest[1] == '$' && rest[2] == 'y') {
      return rest[0] == '1' || rest[0] == '2' || rest[0] == '3';
    }
  }
  return false;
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
  painter.Reach(next, next.cursor_column, next.cursor_row);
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
